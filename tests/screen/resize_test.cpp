// A change of the terminal's size while something waits for a key: the
// screen is whole again at once (the rows and columns it gained show the
// table, what waited keeps its box), and what waited goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace {

using namespace rvx::keys;

bool highlighted(const test::Harness& h, int row, int col) {
    const rvx::Cell c = h.cell(row, col);
    return c.fg == 0 && c.bg == 7;
}

// The channel number on a screen row of the MEMORY table, or 0.
int channelOnRow(const test::Harness& h, int row) {
    if (h.text(row, 2, 1) != "║") return 0;
    return std::atoi(h.text(row, 3, 3).c_str());
}

constexpr int kFrequencyColumn = 9;

// The MEMORY table at 80 x 25 (the first channel on row 8, the last body
// row 24); Resize makes the grid width x height as a terminal would.
struct ResizeTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(h.start());
        h.run({Esc, "s", "m"});
        ASSERT_EQ(h.program->runState().menuPath, "61");
        h.keys.onKey = [this](const std::string& k) {
            if (k == Resize) h.console.resize(width, height);
        };
    }
    // The body rows of the table show the channels in order, channel 1 on
    // row 8, from row `from` down to the last row above the status line.
    void expectTableDownToTheStatusLine(int from = 8) {
        for (int r = from; r < h.console.height(); ++r)
            EXPECT_EQ(channelOnRow(h, r), r - 7) << "row " << r;
    }
    std::string status() const { return h.text(h.console.height(), 1, 10); }
    test::Harness h;
    int width = 100, height = 32;
};

TEST_F(ResizeTest, MenuOverTheTableGrowsWithoutAKey) {
    h.run({Esc, Left, Resize});  // the TOP MENU, File current
    EXPECT_EQ(h.text(1, 3, 8), "TOP MENU");
    EXPECT_TRUE(highlighted(h, 2, 4)) << "File is the current item";
    expectTableDownToTheStatusLine();
    EXPECT_EQ(status(), "NONAME.RVX");
    h.run({Right, Enter, "w"});
    EXPECT_EQ(h.program->runState().menuPath, "62");
}

// A run that ends inside the dialog leaves it; the next run opens it afresh.
TEST_F(ResizeTest, FileDialogKeepsItsBoxesAndGoesOn) {
    h.run({Esc, "f", "l", Resize});
    EXPECT_EQ(h.text(3, 12, 11), "FILE: *.RVX");
    EXPECT_EQ(h.text(2, 10, 1), "┌");
    EXPECT_EQ(h.text(9, 2, 1), "└") << "the File menu";
    expectTableDownToTheStatusLine(10);

    // In the list (as wide as the 100 columns give it room): the list and
    // the name box stay, the table fills the rest; the status line still
    // names where the highlighted ".." leads.
    width = 90;
    height = 36;
    h.run({Enter, Resize});
    EXPECT_EQ(h.text(6, 14, 2), "..");
    EXPECT_TRUE(highlighted(h, 6, 14));
    EXPECT_EQ(h.text(18, 76, 1), "┘");
    EXPECT_EQ(h.text(3, 12, 11), "FILE: *.RVX");
    EXPECT_EQ(channelOnRow(h, 24), 17);
    EXPECT_EQ(channelOnRow(h, 35), 28);
    EXPECT_EQ(status(), "/home/    ");
    h.run({Esc});
    EXPECT_EQ(h.program->runState().menuPath, "61");
}

TEST_F(ResizeTest, CellInputKeepsWhatWasTypedAndCanBeFinished) {
    std::string cell, below;
    int ownRow = 0;
    h.keys.onKey = [&](const std::string& k) {
        if (k == Resize) h.console.resize(width, height);
        if (k == ".") {  // the screen the input waited on after the resize
            cell = h.text(9, kFrequencyColumn, 7);
            below = h.text(31, 2, 5);
            ownRow = channelOnRow(h, 25);
        }
    };
    h.run({Down, "1", "1", "8", Resize, ".", "5", Enter});
    EXPECT_EQ(cell, "118    ");
    EXPECT_EQ(below, "║ 24 ");
    EXPECT_EQ(ownRow, 18) << "no old status line";
    EXPECT_EQ(h.text(9, kFrequencyColumn, 7), "118.500");
    EXPECT_EQ(h.program->image().read(0xE020, 5), std::string("\x00\x00\x11\x85\x00", 5));
    EXPECT_EQ(status(), "NONAME.RVX");
}

TEST_F(ResizeTest, TableShrinksWithTheCurrentCellInViewWithoutAKey) {
    h.run({Resize});
    for (int i = 0; i < 22; ++i) h.run({Down});
    ASSERT_EQ(channelOnRow(h, 30), 23);
    ASSERT_TRUE(highlighted(h, 30, kFrequencyColumn));
    width = 80;
    height = 24;
    h.run({Resize});
    auto rowOf = [&](int channel) {
        for (int r = 8; r < 24; ++r)
            if (channelOnRow(h, r) == channel) return r;
        return 0;
    };
    ASSERT_NE(rowOf(23), 0) << "channel 23 is in view";
    EXPECT_TRUE(highlighted(h, rowOf(23), kFrequencyColumn));
    EXPECT_EQ(status(), "NONAME.RVX");
    EXPECT_EQ(h.text(1, 2, 17), "[ ESC ]..Top Menu");
    h.run({Down});
    ASSERT_NE(rowOf(24), 0);
    EXPECT_TRUE(highlighted(h, rowOf(24), kFrequencyColumn));
    EXPECT_FALSE(highlighted(h, rowOf(23), kFrequencyColumn));
}

TEST_F(ResizeTest, AShownErrorStaysThroughAResizeUntilAKey) {
    std::string before, after, hint;
    h.keys.onKey = [&](const std::string& k) {
        if (k == Resize) {
            before = h.text(25, 1, 21);
            h.console.resize(width, height);
        }
        if (k == Down) {  // the screen the table editor waited on after the resize
            after = h.text(32, 1, 21);
            hint = h.text(1, 2, 17);
        }
    };
    // Load "no.RVX", which does not exist.
    h.run({Esc, "f", "l", Backspace, Backspace, Backspace, Backspace, Backspace, "n", "o", Enter,
           Resize, Down});
    EXPECT_EQ(before, "ERROR: File not found");
    EXPECT_EQ(after, "ERROR: File not found");
    EXPECT_EQ(hint, "[ ESC ]..Top Menu");
    EXPECT_EQ(status(), "NONAME.RVX");
}

}  // namespace
