/*
 * Checks the status line with its messages, the way keys are waited for, and the drawing of boxes,
 * on a console in memory without the whole program. A message or error is first set, then shown by
 * showStatus() or refreshStatus(), and taken away by the next key that waitKey() returns. Keys
 * come from a script and time from a clock that the tests move by hand, so bursts and long work
 * can be played exactly. Where a text is gone once a key is taken, the onKey hook copies the
 * screen while the key is being read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiRig.h"
#include "boxes/Boxes.h"
#include "status/MessageHistory.h"
#include "status/Ui.h"
#include "text/Text.h"

namespace {

// Binds radio.rvx as the current file, the name whose display gives way to a pending error. The
// path holds two characters for each open level, so a length of 2 means a table with no menu over
// it. The lambda reads path at each call, so a test can change it afterwards.
class UiTest : public ::testing::Test, protected test::UiRig {
  protected:
    UiTest() {
        ui.setTitle("KT-4820(FOR VR-30)");
        ui.bind(fileName);
        ui.tableAlone = [this] { return path.size() == 2; };
    }
    std::string fileName = "radio.rvx";
    std::string path = "63";
};

TEST_F(UiTest, StatusLineTextThenBlanksThenTitleEndingInTheColumnBeforeTheLast) {
    // The mark in the last column shows whether the status line ever writes there. The 9
    // characters of the name and 52 blanks fill columns 1 to 61, and the title takes 62 to 79.
    console.writeAt(25, 80, "#");
    ui.showStatus("radio.rvx");
    EXPECT_EQ(console.rowText(25), "radio.rvx" + std::string(52, ' ') + "KT-4820(FOR VR-30)#");
    EXPECT_EQ(console.rowText(1).substr(1, 17), "[ ESC ]..Top Menu");
    // A text reaching the title leaves no blank; a longer one loses its end to it.
    ui.showStatus(std::string(61, 'x'));
    EXPECT_EQ(console.rowText(25), std::string(61, 'x') + "KT-4820(FOR VR-30)#");
    ui.showStatus(std::string(200, 'y'));
    EXPECT_EQ(console.rowText(25), std::string(61, 'y') + "KT-4820(FOR VR-30)#");
}

// A message longer than the three rows above the status line ends with
// "..." after its last whole word there; the history keeps it whole.
TEST_F(UiTest, AMessageLongerThanTheRowsAboveEndsWithDotsAndIsKeptWhole) {
    std::string words;
    // The 60 words with their blanks make 410 characters, far more than the 240 that three rows of
    // 80 columns can hold.
    for (int i = 1; i <= 60; ++i) words += (i > 1 ? " word" : "word") + std::to_string(i);
    std::vector<std::string> rows;
    // The rows are copied as the key is read, while the message is still on the screen.
    keys.onKey = [&](const std::string&) {
        for (int r = 22; r <= 24; ++r) rows.push_back(console.rowText(r));
    };
    ui.notify(words);
    ui.refreshStatus();
    keys.add("a");
    ui.waitKey();
    // Exactly three rows also means that just one key was read; rows[2] below depends on it.
    ASSERT_EQ(rows.size(), 3u);
    const std::string last = std::string(rvx::trimTrailingBlanks(rows[2]));
    EXPECT_EQ(last.substr(last.size() - 3), "...") << last;
    std::string shown;
    // Joining the trimmed rows with blanks rebuilds the beginning of the message. The last row
    // adds "... ", four characters, which the next step cuts off.
    for (const std::string& r : rows) shown += std::string(rvx::trimBlanks(r)) + " ";
    shown = shown.substr(0, shown.size() - 4);  // without the dots
    // rfind with position 0 can only match at the very start, so this tests for a prefix.
    EXPECT_EQ(words.rfind(shown, 0), 0u) << "the words in order";
    EXPECT_EQ(words[shown.size()], ' ') << "no word cut: " << shown;
    EXPECT_EQ(ui.messages().back(), words);
}

// The last 20 messages, each error with its detail, each notice; one
// shown again at once is kept once.
TEST_F(UiTest, TheHistoryKeepsTheLastTwentyMessagesOnceEach) {
    // Of the 25 errors and the one notice kept, 26 in all, the oldest 6 fall out: f7 is then
    // first, f25 stands at index 18 and the notice at 19.
    for (int i = 1; i <= 25; ++i) {
        errors.set(53);
        errors.setDetail("f" + std::to_string(i) + ".RVX");
        ui.refreshStatus();
        keys.add("a");
        ui.waitKey();
    }
    ui.showStatus("Loading ...");  // a progress text is no message
    // The same notice twice in a row must add one entry, not two.
    for (int i = 0; i < 2; ++i) {
        ui.notify("Saved radio.rvx");
        ui.refreshStatus();
        keys.add("a");
        ui.waitKey();
    }
    const auto& kept = ui.messages();
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front(), "ERROR: File not found: f7.RVX");
    EXPECT_EQ(kept[18], "ERROR: File not found: f25.RVX");
    EXPECT_EQ(kept.back(), "Saved radio.rvx");
}

// The box shows the newest first; a history longer than the box scrolls,
// and any other key closes it with the screen as it was.
TEST_F(UiTest, TheHistoryBoxShowsTheNewestFirstScrollsAndPutsTheScreenBack) {
    // remember() fills the history directly, with no need to show each message and answer it with
    // a key.
    for (int i = 1; i <= 20; ++i) ui.remember("message " + std::to_string(i));
    ui.showStatus(fileName);
    const std::vector<std::string> before = [this] {
        std::vector<std::string> rows;
        for (int r = 1; r <= 25; ++r) rows.push_back(console.rowText(r));
        return rows;
    }();
    std::vector<std::string> pages;
    keys.onKey = [&](const std::string&) {
        // Row 3 is the first message row of the box, row 21 the last and row 23 the line with the
        // key hints. Each copy shows the box before the key being read has acted.
        pages.push_back(console.rowUtf8(3) + console.rowUtf8(21) + console.rowUtf8(23));
    };
    // Down moves from messages 20-2 to 19-1, which is already the end, so PgDn changes nothing.
    // The x then closes the box.
    keys.add({rvx::keys::Down, rvx::keys::PgDn, "x"});
    rvx::showMessageHistory(ui);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find("│ message 20 "), std::string::npos) << pages[0];
    // The blank after the number matters: without it "message 2" would also match "message 20".
    EXPECT_NE(pages[0].find("│ message 2 "), std::string::npos) << "19 rows of 20";
    EXPECT_NE(pages[0].find("Up/Down, PgUp/PgDn: more."), std::string::npos);
    EXPECT_NE(pages[1].find("│ message 19 "), std::string::npos) << pages[1];
    EXPECT_NE(pages[1].find("│ message 1 "), std::string::npos);
    EXPECT_NE(pages[2].find("│ message 19 "), std::string::npos) << "no further than the end";
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(console.rowText(r), before[r - 1]) << "row " << r;
    EXPECT_TRUE(keys.empty());
}

// 6300 holds two codes, as when a menu is open over the table. The row must then be left blank
// where the hint would stand.
TEST_F(UiTest, HintOnlyWhenThePathHoldsOneCode) {
    path = "6300";
    ui.showStatus("x");
    EXPECT_EQ(console.rowText(1).substr(1, 17), std::string(17, ' '));
}

TEST_F(UiTest, PendingErrorShowsForTheFileNameInAnyCaseUntilTheNextKey) {
    errors.set(53);
    ui.showStatus("Loading ...");  // another text: the error stays pending
    EXPECT_EQ(errors.number(), 53);
    EXPECT_EQ(console.rowText(25).substr(0, 11), "Loading ...");
    // Unusual colours and an unusual cursor position, so that a failure to restore them would
    // show.
    console.setColours(2, 0);
    console.moveCursor(7, 9);
    // The text equals the bound name except for case, and this is what brings the pending error
    // out. Showing it moves its number from number() to shown(), where it stays until the next
    // key.
    ui.showStatus("RADIO.RVX");
    EXPECT_EQ(console.rowText(25).substr(0, 22), "ERROR: File not found ");
    EXPECT_EQ(console.cellAt(25, 1)->fg, 0);
    EXPECT_EQ(console.cellAt(25, 1)->bg, 15);
    // The error text is 21 characters long, so column 30 lies past it and keeps the normal
    // background.
    EXPECT_EQ(console.cellAt(25, 30)->bg, 0);
    EXPECT_EQ(errors.number(), 0);
    EXPECT_EQ(errors.shown(), 53);
    // Colours and cursor are as they were.
    EXPECT_EQ(console.foreground(), 2);
    EXPECT_EQ(console.cursorRow(), 7);
    EXPECT_EQ(console.cursorCol(), 9);
    keys.add("a");
    EXPECT_EQ(ui.waitKey(), "a");
    EXPECT_EQ(console.rowText(25).substr(0, 10), "radio.rvx ");
    EXPECT_EQ(errors.shown(), 0);
}

TEST_F(UiTest, ErrorWithoutColourDisplayIsBlackOnGrey) {
    console.setColourDisplay(false);
    errors.set(79);
    ui.showStatus(fileName);
    EXPECT_EQ(console.rowText(25).substr(0, 32), "ERROR: Illegal data EDGE or FRQ.");
    // Background 7 here, against 15 on a colour display.
    EXPECT_EQ(console.cellAt(25, 1)->bg, 7);
}

// The error from 61 replaces the one from 53, and the 0 trapped between them does not get in the
// way.
TEST_F(UiTest, LaterFailureWins) {
    errors.trap(53);
    errors.trap(0);
    errors.trap(61);
    ui.showStatus(fileName);
    EXPECT_EQ(console.rowText(25).substr(0, 16), "ERROR: Disk full");
}

TEST_F(UiTest, InvertCellsAndLengthZeroRepeats) {
    console.writeAt(5, 10, "118.000");
    // Inverting swaps the two colours of each cell, 7 on 0 becoming 0 on 7, in columns 10 to 16.
    // Column 17 must stay as it was.
    ui.invertCells(5, 10, 7);
    for (int c = 10; c < 17; ++c) {
        EXPECT_EQ(console.cellAt(5, c)->fg, 0);
        EXPECT_EQ(console.cellAt(5, c)->bg, 7);
    }
    EXPECT_EQ(console.cellAt(5, 17)->bg, 0);
    // With length 0 the given row and column are ignored and the earlier run is inverted again,
    // which puts its colours back without touching the text.
    ui.invertCells(9, 9, 0);  // repeats the previous run
    for (int c = 10; c < 17; ++c) EXPECT_EQ(console.cellAt(5, c)->bg, 0);
    EXPECT_EQ(console.rowText(5).substr(9, 7), "118.000");
    const rvx::Colours c = ui.cellColours(5, 10);
    EXPECT_EQ(c.fg, 7);
}

// Keys that arrive together (one read: a burst over a slow link) are all
// answers, in order, a Ctrl+C among them too; waiting keys are dropped only
// after work that took longer than a moment.
TEST_F(UiTest, KeysThatArriveTogetherAreAllTakenInOrderCtrlCEnds) {
    bool quit = false;
    // Called when the program is to end. It throws, so waitKey() does not return a key for Ctrl+C.
    ui.wayOut = [&](rvx::EndCause cause) {
        quit = cause == rvx::EndCause::Asked;
        throw rvx::ProgramEnd{0};
    };
    keys.addTogether({"a", "b", "c", rvx::keys::CtrlC});
    EXPECT_EQ(ui.waitKey(), "a");
    EXPECT_EQ(ui.waitKey(), "b");
    // The limit is exclusive: work of exactly kBusyMs keeps the waiting keys, and one millisecond
    // more, as in the next test, drops them.
    clock.now += rvx::Ui::kBusyMs;  // work as long as a moment is not busy
    EXPECT_EQ(ui.waitKey(), "c");
    EXPECT_THROW(ui.waitKey(), rvx::ProgramEnd);
    EXPECT_TRUE(quit);
}

TEST_F(UiTest, KeysWaitingAfterLongWorkAreDiscardedCtrlCToo) {
    // Three separate reads. Only what is left of the read already begun is dropped after long
    // work, so c, from a later read, is still an answer.
    keys.addTogether({"a", "b", rvx::keys::CtrlC});
    keys.add("c");
    keys.addTogether({"d", "e"});
    EXPECT_EQ(ui.waitKey(), "a");
    clock.now += rvx::Ui::kBusyMs + 1;  // "a" started something long
    EXPECT_EQ(ui.waitKey(), "c") << "b and the Ctrl+C typed ahead are gone";
    EXPECT_EQ(ui.waitKey(), "d") << "the wait itself is no work";
    clock.now += 5000;
    // The e that came together with d is dropped after the second long work. No key is left then,
    // and the script reports that by throwing.
    EXPECT_THROW(ui.waitKey(), rvx::KeysExhausted);
}

TEST_F(UiTest, APasteWaitingAfterLongWorkStillGoesIntoTheInput) {
    // The input counts as open for as long as this object lives, here to the end of the test.
    const rvx::Ui::TextInput input(ui);
    keys.addTogether({"a", "b", rvx::keys::PasteBegin, "x", "y", rvx::keys::PasteEnd});
    EXPECT_EQ(ui.waitKey(), "a");
    clock.now += 2000;
    // The b typed before the paste is dropped, but the paste itself survives. Its begin and end
    // marks are not returned as keys.
    EXPECT_EQ(ui.waitKey(), "x");
    EXPECT_TRUE(ui.keyWasPasted());
    EXPECT_EQ(ui.waitKey(), "y");
}

TEST(Boxes, TopMenuFrameAndItsInsideUntouched) {
    rvx::Console con(80, 25, true);
    con.writeAt(2, 5, "keep");
    // The numbers are top row, left column, bottom row and right column. Corners in columns 2 and
    // 42 leave 39 columns for the line between them.
    rvx::drawBox(con, 1, 2, 3, 42);
    const std::string r1 = con.rowUtf8(1), r2 = con.rowUtf8(2), r3 = con.rowUtf8(3);
    EXPECT_EQ(
        test::rtrim(r1), " ┌" + [] {
            std::string s;
            for (int i = 0; i < 39; ++i) s += "─";
            return s;
        }() + "┐");
    EXPECT_EQ(test::rtrim(r2), " │  keep" + std::string(33, ' ') + "│");
    // Four bytes: the blank and the three bytes of the corner in UTF-8.
    EXPECT_EQ(test::rtrim(r3).substr(0, 4), " └");
}

// With false as its last argument the console draws frames from +, - and |. A box needs at least
// two inner columns; columns 1 to 3 leave one, so nothing is drawn.
TEST(Boxes, PlainGlyphsAndTooNarrowBoxes) {
    rvx::Console con(80, 25, false);
    rvx::drawBox(con, 1, 1, 4, 5);
    EXPECT_EQ(con.rowText(1).substr(0, 5), "+---+");
    EXPECT_EQ(con.rowText(2).substr(0, 5), "|   |");
    EXPECT_EQ(con.rowText(4).substr(0, 5), "+---+");
    rvx::Console con2(80, 25, false);
    rvx::drawBox(con2, 1, 1, 4, 3);  // one inner column: nothing
    EXPECT_EQ(con2.rowText(1).substr(0, 3), "   ");
}

TEST(Boxes, ClearAreaAndClearedBox) {
    rvx::Console con(80, 25, true);
    for (int r = 1; r <= 5; ++r) con.writeAt(r, 1, std::string(20, 'x'));
    con.moveCursor(9, 9);
    rvx::clearArea(con, 1, 4, 5, 4);  // one column: nothing
    EXPECT_EQ(con.rowText(3).substr(0, 20), std::string(20, 'x'));
    EXPECT_EQ(con.cursorRow(), 9);
    EXPECT_EQ(con.cursorCol(), 9);
    // Clears rows 2 to 3 in columns 3 to 6, both ends included, and leaves the cursor at 9, 9.
    rvx::clearArea(con, 2, 3, 3, 6);
    EXPECT_EQ(con.rowText(2).substr(0, 8), "xx    xx");
    EXPECT_EQ(con.cursorRow(), 9);
    // Here the last two numbers count on from the corner, unlike those of drawBox: the frame
    // reaches row 1 + 3 = 4 and column 1 + 10 = 11, and the x in column 12 stays.
    rvx::drawClearedBox(con, 1, 1, 3, 10);
    EXPECT_EQ(con.rowUtf8(1).substr(0, 3), "┌");
    // rowText() gives one byte for each cell, so the frame appears as single-byte codes here,
    // while rowUtf8() gives three bytes for such a character.
    EXPECT_EQ(con.rowText(2).substr(0, 12), "\xB3         \xB3x");
    EXPECT_EQ(con.rowText(4).substr(10, 10), "\xD9xxxxxxxxx");
}

}  // namespace

namespace {

TEST(StatusLineNames, AFileNameInUtf8ShowsItsCharacters) {
    test::UiRig rig;
    // The names are matched to the rig's members by position, so their order here must follow the
    // order in the rig.
    auto& [console, keys, errors, table, clock, ui] = rig;
    std::string name = "/home/pilot/café.RVX";
    ui.bind(name);
    ui.tableAlone = [] { return true; };
    ui.showStatus(name);
    // 21 bytes for 20 characters, since é takes two bytes in UTF-8.
    EXPECT_EQ(console.rowUtf8(25).substr(0, 21), "/home/pilot/café.RVX");
}

// Whatever a text from outside holds (a shell's name from $SHELL in the
// message of a shell that cannot start, a line of the configuration file, a
// file name with an error, the current file's name), the status line shows
// each control character of either set written out, never as itself.
TEST(StatusLineNames, EveryControlCharacterIsWrittenOut) {
    std::vector<std::string> controls;
    // Starts at 1, so the null character is left out. The second set, 0x80 to 0x9F, is written
    // below as two bytes of UTF-8 each.
    for (int c = 1; c < 0x20; ++c) controls.push_back(std::string(1, static_cast<char>(c)));
    controls.push_back("\x7F");
    for (int c = 0x80; c < 0xA0; ++c)
        controls.push_back(std::string("\xC2") + static_cast<char>(c));
    const auto raw = [](const std::string& row) {
        return std::any_of(row.begin(), row.end(), [](char c) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // would wrongly count as control characters.
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
    };
    for (const std::string& c : controls) {
        test::UiRig rig;
        rvx::Ui& ui = rig.ui;
        rvx::ErrorState& errors = rig.errors;
        std::string name = "a" + c + "b.RVX";
        ui.bind(name);
        ui.tableAlone = [] { return true; };
        const std::string shownName = rvx::shownText(name);
        const std::string shell = "/bin/sh" + c + "x";
        // Each pair holds a step that sets up a message and the text the status row must then
        // contain. The last step does nothing, so the plain file name is shown.
        const std::vector<std::pair<std::function<void()>, std::string>> ways = {
            {[&] { ui.notify("cannot start the shell " + shell + ": No such file or directory"); },
             "cannot start the shell " + rvx::shownText(shell)},
            {[&] { ui.warn("kt4820.conf line 1: model = X" + c + ": unknown model"); },
             "model = X" + rvx::shownText(c)},
            {[&] {
                 errors.set(53);
                 errors.setDetail(name);
             },
             "ERROR: File not found: " + shownName},
            {[] {}, shownName},
        };
        for (const auto& [way, expected] : ways) {
            way();
            ui.showStatus(name);
            const std::string row = rig.console.rowText(25);
            EXPECT_NE(row.find(expected), std::string::npos) << row;
            EXPECT_FALSE(raw(row)) << expected;
            rig.keys.add("x");
            // The key takes the message away, so the next way starts from a clean status line.
            ui.waitKey();
        }
    }
}

}  // namespace
