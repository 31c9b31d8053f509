// Print > Current of the MEMORY table through a printer command that writes
// what it receives to a file.
#include <gtest/gtest.h>

#include <sstream>

#include "Harness.h"
#include "TempDir.h"
#include "os/PrintCommand.h"

namespace {

using namespace rvx::keys;

std::string printMemory(bool colour, const std::string& out) {
    test::Harness h(test::defaultSettings("V40"), 80, 25, colour);
    rvx::CommandPrinter printer({"tee", out});
    h.platform.printer = &printer;
    EXPECT_TRUE(h.start()) << h.failure;
    h.run({Esc, "S", "M", Esc, "P", "C"});
    EXPECT_EQ(h.program->runState().menuPath, "610040");
    EXPECT_EQ(test::rtrim(h.text(25, 1, 20)), "Printed 56 lines");
    return test::readFile(out);
}

TEST(PrintMemory, EveryChannelFiftyFiveLinesAndAnEmptyOne) {
    test::TempDir dir;
    const std::string withColour = printMemory(true, dir.file("colour.txt"));
    std::vector<std::string> lines;
    std::istringstream in(withColour);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 56u);
    EXPECT_EQ(lines[0], "+[MEMORY ch]---+-----+---------+-----+-----+---------+");
    EXPECT_EQ(lines[55], "");
    EXPECT_EQ(lines[54].substr(0, 1), "+");
    for (const auto& l : lines) EXPECT_TRUE(l.empty() || l.back() != ' ') << l;
    // Channel 50, far below the window, is printed too.
    EXPECT_EQ(lines[53].substr(0, 4), "| 50");
    EXPECT_EQ(printMemory(false, dir.file("plain.txt")), withColour);
}

}  // namespace
