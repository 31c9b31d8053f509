// The table editor: moving the highlighted cell, scrolling, cell input and
// the ways back to the dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace {

using namespace rvx::keys;

// The screen column of the first character of a cell (layout column + 1).
constexpr int kFrequencyColumn = 9, kCommentColumn = 25, kLockOutColumn = 36;

bool highlighted(const test::Harness& h, int row, int col) {
    const rvx::Cell c = h.cell(row, col);
    return c.fg == 0 && c.bg == 7;
}

// The channel number shown on a screen row of the MEMORY table.
int channelOnRow(const test::Harness& h, int row) {
    return std::stoi(h.text(row, 3, 4).substr(1));
}

struct MemoryTable : ::testing::Test {
    MemoryTable() : h(test::defaultSettings("V40")) {}
    void SetUp() override {
        ASSERT_TRUE(h.start());
        h.run({Esc, "s", "m"});
        ASSERT_EQ(h.program->runState().menuPath, "61");
    }
    const kt::ScreenLayout& layout() { return h.program->tables().memory.layout; }
    int currentChannel() { return layout().cursorLine - layout().headerLines; }
    test::Harness h;
};

TEST_F(MemoryTable, CornersDoNotMoveAndRedrawNothing) {
    EXPECT_TRUE(highlighted(h, 8, kFrequencyColumn));
    EXPECT_TRUE(highlighted(h, 8, kFrequencyColumn + 6));
    EXPECT_FALSE(highlighted(h, 8, kFrequencyColumn + 7));
    // Clean once the editor waits for the first of these keys.
    h.keys.onKey = [&](const std::string& k) {
        if (k == Up) h.console.markClean();
    };
    h.run({Up, Left, ctrl('E'), ctrl('S')});
    for (int r = 2; r <= 24; ++r) EXPECT_FALSE(h.console.rowDirty(r)) << r;
    EXPECT_EQ(currentChannel(), 1);
    EXPECT_EQ(layout().cursorField, 1);
    EXPECT_TRUE(highlighted(h, 8, kFrequencyColumn));

    // The bottom-right corner.
    h.run({End});  // back through the dispatcher: nothing changes
    for (int i = 0; i < 5; ++i) h.run({Right});
    for (int i = 0; i < 4; ++i) h.run({PgDn});
    EXPECT_EQ(currentChannel(), 50);
    EXPECT_EQ(layout().cursorField, 6);
    const int top = layout().topLine;
    h.keys.onKey = [&](const std::string& k) {
        if (k == Down) h.console.markClean();
    };
    h.run({Down, Right, ctrl('X'), ctrl('D')});
    for (int r = 2; r <= 24; ++r) EXPECT_FALSE(h.console.rowDirty(r)) << r;
    EXPECT_EQ(currentChannel(), 50);
    EXPECT_EQ(layout().cursorField, 6);
    EXPECT_EQ(layout().topLine, top);
}

TEST_F(MemoryTable, ArrowsMoveTheHighlight) {
    h.run({Right, Right, Down, ctrl('X'), ctrl('D'), ctrl('E')});
    EXPECT_EQ(currentChannel(), 2);
    EXPECT_EQ(layout().cursorField, 4);
    EXPECT_TRUE(highlighted(h, 9, kLockOutColumn));
    EXPECT_FALSE(highlighted(h, 8, kFrequencyColumn));
    EXPECT_FALSE(highlighted(h, 9, kCommentColumn));
    h.run({Left, ctrl('S')});
    EXPECT_TRUE(highlighted(h, 9, 20));  // DISP SEL.
    EXPECT_FALSE(highlighted(h, 9, kLockOutColumn));
}

TEST_F(MemoryTable, PageKeysScrollTheBody) {
    h.run({PgDn});
    EXPECT_EQ(currentChannel(), 16);
    EXPECT_EQ(layout().topLine, 1);  // channel 16 on row 23, no scrolling
    EXPECT_TRUE(highlighted(h, 23, kFrequencyColumn));
    EXPECT_EQ(channelOnRow(h, 8), 1);
    h.run({PgDn});
    EXPECT_EQ(currentChannel(), 31);
    EXPECT_EQ(channelOnRow(h, 23), 31);
    EXPECT_TRUE(highlighted(h, 23, kFrequencyColumn));
    EXPECT_EQ(channelOnRow(h, 8), 16);
    EXPECT_EQ(test::rtrim(h.row(7)), " ╠════╬═════════╪═════╪═════════╪═════╪═════╪═════════╣");
    h.run({PgDn, PgDn});
    EXPECT_EQ(currentChannel(), 50);
    EXPECT_EQ(channelOnRow(h, 23), 50);
    EXPECT_EQ(test::rtrim(h.row(24)), " ╚════╩═════════╧═════╧═════════╧═════╧═════╧═════════╝");
    h.run({PgUp});
    EXPECT_EQ(currentChannel(), 35);
    EXPECT_EQ(channelOnRow(h, 23), 50);  // still in view: no scrolling
    h.run({PgUp, PgUp});
    EXPECT_EQ(currentChannel(), 5);
    EXPECT_EQ(channelOnRow(h, 8), 5);
    h.run({PgUp});
    EXPECT_EQ(currentChannel(), 1);
    EXPECT_EQ(channelOnRow(h, 8), 1);
    EXPECT_TRUE(highlighted(h, 8, kFrequencyColumn));
    // Up from the top row of the window scrolls by one.
    h.run({PgDn, PgDn, Up});
    for (int i = 0; i < 15; ++i) h.run({Up});
    EXPECT_EQ(currentChannel(), 15);
    EXPECT_EQ(channelOnRow(h, 8), 15);
}

TEST_F(MemoryTable, HomeReturnsToTheDispatcherAndComesBackAtTheSameCell) {
    h.run({PgDn, Right, Right});
    h.run({Home});
    EXPECT_EQ(h.program->runState().menuPath, "61");
    EXPECT_EQ(currentChannel(), 16);
    EXPECT_EQ(layout().cursorField, 3);
    EXPECT_TRUE(highlighted(h, 23, kCommentColumn));
    h.run({F(1), Ins, Del, ShiftTab, CtrlLeft});
    EXPECT_TRUE(highlighted(h, 23, kCommentColumn));
    // Away to another table and back: the same cell again.
    h.run({Esc, "s", "w", Esc, "s", "m"});
    EXPECT_EQ(currentChannel(), 16);
    EXPECT_TRUE(highlighted(h, 23, kCommentColumn));
}

TEST_F(MemoryTable, TypedFrequencyIsStoredAndTheRowReadAgain) {
    h.run({Down});  // channel 2: inhibited
    std::string typed;
    bool typedHighlighted = false;
    h.keys.onKey = [&](const std::string& k) {
        if (k != Enter) return;
        typed = h.text(9, kFrequencyColumn, 7);
        typedHighlighted = highlighted(h, 9, kFrequencyColumn);
    };
    h.run({"1", "1", "8", ".", "5", Enter});
    h.keys.onKey = nullptr;
    EXPECT_EQ(typed, "118.5  ");  // typed in the cell, in the highlight colours
    EXPECT_TRUE(typedHighlighted);
    EXPECT_EQ(h.program->image().read(0xE020, 5), std::string("\x00\x00\x11\x85\x00", 5));
    EXPECT_EQ(h.text(9, kFrequencyColumn, 7), "118.500");
    EXPECT_EQ(currentChannel(), 2);  // Enter does not move down
    EXPECT_TRUE(highlighted(h, 9, kFrequencyColumn));
    // A WX channel: the row's other cells become dashes at once.
    h.run({Space});
    EXPECT_EQ(test::rtrim(h.row(9)), " ║  2 ║ WX    1 │  -  │ ------- │     │  -  │ ------- ║");
    // Dashed cells do not open.
    h.run({Right, Right, "A", "B", "C", Enter});
    EXPECT_EQ(h.text(9, kCommentColumn, 7), "-------");
    EXPECT_EQ(h.program->image().read(0xE028, 6), std::string(6, '\0'));
}

// Keys that arrive together (one read: typing over a slow link, a terminal
// without bracketed paste) are all typed, into the cell inputs and the
// table's moves alike.
TEST_F(MemoryTable, KeysArrivingTogetherAreAllTyped) {
    std::vector<std::string> burst = {Down};
    for (char c : std::string("122.8")) burst.emplace_back(1, c);
    burst.insert(burst.end(), {Enter, Right, Right});
    for (char c : std::string("TWR-ONE")) burst.emplace_back(1, c);
    burst.push_back(Enter);
    h.keys.addTogether(burst);
    h.runScript();
    EXPECT_EQ(h.text(9, kFrequencyColumn, 7), "122.800");
    EXPECT_EQ(h.text(9, kCommentColumn, 7), "TWR-ONE");
    EXPECT_EQ(h.program->image().read(0xE022, 2), std::string("\x12\x28", 2));
}

// The terminal's bracketed paste: what is pasted on a cell goes into its
// input as if typed, not thrown away as keys typed ahead.
TEST_F(MemoryTable, PastedTextGoesIntoTheCellAsTyped) {
    h.run({Down});  // channel 2: inhibited
    h.keys.paste("121.750");
    h.run({Enter});
    EXPECT_EQ(h.text(9, kFrequencyColumn, 7), "121.750");
    EXPECT_EQ(h.program->image().read(0xE020, 5), std::string("\x00\x00\x12\x17\x50", 5));

    h.run({Up, Right, Right});   // channel 1's COMMENT
    h.keys.paste("GROUND\r\n");  // a line end after it is no text of its own
    h.run({Enter});
    EXPECT_EQ(h.text(8, kCommentColumn, 7), "GRO UND");  // six characters, shown 3 + 3
    EXPECT_EQ(test::rtrim(h.text(25, 1, 60)), "GROUND stored as GRO UND");

    // Too long for the field: the rest is refused, and the status line says so.
    h.keys.paste("APPROACH-EAST");
    std::string status;
    h.keys.onKey = [&](const std::string& k) {
        if (k == Enter) status = test::rtrim(h.text(25, 1, 60));
    };
    h.run({Enter});
    h.keys.onKey = nullptr;
    EXPECT_EQ(status, "Pasted text too long for the field: the rest was left out");
    EXPECT_EQ(h.text(8, kCommentColumn, 7), "APP ROA");
    EXPECT_EQ(h.program->runState().menuPath, "61");
    // The next key typed brings the file name back.
    h.run({Left});
    EXPECT_EQ(test::rtrim(h.text(25, 1, 60)), "NONAME.RVX [modified]");
}

TEST_F(MemoryTable, APasteOutsideAnInputIsIgnoredAsAWhole) {
    h.run({Esc});
    ASSERT_EQ(h.program->runState().menuPath, "6100");
    const std::string before = h.screen();
    h.keys.paste("fq");  // typed, these would open File and quit
    h.run();
    EXPECT_FALSE(h.ended);
    EXPECT_EQ(h.program->runState().menuPath, "6100");
    EXPECT_EQ(h.screen(), before);
    h.run({"f"});
    EXPECT_EQ(h.program->runState().menuPath, "610010");
}

TEST_F(MemoryTable, RefusedInputShowsTheImageAgain) {
    h.run({"1", "1", "8", ".", "5", "1", Enter});
    EXPECT_EQ(h.text(8, kFrequencyColumn, 7), "118.000");
    // The status line says why, until the next key.
    const int status = h.console.height();
    EXPECT_EQ(h.text(status, 1, 31), "118.51: not on the 25 kHz steps");
    h.run({"1", "2", Esc});  // ends the input, not the table
    EXPECT_EQ(h.text(status, 1, 11), "NONAME.RVX ");
    EXPECT_EQ(h.text(8, kFrequencyColumn, 7), "118.000");
    EXPECT_EQ(h.program->runState().menuPath, "61");
    h.run({Esc});
    EXPECT_EQ(h.program->runState().menuPath, "6100");
}

// A value stored other than it was typed is said on the status line until
// the next key; a decimal comma is typed as a point would be.
TEST_F(MemoryTable, AValueStoredOtherThanTypedIsSaidUntilTheNextKey) {
    const int status = h.console.height();
    auto type = [&](const std::string& text) {
        std::vector<std::string> keys;
        for (char c : text) keys.push_back(std::string(1, c));
        keys.push_back(Enter);
        h.run(keys);
    };
    h.run({Right, Right});  // channel 1's COMMENT
    type("PAO-TWR");
    EXPECT_EQ(test::rtrim(h.text(status, 1, 60)), "NONAME.RVX [modified]");
    type("KPAO");
    EXPECT_EQ(h.text(8, kCommentColumn, 7), "KPA-O  ");
    EXPECT_EQ(test::rtrim(h.text(status, 1, 60)), "KPAO stored as KPA-O");
    h.run({Left, Left});  // back on FREQUENCY
    EXPECT_EQ(test::rtrim(h.text(status, 1, 60)), "NONAME.RVX [modified]");

    type("135.27");
    EXPECT_EQ(h.text(8, kFrequencyColumn, 7), "135.275");
    EXPECT_EQ(test::rtrim(h.text(status, 1, 60)), "135.27 read as 135.275");
    type("135.26");
    EXPECT_EQ(h.text(8, kFrequencyColumn, 7), "135.275");
    EXPECT_EQ(test::rtrim(h.text(status, 1, 60)),
              "135.26: not on the 25 kHz steps (135.250 or 135.275?)");
    type("118,5");
    EXPECT_EQ(h.text(8, kFrequencyColumn, 7), "118.500");
    EXPECT_EQ(test::rtrim(h.text(status, 1, 60)), "NONAME.RVX [modified]");
}

TEST_F(MemoryTable, ResizeRedrawsTheWholeTableWithTheCurrentRowInView) {
    h.run({PgDn});
    ASSERT_EQ(currentChannel(), 16);
    h.keys.onKey = [&](const std::string& k) {
        if (k == Resize) h.console.resize(80, 24);
    };
    h.run({Resize, Right});
    EXPECT_EQ(layout().topLine, 2);
    EXPECT_EQ(channelOnRow(h, 22), 16);
    EXPECT_TRUE(highlighted(h, 22, 20));
    EXPECT_EQ(channelOnRow(h, 8), 2);
    EXPECT_EQ(h.text(24, 1, 10), "NONAME.RVX");
    EXPECT_EQ(h.text(1, 2, 17), "[ ESC ]..Top Menu");

    // At channel 50, a taller window: the table scrolls back so that its
    // bottom border stands on the last row above the status line.
    h.run({PgDn, PgDn, PgDn, Left});
    ASSERT_EQ(currentChannel(), 50);
    h.keys.onKey = [&](const std::string& k) {
        if (k == Resize) h.console.resize(80, 40);
    };
    h.run({Resize, Right});
    EXPECT_EQ(layout().topLine, 20);
    EXPECT_EQ(channelOnRow(h, 38), 50);
    EXPECT_EQ(channelOnRow(h, 8), 20);
    EXPECT_EQ(test::rtrim(h.row(39)), " ╚════╩═════════╧═════╧═════════╧═════╧═════╧═════════╝");
    EXPECT_EQ(h.text(40, 1, 10), "NONAME.RVX");
}

TEST(CommonTable, EscapeAtStartUpOpensTheTopMenu) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    EXPECT_EQ(h.program->runState().menuPath, "63");
    h.run({Esc});
    EXPECT_EQ(h.program->runState().menuPath, "6300");
}

TEST(CommonTable, DashedCellDoesNothingAndClosedRowsGiveTheKeyBack) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    h.run({Down, Down, Right});  // ANL, second value: dashes
    const std::vector<std::uint8_t> before = h.program->image().bytes();
    h.run({Space, "o", Enter});
    EXPECT_EQ(h.text(9, 35, 10), "----------");
    h.run({Up, Up, Left, Space});  // RxEDGE without the expert flag
    EXPECT_EQ(h.text(7, 22, 10), "[118.000] ");
    EXPECT_EQ(h.text(h.console.height(), 1, 58),
              "only ANL, BEEP and KEY LOCK can be changed without /EXPERT");
    EXPECT_EQ(h.program->image().bytes(), before);
    h.run({Down, Down, Down, Space});  // BEEP is always open
    EXPECT_EQ(h.text(10, 22, 10), " OFF      ");
    EXPECT_EQ(h.program->image().byte(0xE334), 0x10);
    EXPECT_TRUE(highlighted(h, 10, 22));
}

TEST(CommonTable, AnInputReadsTheWholeTableAgain) {
    test::Harness h(test::defaultSettings("V40", true));
    ASSERT_TRUE(h.start());
    h.run({Down, "1", "2", "0", Enter});  // TxEDGE lower: a value makes both pairs user-defined
    EXPECT_EQ(test::rtrim(h.row(7)), " ║ RxEDGE L|U [MHz]│  118.000   │  136.975   ║");
    EXPECT_EQ(test::rtrim(h.row(8)), " ║ TxEDGE L|U [MHz]│  120.000   │  136.975   ║");
    EXPECT_EQ(h.program->image().byte(0xE360), 0xF0);
    EXPECT_TRUE(highlighted(h, 8, 22));
    h.run({Backspace});  // back to the preset: "[118.000] "
    EXPECT_EQ(test::rtrim(h.row(7)), " ║ RxEDGE L|U [MHz]│  118.000   │  136.975   ║");
    EXPECT_EQ(test::rtrim(h.row(8)), " ║ TxEDGE L|U [MHz]│ [118.000]  │ [136.975]  ║");
    // The DUPLEX function switch takes the DUP FREQ. column away.
    for (int i = 0; i < 7; ++i) h.run({Down});
    h.run({Space});
    EXPECT_EQ(h.text(15, 22, 10), " DISABLE  ");
    h.run({Esc, "s", "m"});
    EXPECT_EQ(h.text(8, 47, 7), "-------");
}

}  // namespace
