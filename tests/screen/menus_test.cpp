/*
 * Feeds keys to the whole program on a simulated console and checks the menus by the path of open
 * levels, each menu's current item and the characters and colours of single cells. The first test
 * instead reads the six menu records straight from the definitions. Key runs in one test build on
 * each other: a run starts on the screen and menu level where the last one ended, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "MenuTables.h"
#include "menu/Menu.h"

namespace {

using namespace rvx::keys;

class MenuTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test sends keys to a program
    // that did not start.
    void SetUp() override { ASSERT_TRUE(h.start()) << h.failure; }
    // The path holds two digits for each level: "63" is the table, "6300" the TOP MENU over it,
    // "630030" the Clone pull-down over that.
    const std::string& path() const { return h.program->runState().menuPath.text(); }
    const kt::Menus& menus() { return h.program->menus(); }
    // The item of row r drawn in 0 on 7 at column c.
    bool highlighted(int r, int c) const { return h.cell(r, c).fg == 0 && h.cell(r, c).bg == 7; }
    test::Harness h;
};

TEST(MenuDefinitions, RecordsAndJoinedScripts) {
    const auto& defs = kt::menuDefinitions();
    // readMenu moves pos past the record it read, so the six calls must follow each other. Ending
    // exactly at defs.size() shows that nothing is left over and no record ran short.
    std::size_t pos = 0;
    std::vector<rvx::Menu> m(6);
    for (auto& menu : m) rvx::readMenu(defs, pos, menu);
    EXPECT_EQ(pos, defs.size());
    EXPECT_EQ(m[0].topRow, 1);
    EXPECT_EQ(m[0].leftColumn, 2);
    EXPECT_EQ(m[0].title, "TOP MENU" + std::string(22, ' '));
    EXPECT_EQ(m[0].itemCount, 4);
    // Width and height are distances between the borders, not counts of cells: left 2 + 40 gives
    // the right border at column 42, top 1 + 2 the bottom one at row 3.
    EXPECT_EQ(m[0].width, 40);
    EXPECT_EQ(m[0].height, 2);
    EXPECT_EQ(m[0].item(3).label, " Clone  " + std::string(24, ' '));
    // The offset counts from the menu's left column: 2 + 22 = 24, where the blank before "Clone"
    // is drawn, so its hot key C stands at column 25.
    EXPECT_EQ(m[0].item(3).columnOffset, 22);
    EXPECT_EQ(m[3].item(2).hotKey, 'T');
    EXPECT_EQ(m[3].item(2).hotKeyOffset, 7);
    EXPECT_EQ(m[5].item(2).label.substr(0, 9), " Port #2 ");
    // The script is padded with blanks to 256 characters; cutting after the last non-blank leaves
    // the 157 that count.
    const std::string top = m[0].keyScript.substr(0, m[0].keyScript.find_last_not_of(' ') + 1);
    EXPECT_EQ(top.size(), 157u);
    EXPECT_EQ(top.substr(0, 16), ".^D:Gp.^R:n0401.");
    EXPECT_EQ(top.substr(top.size() - 11), ".P:m04:^E..");
    for (const auto& menu : m) {
        EXPECT_EQ(menu.keyScript.size(), 256u);
        EXPECT_NE(menu.keyScript.find(".."), std::string::npos);
    }
}

TEST_F(MenuTest, BoxesAndItemsWhereTheyBelong) {
    h.run({Esc});
    // TOP MENU: rows 1 to 3, columns 2 to 42, title at row 1 column 3.
    EXPECT_EQ(h.text(1, 2, 9), "┌TOP MENU");
    EXPECT_EQ(h.text(1, 42, 1), "┐");
    EXPECT_EQ(h.text(3, 2, 1), "└");
    EXPECT_EQ(h.text(3, 42, 1), "┘");
    EXPECT_EQ(h.text(2, 4, 38), " File      Screen    Clone     Print  ");
    EXPECT_TRUE(highlighted(2, 4));  // File, the current item at start
    EXPECT_EQ(h.cell(2, 5).fg, 15);  // its hot key
    EXPECT_EQ(h.cell(2, 15).fg, 15);
    EXPECT_EQ(h.cell(2, 15).bg, 0);
    // A pull-down's top border lies on row 3, over the bottom border of the TOP MENU. Its first
    // item starts one row below and one column right of the box's corner.
    const struct {
        const char* key;
        int top, left, bottom, right;
        int itemRow, itemCol;
        const char* firstItem;
    } boxes[] = {
        {"f", 3, 2, 9, 16, 4, 3, " Load        "},
        {"s", 3, 12, 7, 25, 4, 13, " Common     "},
        {"c", 3, 21, 7, 33, 4, 22, " PC -> TR  "},
        {"p", 3, 31, 6, 41, 4, 32, " Current "},
    };
    // The Esc at the end of each pass goes back to the bar, where the next hot key is looked up.
    for (const auto& b : boxes) {
        h.run({b.key});
        EXPECT_EQ(h.text(b.top, b.left, 1), "┌") << b.key;
        EXPECT_EQ(h.text(b.top, b.right, 1), "┐") << b.key;
        EXPECT_EQ(h.text(b.bottom, b.left, 1), "└") << b.key;
        EXPECT_EQ(h.text(b.bottom, b.right, 1), "┘") << b.key;
        // The labels are plain ASCII, so their length in bytes is also their width in columns.
        EXPECT_EQ(h.text(b.itemRow, b.itemCol, static_cast<int>(std::string(b.firstItem).size())),
                  b.firstItem)
            << b.key;
        h.run({Esc});
    }
    h.run({"p"});
    EXPECT_EQ(h.text(5, 32, 9), " Card    ");
    EXPECT_EQ(h.cell(5, 34).fg, 15);  // its hot key, A
    h.run({Esc});
    // "r" is a key of the Clone pull-down, so "c" has to open that first; the path then grows by a
    // fourth pair of digits.
    h.run({"c", "r"});  // the Port menu over the Clone pull-down
    EXPECT_EQ(path(),
              "6300"
              "30"
              "33");
    EXPECT_EQ(h.text(5, 33, 1), "┌");
    EXPECT_EQ(h.text(8, 43, 1), "┘");
    EXPECT_EQ(h.text(6, 34, 9), " Port #1 ");
    EXPECT_EQ(h.text(7, 34, 9), " Port #2 ");
    EXPECT_TRUE(highlighted(6, 34));
}

TEST_F(MenuTest, WorkedExampleRightFromFileOpensScreen) {
    h.run({Esc, Enter, Down, Down});  // File open, Plan flight highlighted
    EXPECT_EQ(path(), "630010");
    EXPECT_EQ(menus().file.currentItem, 2);
    // One key does three things: it closes File, moves the bar from item 1 to item 2 and opens the
    // pull-down there.
    h.run({Right});
    EXPECT_EQ(path(), "630020");
    EXPECT_EQ(menus().top.currentItem, 2);
    EXPECT_TRUE(highlighted(2, 14));  // Screen on the bar
    EXPECT_EQ(h.text(4, 13, 12), " Common     ");
    EXPECT_TRUE(h.program->menuEngine().pending().empty());
}

TEST_F(MenuTest, PullDownHighlightAndItsMemory) {
    h.run({Esc, Enter});
    EXPECT_EQ(menus().file.currentItem, 0) << "File opens with nothing highlighted";
    EXPECT_FALSE(highlighted(4, 3));
    h.run({Down});
    EXPECT_TRUE(highlighted(4, 3));
    // Seven Downs in all on a menu of five items: the item stops at 5 and does not wrap as the bar
    // does.
    h.run({Down, Down, Down, Down, Down, Down});
    EXPECT_EQ(menus().file.currentItem, 5) << "Down on the last item stays";
    h.run({Up, Up, Up, Up, Up});
    EXPECT_EQ(menus().file.currentItem, 0) << "Up on the first leaves none";
    h.run({Down});
    EXPECT_EQ(menus().file.currentItem, 1);
    // Up goes from Load to no item at all, which is what makes this Enter close the menu instead
    // of choosing Load.
    h.run({Up, Enter});
    EXPECT_EQ(path(), "6300") << "Enter with none highlighted closes";
    h.run({Down, Down, Esc});  // opens File again and moves to Load; Esc closes
    EXPECT_EQ(path(), "6300");
    h.run({Enter});
    EXPECT_EQ(menus().file.currentItem, 1) << "each menu keeps its item";
}

TEST_F(MenuTest, BarWrapsAndEscClosesOneLevel) {
    h.run({Esc, Left});
    EXPECT_EQ(menus().top.currentItem, 4);
    h.run({Right});
    EXPECT_EQ(menus().top.currentItem, 1);
    h.run({ctrl('D'), ctrl('D')});
    EXPECT_EQ(menus().top.currentItem, 3);
    h.run({ctrl('S')});
    EXPECT_EQ(menus().top.currentItem, 2);
    h.run({ctrl('X')});  // Ctrl+X is Down: opens the pull-down
    EXPECT_EQ(path(), "630020");
    // Screen opens on its first item, unlike File, so these keys go 1, 2, 1, 2. The two Ctrl+E
    // after them lead to 0 with the pull-down still open.
    h.run({ctrl('X'), ctrl('E'), ctrl('X')});
    EXPECT_EQ(menus().screen.currentItem, 2);
    h.run({ctrl('E'), ctrl('E')});  // Ctrl+E is Up, never Enter
    EXPECT_EQ(path(), "630020");
    EXPECT_EQ(menus().screen.currentItem, 0);
    h.run({Esc});
    EXPECT_EQ(path(), "6300");
    h.run({Esc});
    EXPECT_EQ(path(), "63");
    EXPECT_EQ(test::rtrim(h.text(2, 1, 80)), "")
        << "closing the TOP MENU clears the screen above the status line";
}

TEST_F(MenuTest, HotKeysInEitherCase) {
    h.run({Esc, "c"});
    EXPECT_EQ(path(), "630030");
    h.run({Esc, "S"});
    EXPECT_EQ(path(), "630020");
    h.run({"w"});  // WX ch replaces the whole path
    EXPECT_EQ(path(), "62");
    // The open menu decides what a letter means: "c" opens Clone from the bar, but within the
    // Screen pull-down it chooses Common, path "63".
    h.run({Esc, "s", "c"});
    EXPECT_EQ(path(), "63");
}

TEST_F(MenuTest, PortMenuTogglesAndSetsThePort) {
    h.run({Esc, "c", "r"});
    EXPECT_EQ(h.program->runState().portNumber, 1);
    h.run({Left, Right});
    EXPECT_EQ(menus().port.currentItem, 1) << "Left and Right do nothing";
    h.run({Down});
    EXPECT_EQ(menus().port.currentItem, 2);
    // With two items the highlight goes round: Down from 2 gives 1, and Up from 1 gives 2.
    h.run({Down});
    EXPECT_EQ(menus().port.currentItem, 1);
    h.run({Up});
    EXPECT_EQ(menus().port.currentItem, 2);
    // Enter closes the Port menu only. The Clone pull-down stays open, so the next run can start
    // with "r" again.
    h.run({Enter});
    EXPECT_EQ(path(), "630030");
    EXPECT_EQ(h.program->runState().portNumber, 2);
    h.run({"r", "1"});
    EXPECT_EQ(path(), "630030");
    EXPECT_EQ(h.program->runState().portNumber, 1);
    h.run({"r", "2"});
    EXPECT_EQ(h.program->runState().portNumber, 2);
    h.run({"r"});
    EXPECT_TRUE(highlighted(7, 34)) << "Port #2 shows as chosen when the menu opens again";
}

TEST_F(MenuTest, HotKeyLetterIsReadFromTheScreen) {
    h.run({Esc, "c", Down, Down});
    // " PC <- TR  ": the T at offset 7, in 15 on 7 inside the highlighted bar.
    EXPECT_TRUE(highlighted(5, 22));
    // The item's text starts at column 22, so offset 7 is column 29. The P at offset 1, column 23,
    // keeps the highlight's own colours.
    EXPECT_EQ(h.text(5, 29, 1), "T");
    EXPECT_EQ(h.cell(5, 29).fg, 15);
    EXPECT_EQ(h.cell(5, 29).bg, 7);
    EXPECT_EQ(h.cell(5, 23).fg, 0) << "the P of this item is not picked out";
    EXPECT_EQ(h.cell(4, 23).fg, 15) << "the P of PC -> TR is";
}

TEST(MenuMonochrome, HighlightedHotKeyIsGreyOnBlackAndPlainGlyphs) {
    test::Harness h(test::defaultSettings(), 80, 25, false);
    ASSERT_TRUE(h.start());
    h.run({Esc});
    EXPECT_EQ(h.text(1, 2, 9), "+TOP MENU");
    EXPECT_EQ(h.text(2, 2, 1), "|");
    // Without colour the highlighted hot key is the reverse of its bar, 7 on 0 within 0 on 7; with
    // colour it is 15 on 7.
    EXPECT_EQ(h.cell(2, 5).fg, 7);
    EXPECT_EQ(h.cell(2, 5).bg, 0);
    EXPECT_EQ(h.cell(2, 4).bg, 7);
    EXPECT_EQ(h.cell(2, 15).fg, 15) << "other hot keys stay bright";
}

TEST_F(MenuTest, MovingTheHighlightRedrawsOnlyThatMenu) {
    h.run({Esc, "f"});
    // Marked clean once the pull-down is drawn, so that only what Down writes counts.
    h.console.markClean();
    h.run({Down});
    for (int r = 1; r <= 25; ++r) {
        // Rows 4 to 8 hold File's five items and may be written; the borders on rows 3 and 9 may
        // not.
        if (r >= 4 && r <= 8) continue;
        EXPECT_FALSE(h.console.rowDirty(r)) << "row " << r << " was written";
    }
    // Load, on row 4, takes the highlight. Without this check a Down that drew nothing would pass
    // the loop.
    EXPECT_TRUE(h.console.rowDirty(4));
}

TEST_F(MenuTest, HelpOnF1SaysWhatTheItemDoes) {
    h.run({Esc, Right, F(1)});  // the keys run out while the help waits
    EXPECT_EQ(h.text(10, 10, 4), "HELP");
    EXPECT_EQ(h.text(10, 9, 1), "┌");
    EXPECT_NE(h.screen().find("Screen: show the COMMON settings"), std::string::npos);
}

TEST_F(MenuTest, HelpClosesWithTheNextKeyAndTheScreenComesBack) {
    h.run({Esc, Right, F(1), "x"});
    EXPECT_EQ(path(), "6300");
    EXPECT_EQ(h.screen().find("HELP"), std::string::npos);
    EXPECT_EQ(h.text(1, 3, 8), "TOP MENU");
    // Enter opens the Screen pull-down on Common, so the bar's current item outlived the help, and
    // the help text follows the innermost open menu.
    h.run({Enter, F(1)});
    EXPECT_NE(h.screen().find("Common: settings."), std::string::npos);
}

TEST_F(MenuTest, QuitEndsTheProgram) {
    h.run({Esc, "f", "q"});
    EXPECT_TRUE(h.ended);
    EXPECT_EQ(h.status, 0);
}

TEST_F(MenuTest, ExtendedKeysWithoutBindingOnlyRedraw) {
    // None of these keys may open a menu or move the bar from item 1, where it starts.
    h.run({Esc, Home, F(5), PgDn, "z", Tab});
    EXPECT_EQ(path(), "6300");
    EXPECT_EQ(menus().top.currentItem, 1);
}

}  // namespace
