// Linked into the test programs of the program layer: every model, the test
// models among them, has what its layouts need before any test runs; a
// model's row that lacks something fails the whole program at once.
#include <gtest/gtest.h>

#include "LayoutTables.h"
#include "Models.h"

namespace {

class WholeLayouts : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string problems;
        for (const radio::Model* m : test::everyModel())
            for (const std::string& problem : kt::layoutProblems(*m)) problems += "\n  " + problem;
        if (!problems.empty()) FAIL() << "models that are not whole:" << problems;
    }
};

[[maybe_unused]] ::testing::Environment* const kWholeLayouts =
    ::testing::AddGlobalTestEnvironment(new WholeLayouts);

}  // namespace
