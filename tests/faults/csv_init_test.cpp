// The CSV reader when the CSV library cannot set up its parser (it has no
// memory): the text is refused in words, and nothing is left allocated.
// Under LeakSanitizer (the sanitizer build) a parser left behind fails this
// program as it ends.
#include <gtest/gtest.h>

#include "csv/Csv.h"

// The library's set-up, failing as it does without memory; linked in place
// of the library's own for this program alone.
extern "C" {
struct csv_parser;
int csv_init(struct csv_parser*, unsigned char) {
    return -1;
}
}

namespace {

TEST(CsvWithoutMemory, TheTextIsRefusedAndNothingIsLeft) {
    const rvx::CsvText csv = rvx::readCsv("channel,frequency\r\n1,121.500\r\n", {});
    EXPECT_EQ(csv.refusal, "out of memory");
    EXPECT_TRUE(csv.records.empty());
}

}  // namespace
