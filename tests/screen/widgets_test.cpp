// The input widgets on the in-memory console, driven by scripted keys: the
// line editor, the choice field of a cell, the option search and the pick list.
#include "widgets/Widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiRig.h"
#include "console/Keys.h"
#include "status/Ui.h"
#include "text/Text.h"

namespace {

namespace k = rvx::keys;

// The loop's char stays in range because it stops at 0x7E: the last increment gives 0x7F, which
// still fits where char is signed. The result is 95 characters, from the blank to the tilde.
const std::string kPrintable = [] {
    std::string s;
    for (char c = 0x20; c <= 0x7E; ++c) s += c;
    return s;
}();

// One choiceEdit run. options holds the items end to end without a separator, each as wide as
// value: "DUPLEX SIMPLEX" with a value of 7 characters is "DUPLEX " and "SIMPLEX". A value or list
// of another width would be cut at the wrong places. first is the key handed in by the caller,
// more are the keys read after it.
struct ChoiceCase {
    const char* name;
    std::string options, extra, value;
    bool strict;
    std::string first;
    std::vector<std::string> more;
    std::string valueAfter, keyAfter;
};

// The rig brings the ui, the console and the key script that the tests use directly. Each TEST_F
// gets a new fixture, but the cases looped over inside one test share it, so the cursor, the
// overwrite mode and unread keys carry over from case to case unless they are set again.
class WidgetTest : public ::testing::Test, protected test::UiRig {
  protected:
    // fileName and path are declared at the end of the class but have default initialisers, which
    // run before this body, so bind already gets a built string.
    WidgetTest() {
        ui.setTitle("KT-4820(FOR VR-30)");
        ui.bind(fileName);
        // The lambda reads path at each call, not once here. With "63" the size is 2, so it
        // answers true.
        ui.tableAlone = [this] { return path.size() == 2; };
    }

    // The text of cells (row, col) to (row, col + length - 1).
    std::string cells(int row, int col, int length) const {
        // Screen columns count from 1 and the string from 0, hence col - 1. A column beyond the
        // row's text makes substr throw, and a length past its end gives a shorter string, which
        // then fails the comparison.
        return console.rowText(row).substr(static_cast<std::size_t>(col - 1),
                                           static_cast<std::size_t>(length));
    }
    // Takes the characters of every row but no colours, so comparing two of these does not notice
    // a change of colour alone.
    std::vector<std::string> screen() const {
        std::vector<std::string> rows;
        for (int r = 1; r <= console.height(); ++r) rows.push_back(console.rowText(r));
        return rows;
    }
    // Checks cell by cell, so a failure names the column where the colour is off. The cell is
    // dereferenced unchecked: row and column must lie on the console.
    void expectColours(int row, int col, int length, int fg, int bg) const {
        for (int c = col; c < col + length; ++c) {
            EXPECT_EQ(console.cellAt(row, c)->fg, fg) << "row " << row << " col " << c;
            EXPECT_EQ(console.cellAt(row, c)->bg, bg) << "row " << row << " col " << c;
        }
    }

    // Each case: choiceEdit at (row, col) with its first key and the keys
    // after it; the value and ending key it gives, every key taken, and the
    // cursor back where the field is.
    void runChoiceCases(const std::vector<ChoiceCase>& cases, int row, int col) {
        // value and key are copies because choiceEdit changes both in place. The ending key is
        // checked twice, as the return value and in key. The empty script at the end matters for
        // the next case too: a key left over would be read there as its first one.
        for (const ChoiceCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::string value = c.value, key = c.first;
            keys.add(c.more);
            console.moveCursor(row, col);
            EXPECT_EQ(rvx::choiceEdit(ui, c.options, c.extra, value, key, c.strict), c.keyAfter);
            EXPECT_EQ(value, c.valueAfter);
            EXPECT_EQ(key, c.keyAfter);
            EXPECT_TRUE(keys.empty());
            EXPECT_EQ(console.cursorRow(), row);
            EXPECT_EQ(console.cursorCol(), col);
        }
    }

    std::string fileName = "NONAME.RVX";
    std::string path = "63";
};

// ---- lineEdit ---------------------------------------------------------------

TEST_F(WidgetTest, LineEditFirstKeysThatReturnAtOnceTouchNothing) {
    // "#" is in this list because it is not among the allowed characters "ABC" passed below; an
    // allowed character as first key would start an edit instead.
    const std::vector<std::string> firstKeys = {
        k::Enter, k::Tab, k::Esc, k::Home, k::Ins, k::Del, k::Backspace, k::Left, k::Right, k::Up,
        k::ctrl('S'), k::ctrl('D'), k::F(1), "#",
        // The line-editing keys too: a table keeps them as its own keys.
        k::ctrl('A'), k::ctrl('E'), k::ctrl('U'), k::ctrl('K'), k::ctrl('W')};
    // Text that differs from the field's "abc" stands where the field would be drawn, so a draw
    // would change the snapshot taken after it.
    console.writeAt(3, 18, "old screen text");
    console.moveCursor(3, 18, true);
    const auto before = screen();
    for (const std::string& first : firstKeys) {
        std::string text = "abc";
        // Zeros are values a started edit would not leave: it takes cursor 0 as 1. Finding them
        // still 0 shows that the key was turned away before the cursor and the window were put in
        // range.
        int cursor = 0, origin = 0;
        std::string key = first;
        EXPECT_EQ(rvx::lineEdit(ui, text, 10, 8, cursor, origin, key, "ABC"), first)
            << k::keyName(first);
        EXPECT_EQ(key, first);
        EXPECT_EQ(text, "abc") << k::keyName(first);  // not even blank-filled
        EXPECT_EQ(cursor, 0);
        EXPECT_EQ(origin, 0);
        EXPECT_EQ(screen(), before) << k::keyName(first);
        EXPECT_EQ(console.cursorRow(), 3);
        EXPECT_EQ(console.cursorCol(), 18);
    }
    // The script is empty here, and no key was even asked for: the key handed in decided alone.
    EXPECT_EQ(keys.keysRead(), 0u);
}

// One edit in a window as wide as the field, so nothing scrolls. Cursors count bytes from 1, and
// maxLength + 1 is the place after a full text. after must be written with its blanks, since an
// edit fills the text up to maxLength.
struct EditCase {
    const char* name;
    std::string text;
    int maxLength;
    int cursor;
    bool overwrite;
    std::vector<std::string> keys;  // Enter is added
    std::string after;
    int cursorAfter;
};

TEST_F(WidgetTest, LineEditKeysOnTheText) {
    // Two traces. Ctrl+W in "AB CD EF" with the cursor at 7, on the E: "CD " goes, "EF" moves up
    // to 4, and three blanks fill the end. Left in the UTF-8 text with the cursor at 4, on the R:
    // the character before it takes bytes 2 and 3, so the cursor goes to 2, not 3, and the typed q
    // moves it to 3.
    const std::vector<EditCase> cases = {
        {"insert at 1 pushes the last character out",
         "ABCDEFGH",
         8,
         1,
         false,
         {"x"},
         "xABCDEFG",
         2},
        {"overwrite at 1 replaces the first", "ABCDEFGH", 8, 1, true, {"x"}, "xBCDEFGH", 2},
        {"typing past the end changes nothing", "ABCDEFGH", 8, 9, false, {"x", "y"}, "ABCDEFGH", 9},
        {"last column typed, cursor one past it", "ABCDEFGH", 8, 8, true, {"x"}, "ABCDEFGx", 9},
        {"short text is blank-filled", "AB", 5, 3, false, {"c"}, "ABc  ", 4},
        {"cursor 0 means 1", "AB", 4, 0, false, {"z"}, "zAB ", 2},
        {"Del closes the gap with a blank", "ABCDE", 5, 2, false, {k::Del}, "ACDE ", 2},
        {"Del after the last does nothing", "ABCDE", 5, 6, false, {k::Del}, "ABCDE", 6},
        {"Backspace removes left of the cursor", "ABCDE", 5, 3, false, {k::Backspace}, "ACDE ", 2},
        {"Backspace at 1 does nothing", "ABCDE", 5, 1, false, {k::Backspace}, "ABCDE", 1},
        {"Left and Ctrl+S stop at 1", "ABC", 3, 2, false, {k::Left, k::ctrl('S'), "q"}, "qAB", 2},
        {"Right and Ctrl+D stop after the end",
         "ABC",
         3,
         2,
         true,
         {k::Right, k::ctrl('D'), k::Right, "q"},
         "ABC",
         4},
        {"Home goes to 1", "ABC", 3, 3, true, {k::Home, "q"}, "qBC", 2},
        // The line-editing keys of a shell.
        {"Ctrl+A goes to 1", "ABC", 5, 3, false, {k::ctrl('A'), "q"}, "qABC ", 2},
        {"Ctrl+E goes after the last character",
         "AB",
         5,
         1,
         false,
         {k::ctrl('E'), "q"},
         "ABq  ",
         4},
        {"Ctrl+E on a full text goes past the end",
         "ABCDE",
         5,
         1,
         false,
         {k::ctrl('E')},
         "ABCDE",
         6},
        {"Ctrl+U clears to the start", "ABCDE", 5, 4, false, {k::ctrl('U')}, "DE   ", 1},
        {"Ctrl+K clears to the end", "ABCDE", 5, 3, false, {k::ctrl('K')}, "AB   ", 3},
        {"Ctrl+K after the end does nothing", "ABCDE", 5, 6, false, {k::ctrl('K')}, "ABCDE", 6},
        {"Ctrl+W removes the word before the cursor with the blank after it",
         "AB CD EF",
         8,
         7,
         false,
         {k::ctrl('W')},
         "AB EF   ",
         4},
        {"Ctrl+W inside a word removes its start",
         "AB CD",
         5,
         5,
         false,
         {k::ctrl('W')},
         "AB D ",
         4},
        {"Ctrl+W twice", "AB CD", 5, 6, false, {k::ctrl('W'), k::ctrl('W')}, "     ", 1},
        {"Ctrl+W at 1 does nothing", "AB", 2, 1, false, {k::ctrl('W')}, "AB", 1},
        {"ignored keys",
         "ABC",
         3,
         1,
         true,
         {k::Up, k::Down, k::PgUp, k::Tab, k::F(5), "#"},
         "ABC",
         1},
        {"End goes after the last character", "AB", 5, 1, false, {k::End, "q"}, "ABq  ", 4},
        // A name from outside holds UTF-8 (Z, u umlaut in two bytes, R): a
        // character's bytes go together.
        {"Left over a UTF-8 character",
         "Z\xC3\xBCR",
         5,
         4,
         false,
         {k::Left, "q"},
         "Zq\xC3\xBCR",
         3},
        {"Right over it", "Z\xC3\xBCR", 5, 2, false, {k::Right, "q"}, "Z\xC3\xBCqR", 5},
        {"Backspace removes it whole", "Z\xC3\xBCR", 5, 4, false, {k::Backspace}, "ZR   ", 2},
        {"Del removes it whole", "Z\xC3\xBCR", 5, 2, false, {k::Del}, "ZR   ", 2},
        {"overwrite replaces it whole", "Z\xC3\xBCR", 5, 2, true, {"q"}, "ZqR  ", 3},
        {"a byte that is no UTF-8 goes alone",
         "Z\xFCR",
         4,
         3,
         false,
         {k::Backspace, k::Left},
         "ZR  ",
         1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode lives in ui and outlasts an edit, so each case has to set it; otherwise it
        // would run in the mode of the case before.
        ui.overwriteMode = c.overwrite;
        std::string text = c.text;
        int cursor = c.cursor, origin = 1;
        // An empty key makes lineEdit take its first key from the script.
        std::string key;
        keys.add(c.keys);
        keys.add(k::Enter);
        console.moveCursor(4, 10);
        // The allowed set names capitals only, yet the cases type small letters: a letter is
        // allowed in either case and stored as typed. "#" is not in the set and is dropped.
        EXPECT_EQ(rvx::lineEdit(ui, text, c.maxLength, c.maxLength, cursor, origin, key,
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ "),
                  k::Enter);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(cursor, c.cursorAfter);
        EXPECT_TRUE(keys.empty());
    }
}

// A field over any bytes (UTF-8, broken UTF-8, other bytes), any keys in
// either mode: the text keeps its length, the cursor stands between
// characters, the window shows at most its width and holds the cursor.
TEST_F(WidgetTest, ALineFieldOverAnyBytesKeepsItsShape) {
    namespace k = rvx::keys;
    // Whole characters of one to four bytes, then single bytes that are no character alone. Joined
    // at random they can still become one: "\xC3" followed by "\xBC" makes the two-byte character
    // above, so where characters begin must be worked out from the finished text, not from the
    // pieces.
    const std::vector<std::string> pieces = {
        "a", " ", "\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x9B\xA9", "\xC3", "\xBC", "\xFC"};
    const std::vector<std::string> keyset = {
        k::Left, k::Right, k::Home,      k::End,       k::Del,       k::Backspace,
        k::Ins,  "x",      k::ctrl('W'), k::ctrl('K'), k::ctrl('U'), k::ctrl('E')};
    // Where characters begin, as a field counts them (from 1), and the end.
    const auto starts = [](const std::string& text) {
        // For "Z\xC3\xBCR" this gives 1, 2, 4 and 5: three characters and the end. The maximum
        // with 1 steps over a byte that begins no character, and it also guarantees that the loop
        // moves on and ends. An empty text gives just 1.
        std::vector<int> at;
        for (std::size_t p = 0; p < text.size();
             p += std::max<std::size_t>(rvx::utf8Length(std::string_view(text).substr(p)), 1))
            at.push_back(static_cast<int>(p) + 1);
        at.push_back(static_cast<int>(text.size()) + 1);
        return at;
    };
    // A fixed seed repeats the same rounds on each run, so a failure can be found again by its
    // round and key number. Adding or reordering calls of next changes everything drawn after it.
    unsigned seed = 7;
    // Gives a number from 0 to n - 1, so n must not be 0. The unsigned product wraps, which is
    // well defined, and the upper bits are used because the low bits of such a generator repeat
    // after short periods.
    const auto next = [&seed](std::size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>(seed >> 16) % n;
    };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (std::size_t i = next(12); i > 0; --i) text += pieces[next(pieces.size())];
        // Lengths run from 1 to 20 and widths from 1 to 8, so the window may be narrower than the
        // text, equal to it or wider.
        const int maxLength = static_cast<int>(next(20)) + 1, width = static_cast<int>(next(8)) + 1;
        // Besides filling with blanks, this can cut a long text in the middle of a character,
        // which leaves broken UTF-8 at the very end. The starts are therefore taken after it.
        text.resize(static_cast<std::size_t>(maxLength), ' ');
        const std::vector<int> first = starts(text);
        // The cursor begins at a character's start or at the end, as the field's rule demands; the
        // test checks that the keys keep that rule, not that they repair a broken cursor.
        int cursor = first[next(first.size())], origin = 1;
        ui.overwriteMode = next(2) == 1;
        // The field works on the caller's text, cursor and origin, which is why the checks below
        // can read them after each key.
        rvx::LineField field(ui, text, maxLength, width, cursor, origin, "x ");
        for (int n = 0; n < 25; ++n) {
            const std::string key = keyset[next(keyset.size())];
            const int wasCursor = cursor, wasOrigin = origin;
            field.act(key);
            // Set up after act, so that the message can show the cursor and origin both before and
            // after the key.
            SCOPED_TRACE(testing::Message()
                         << "round " << round << " key " << n << " " << rvx::keys::keyName(key)
                         << " width " << width << " max " << maxLength << " cursor " << wasCursor
                         << "->" << cursor << " origin " << wasOrigin << "->" << origin);
            ASSERT_EQ(text.size(), static_cast<std::size_t>(maxLength));
            // Worked out anew for each key, since an edit moves the places where characters begin.
            const std::vector<int> at = starts(text);
            ASSERT_NE(std::find(at.begin(), at.end(), cursor), at.end()) << cursor;
            ASSERT_GE(origin, 1);
            ASSERT_LE(origin, cursor);
            field.draw(4, 10);
            ASSERT_GE(console.cursorCol(), 10);
            // One column past the window is allowed: there the cursor stands when it is after the
            // last character of a text that fills the window.
            ASSERT_LE(console.cursorCol(), 10 + width);
        }
    }
}

TEST_F(WidgetTest, LineEditDrawsAtTheCursorWithTheModesShapeAndInsKeepsTheMode) {
    console.setColours(7, 0);
    // Dots on both sides show whether the field draws outside its six columns, 5 to 10.
    console.writeAt(6, 1, std::string(30, '.'));
    console.moveCursor(6, 5);
    std::string text = "ab";
    int cursor = 3, origin = 1;
    std::string key = "c";  // a first key that is typing is acted on
    // Running out of scripted keys throws at the moment the editor waits for the next one. The
    // test uses that to look at the screen in the middle of an edit, before the editor puts the
    // cursor back and hides it.
    EXPECT_THROW(rvx::lineEdit(ui, text, 6, 6, cursor, origin, key, kPrintable),
                 rvx::KeysExhausted);
    EXPECT_EQ(cells(6, 1, 12), "....abc   ..");
    EXPECT_TRUE(console.cursorVisible());
    EXPECT_EQ(console.cursorCol(), 5 + 3);    // after the c
    EXPECT_EQ(console.cursorFirstLine(), 6);  // insert mode: the lower half block
    EXPECT_EQ(console.cursorLastLine(), 15);

    keys.add({k::Ins, k::Esc});
    // lineEdit draws where the console's cursor is. The exception left it after the c in column 8,
    // so it has to be put back to the field's start.
    console.moveCursor(6, 5);
    key.clear();
    EXPECT_EQ(rvx::lineEdit(ui, text, 6, 6, cursor, origin, key, kPrintable), k::Esc);
    EXPECT_EQ(key, k::Esc);
    EXPECT_TRUE(ui.overwriteMode);
    EXPECT_EQ(console.cursorFirstLine(), 1);  // overwrite mode: the full block
    EXPECT_FALSE(console.cursorVisible());
    EXPECT_EQ(console.cursorRow(), 6);
    EXPECT_EQ(console.cursorCol(), 5);
    EXPECT_EQ(text, "abc   ");  // changed in place, Esc or not

    // The mode is kept for the next edit.
    keys.add({"X", k::Enter});
    cursor = 1;
    // key still holds Esc from the last edit. Passed in again it would be the first key and end
    // the edit at once.
    key.clear();
    // The text tells the mode: overwriting at 1 turns "abc" into "Xbc", while inserting would give
    // "Xabc".
    EXPECT_EQ(rvx::lineEdit(ui, text, 6, 6, cursor, origin, key, kPrintable), k::Enter);
    EXPECT_EQ(text, "Xbc   ");
}

TEST_F(WidgetTest, LineEditLongTextScrollsOneColumnPerKeyAndHomeShowsTheStart) {
    std::string full;
    // Runs from '!' to 'p' without a blank. As no character comes twice, a window off by one
    // column cannot look right, and the whole text counts as one word for Ctrl+W.
    for (int i = 0; i < 80; ++i) full += static_cast<char>('!' + i);  // 80 different characters
    console.writeAt(3, 54, "|");                                      // the column after the window
    std::string text = full;
    int cursor = 1, origin = 1;
    std::string key;
    // cursor, origin and text live outside the lambda, so each run goes on where the last one
    // stopped. Only the console's cursor is set back, to the window's first column.
    auto run = [&](const std::vector<std::string>& more) {
        keys.add(more);
        console.moveCursor(3, 18);
        EXPECT_THROW(rvx::lineEdit(ui, text, 80, 36, cursor, origin, key, kPrintable),
                     rvx::KeysExhausted);
    };
    run(std::vector<std::string>(35, k::Right));
    EXPECT_EQ(cursor, 36);
    EXPECT_EQ(origin, 1);
    EXPECT_EQ(cells(3, 18, 36), full.substr(0, 36));
    EXPECT_EQ(console.cursorCol(), 18 + 35);

    // The cursor is now 37. With 36 columns the window has to begin at 37 - 35 = 2 to show it in
    // its last column.
    run({k::Right});  // past column 36: the window moves by one
    EXPECT_EQ(origin, 2);
    EXPECT_EQ(cells(3, 18, 36), full.substr(1, 36));
    EXPECT_EQ(console.cursorCol(), 18 + 35);
    run({k::Right});
    EXPECT_EQ(origin, 3);
    EXPECT_EQ(cells(3, 18, 36), full.substr(2, 36));

    // From 38, fifty steps would reach 88, but the cursor stops at 81. The window stops at 45,
    // where it shows characters 45 to 80; beginning at 46 would only add an empty column. So the
    // cursor stands one column right of the window.
    run(std::vector<std::string>(50, k::Right));  // to one past the end
    EXPECT_EQ(cursor, 81);
    EXPECT_EQ(origin, 45);
    EXPECT_EQ(cells(3, 18, 36), full.substr(44, 36));
    EXPECT_EQ(console.cursorCol(), 18 + 36);
    EXPECT_EQ(cells(3, 54, 1), "|");  // nothing drawn outside the window

    run({k::Left, k::Home});
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(origin, 1);
    EXPECT_EQ(cells(3, 18, 36), full.substr(0, 36));
    EXPECT_EQ(console.cursorCol(), 18);

    // Ctrl+E and Ctrl+A jump, and the window with them.
    run({k::ctrl('E')});
    EXPECT_EQ(cursor, 81);
    EXPECT_EQ(origin, 45);
    EXPECT_EQ(console.cursorCol(), 18 + 36);
    run({k::ctrl('A')});
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(origin, 1);
    // Blanks at the end do not count as text for Ctrl+E: it goes to 61, not 81. As 61 is still a
    // place within the field, the window begins at 61 - 35 = 26 and shows 35 characters and one
    // blank.
    text = full.substr(0, 60) + std::string(20, ' ');
    run({k::ctrl('E')});  // after the last character: its column is the window's last
    EXPECT_EQ(cursor, 61);
    EXPECT_EQ(origin, 26);
    EXPECT_EQ(console.cursorCol(), 18 + 35);
    EXPECT_EQ(cells(3, 18, 36), full.substr(25, 35) + " ");
    run({k::ctrl('W')});  // the one word goes whole: the start is shown
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(origin, 1);
    EXPECT_EQ(cells(3, 18, 36), std::string(36, ' '));
    text = full;

    // Entered with a cursor beyond the window: the window is brought to it.
    cursor = 60;
    // No key is queued, so the entry alone must move the window, from 1 to 24. It then shows
    // characters 24 to 59, with cursor 60 just right of it, unlike a move by Right, which keeps
    // the cursor in the last column.
    run({});
    EXPECT_EQ(origin, 24);
    EXPECT_EQ(cells(3, 18, 36), full.substr(23, 36));
}

// F1 ends the edit so that the caller can show help; called again with the
// same cursor and origin, the edit goes on where it was.
TEST_F(WidgetTest, LineEditEndsOnF1AndGoesOnWhereItWas) {
    std::string text = "abc";
    int cursor = 4, origin = 1;
    std::string key;
    keys.add({k::Left, k::F(1)});
    console.moveCursor(2, 5);
    EXPECT_EQ(rvx::lineEdit(ui, text, 6, 6, cursor, origin, key, kPrintable), k::F(1));
    EXPECT_EQ(cursor, 3);
    EXPECT_FALSE(console.cursorVisible());
    keys.add({"x", k::Enter});
    // key holds the F1 that ended the edit. F1 as a first key returns at once, so without this the
    // edit would never go on.
    key.clear();
    console.moveCursor(2, 5);
    EXPECT_EQ(rvx::lineEdit(ui, text, 6, 6, cursor, origin, key, kPrintable), k::Enter);
    // The x went in at the kept cursor 3, between b and c. A cursor begun anew would have put it
    // elsewhere.
    EXPECT_EQ(text, "abxc  ");
}

TEST_F(WidgetTest, LineEditStoresSmallLettersAsTyped) {
    std::string text;
    int cursor = 1, origin = 1;
    // The set "AB" lets a small a start the edit, and neither it nor the b becomes a capital. The
    // empty text is filled to four characters.
    std::string key = "a";
    keys.add({"b", "1", k::Enter});  // 1 is not allowed
    EXPECT_EQ(rvx::lineEdit(ui, text, 4, 4, cursor, origin, key, "AB"), k::Enter);
    EXPECT_EQ(text, "ab  ");
}

// ---- findOption and choiceEdit ------------------------------------------------

TEST(FindOption, ComparesTrimmedAndInCapitals) {
    // The length of item, blanks included, is the step in which list is read. pos counts
    // characters from 1, not items, and 0 means not found.
    struct Case {
        std::string list, item;
        int pos;
    };
    // "   on     " has ten characters, so the list is read as two pieces of ten and the second, at
    // 11, matches once trimmed. Plain "on" cuts the same list into pairs and finds nothing. An
    // empty item gives the first place, but 0 if the list is empty too.
    const std::vector<Case> cases = {
        {" OFF       ON       ", " OFF      ", 1},
        {" OFF       ON       ", "on", 0},  // read in steps of two: no piece is "ON"
        {" OFF       ON       ", "   on     ", 11},
        {"DUPLEX SIMPLEX", "simplex", 8},
        {"RX_FRQ.WX    1INHIBIT", "INHIBIT", 15},
        {"RX_FRQ.WX    1INHIBIT", "WX 1   ", 0},  // blanks inside count
        {"[108.000] [118.000]  110.000  ", "110.000   ", 21},
        {"ABCDEF", "", 1},
        {"", "", 0},
        {"", "X", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rvx::findOption(c.list, c.item), c.pos)
            << '"' << c.list << "\" / \"" << c.item << '"';
}

TEST_F(WidgetTest, ChoiceEditSteps) {
    const std::string onOff = " OFF       ON       ";
    // Space and Backspace step through the list as a ring and end the edit at once. A value that
    // is not in the list counts as the first item, so Space gives the second. In fields of one
    // character a typed character ends the edit without Enter: "l" sets the value to "L", while
    // the key returned stays "l".
    const std::vector<ChoiceCase> cases = {
        {"Space OFF to ON",
         onOff,
         kPrintable,
         " OFF      ",
         true,
         k::Space,
         {},
         " ON       ",
         k::Space},
        {"Space ON wraps to OFF",
         onOff,
         kPrintable,
         " ON       ",
         true,
         k::Space,
         {},
         " OFF      ",
         k::Space},
        {"Backspace OFF wraps to ON",
         onOff,
         kPrintable,
         " OFF      ",
         true,
         k::Backspace,
         {},
         " ON       ",
         k::Backspace},
        {"a value not in the list steps from the first",
         onOff,
         kPrintable,
         "??????????",
         true,
         k::Space,
         {},
         " ON       ",
         k::Space},
        {"three items backwards",
         "RX_FRQ.WX    1INHIBIT",
         ".0123456789",
         "RX_FRQ.",
         false,
         k::Backspace,
         {},
         "INHIBIT",
         k::Backspace},
        {"Enter leaves it",
         onOff,
         kPrintable,
         " OFF      ",
         true,
         k::Enter,
         {},
         " OFF      ",
         k::Enter},
        {"Esc leaves it", onOff, kPrintable, " OFF      ", true, k::Esc, {}, " OFF      ", k::Esc},
        {"an extended key leaves it",
         onOff,
         kPrintable,
         " OFF      ",
         true,
         k::Down,
         {},
         " OFF      ",
         k::Down},
        {"a character not typeable leaves it",
         "DUPLEX SIMPLEX",
         ".0123456789",
         "DUPLEX ",
         false,
         "#",
         {},
         "DUPLEX ",
         "#"},
        {"< picks <", "><", kPrintable, ">", true, "<", {}, "<", "<"},
        {"> picks >", "><", kPrintable, "<", true, ">", {}, ">", ">"},
        {"Space switches > to <", "><", kPrintable, ">", true, k::Space, {}, "<", k::Space},
        {"Backspace switches < to >",
         "><",
         kPrintable,
         "<",
         true,
         k::Backspace,
         {},
         ">",
         k::Backspace},
        {"Space on a blank LOCK-OUT picks L",
         " L",
         kPrintable,
         " ",
         true,
         k::Space,
         {},
         "L",
         k::Space},
        {"a small letter picks its capital", " L", kPrintable, " ", true, "l", {}, "L", "l"},
        {"strict one-character field keeps its value",
         "><",
         kPrintable,
         ">",
         true,
         "q",
         {},
         ">",
         "q"},
        {"free one-character field takes the capital",
         "><",
         kPrintable,
         ">",
         false,
         "q",
         {},
         "Q",
         "q"},
    };
    runChoiceCases(cases, 7, 20);
}

TEST_F(WidgetTest, ChoiceEditFreeEntry) {
    const std::string comment = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- _";
    const std::string edges = "[108.000] [118.000]  103.000  ";
    // The characters of the items can be typed as well as those in extra: "s" starts an edit
    // although extra has only digits and a point. Enter then looks the text up, trimmed and in
    // capitals. Typed "103.000" with two blanks put before it becomes "  103.000 ", which finds
    // the third item and is returned as " 103.000  ". Text that matches nothing is kept in
    // capitals if the field is not strict.
    const std::vector<ChoiceCase> cases = {
        {"an item in small letters gives the item",
         "DUPLEX SIMPLEX",
         ".0123456789",
         "125.000",
         false,
         "s",
         {"i", "m", "p", "l", "e", "x", k::Enter},
         "SIMPLEX",
         k::Enter},
        {"other blanks give the item as the list spells it",
         edges,
         ".0123456789",
         "[108.000] ",
         false,
         "1",
         {"0", "3", ".", "0", "0", "0", k::Home, " ", " ", k::Enter},
         " 103.000  ",
         k::Enter},
        {"an item typed without its blanks",
         edges,
         ".0123456789",
         "[108.000] ",
         false,
         "1",
         {"0", "3", ".", "0", "0", "0", k::Enter},
         " 103.000  ",
         k::Enter},
        {"free text in capitals, blank-filled",
         "       [BLANK]",
         comment,
         "       ",
         false,
         "a",
         {"b", "c", "-", "d", "e", "f", k::Enter},
         "ABC-DEF",
         k::Enter},
        {"free text with a frequency",
         "RX_FRQ.WX    1INHIBIT",
         ".0123456789",
         "118.000",
         false,
         "1",
         {"1", "8", ".", "5", k::Enter},
         "118.5  ",
         k::Enter},
        {"characters not allowed are not typed",
         "DUPLEX SIMPLEX",
         ".0123456789",
         "DUPLEX ",
         false,
         "1",
         {"#", "2", k::Enter},
         "12     ",
         k::Enter},
        {"Esc puts the old value back",
         "DUPLEX SIMPLEX",
         ".0123456789",
         "125.000",
         false,
         "1",
         {"3", k::Esc},
         "125.000",
         k::Esc},
        {"a strict field takes an item",
         " OFF       ON       ",
         kPrintable,
         " OFF      ",
         true,
         "o",
         {"n", k::Enter},
         " ON       ",
         k::Enter},
    };
    runChoiceCases(cases, 9, 30);
}

TEST_F(WidgetTest, ChoiceEditTypingShowsInTheCellAndAStrictMismatchStaysOpen) {
    console.writeAt(9, 1, std::string(50, '.'));
    std::string value = " OFF      ", key = "x";
    keys.add("y");
    console.moveCursor(9, 30);
    // Typing happens in the cell, on a blank text.
    EXPECT_THROW(rvx::choiceEdit(ui, " OFF       ON       ", kPrintable, value, key, true),
                 rvx::KeysExhausted);
    // Columns 28 to 41: the field's ten columns begin at 30 and hold the typed text on blanks,
    // with none of the old OFF left. The dots around them are untouched.
    EXPECT_EQ(cells(9, 28, 14), "..xy        ..");
    EXPECT_EQ(console.cursorCol(), 32);

    // Enter on a text that is no item: the old value is shown again and the
    // field waits; the next Space steps from it.
    value = " OFF      ";
    key = "x";
    keys.add(k::Enter);
    console.moveCursor(9, 30);
    EXPECT_THROW(rvx::choiceEdit(ui, " OFF       ON       ", kPrintable, value, key, true),
                 rvx::KeysExhausted);
    EXPECT_EQ(value, " OFF      ");
    EXPECT_EQ(cells(9, 30, 10), " OFF      ");

    // A new edit that goes one key further than the last: Enter is refused because "X" is no item,
    // then Space steps from the restored OFF to ON and ends the edit.
    key = "x";
    keys.add({k::Enter, k::Space});
    console.moveCursor(9, 30);
    EXPECT_EQ(rvx::choiceEdit(ui, " OFF       ON       ", kPrintable, value, key, true), k::Space);
    EXPECT_EQ(value, " ON       ");
    EXPECT_EQ(console.cursorCol(), 30);
}

// ---- pickList -------------------------------------------------------------------

TEST_F(WidgetTest, PickListWithFewerItemsThanRows) {
    // The items must all have the same width, as it sets the frame's: eight characters and two
    // borders give columns 13 to 22.
    const std::vector<std::string> items = {"A.RVX   ", "B.RVX   ", "[..]    "};
    console.setColours(7, 0);
    // On a row that the frame crosses, but to its right, to show that the list leaves the rest of
    // the row alone.
    console.writeAt(8, 40, "keep");
    int selected = 1;
    // selected counts from 1 and is kept between the runs, so each list opens on the item where
    // the last one stopped.
    auto run = [&](const std::vector<std::string>& more) {
        keys.add(more);
        console.moveCursor(5, 13);
        EXPECT_THROW(rvx::pickList(ui, selected, "/home/pilot/*.RVX", items, 5, 3, 1),
                     rvx::KeysExhausted);
    };
    run({});
    // Frame from (5, 13) to (11, 22), the title cut to fit on its top border.
    EXPECT_EQ(console.rowUtf8(5).substr(12), "┌[/home/]┐" + std::string(58, ' '));
    expectColours(5, 14, 8, 3, 1);
    EXPECT_EQ(cells(6, 13, 10),
              "\xB3"
              "A.RVX   \xB3");
    EXPECT_EQ(cells(8, 13, 10), "\xB3[..]    \xB3");
    EXPECT_EQ(cells(9, 13, 10), "\xB3        \xB3");  // blank rows below the items
    EXPECT_EQ(cells(10, 13, 10), "\xB3        \xB3");
    EXPECT_EQ(cells(11, 13, 10), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(cells(8, 40, 4), "keep");
    // The highlight swaps the two colours passed to pickList: 3 on 1 becomes 1 on 3.
    expectColours(6, 14, 8, 1, 3);  // the highlight
    expectColours(7, 14, 8, 3, 1);
    EXPECT_FALSE(console.cursorVisible());

    run({k::Down, k::Down, k::Down});  // Down on the last changes nothing
    EXPECT_EQ(selected, 3);
    expectColours(8, 14, 8, 1, 3);
    expectColours(6, 14, 8, 3, 1);
    EXPECT_EQ(cells(6, 14, 8), "A.RVX   ");  // no scrolling

    // Ctrl+E moves up as Up does: from 3 to 2, then to 1, and the last key has no effect.
    run({k::ctrl('E'), k::Up, k::Up});  // Up on the first changes nothing
    EXPECT_EQ(selected, 1);
    expectColours(6, 14, 8, 1, 3);
    expectColours(8, 14, 8, 3, 1);

    // Ctrl+X moves down as Down does, from 1 to 2. "z" and F3 neither move the highlight nor close
    // the list.
    keys.add({k::ctrl('X'), "z", k::F(3), k::Enter});
    console.moveCursor(5, 13, true);
    EXPECT_EQ(rvx::pickList(ui, selected, "/home/pilot/*.RVX", items, 5, 3, 1), k::Enter);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(console.cursorRow(), 5);
    EXPECT_EQ(console.cursorCol(), 13);
    EXPECT_TRUE(console.cursorVisible());
    keys.add(k::Esc);
    // No moveCursor is needed before this call: the one before put the cursor back to (5, 13),
    // where this frame is drawn as well.
    EXPECT_EQ(rvx::pickList(ui, selected, "", items, 5, 3, 1), k::Esc);
    EXPECT_EQ(console.rowUtf8(5).substr(12, 9), "┌──");  // no title, no brackets
}

TEST_F(WidgetTest, PickListScrollsOneRowAtATimePastTheWindow) {
    std::vector<std::string> items;
    // The zero in front of one-digit numbers keeps each item six characters wide.
    for (int i = 1; i <= 12; ++i)
        items.push_back("ITEM" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    console.setColourDisplay(false);
    int selected = 1;
    // Ten rows show items 1 to 10, so nine of these keys only move the highlight. The tenth, to
    // item 11, moves the window by one, and ITEM02 comes to the top row.
    keys.add(std::vector<std::string>(10, k::Down));
    console.moveCursor(2, 2);
    EXPECT_THROW(rvx::pickList(ui, selected, "T", items, 10, 7, 0), rvx::KeysExhausted);
    EXPECT_EQ(selected, 11);
    EXPECT_EQ(cells(2, 2, 8), "+[T]---+");  // plain glyphs without colour display
    EXPECT_EQ(cells(3, 2, 8), "|ITEM02|");
    EXPECT_EQ(cells(12, 2, 8), "|ITEM11|");
    expectColours(12, 3, 6, 0, 7);
    // The list opens again on item 11 and goes back to 1, so the window has to follow upwards
    // until ITEM01 is in its first row.
    keys.add(std::vector<std::string>(10, k::Up));
    console.moveCursor(2, 2);
    EXPECT_THROW(rvx::pickList(ui, selected, "T", items, 10, 7, 0), rvx::KeysExhausted);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(cells(3, 2, 8), "|ITEM01|");
    expectColours(3, 3, 6, 0, 7);
}

}  // namespace
