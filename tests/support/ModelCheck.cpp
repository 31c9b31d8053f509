// Linked into the radio layer's test program: every model, the test models
// among them, is whole before any test runs; a model's row that lacks
// something fails the whole program at once.
#include <gtest/gtest.h>

#include "Models.h"

namespace {

class WholeModels : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string problems;
        for (const radio::Model* m : test::everyModel())
            for (const std::string& problem : radio::modelProblems(*m))
                problems += "\n  " + problem;
        if (!problems.empty()) FAIL() << "models that are not whole:" << problems;
    }
};

[[maybe_unused]] ::testing::Environment* const kWholeModels =
    ::testing::AddGlobalTestEnvironment(new WholeModels);

}  // namespace
