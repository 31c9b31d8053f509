// The file box as users type from habit: the first character typed
// replaces the name offered, the list as wide as the terminal with the
// highlighted entry named whole on the status line, and UTF-8 names shown
// as the status line shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FileTree.h"
#include "KeyScript.h"
#include "console/Cp437.h"

namespace {

using namespace rvx::keys;
namespace fs = std::filesystem;
using rvx::keys::ctrl;
using test::cloneFile;
using test::kDate;
using test::Keys;
using test::typed;
using test::operator+;  // NOLINT(misc-unused-using-decls): the check misses operators

class FileBoxTest : public test::FileTree {};

// Keys that end with the scripted keys inside a dialog leave it open; the
// next run() starts that dialog afresh (in the directory the walk reached).

// Every name a box offers is replaced by the first character typed, its
// directory staying: NONAME.RVX and the current file's name on Save, *.RVX
// on Load, the pattern and the picked file the list leaves in the field.
// Until the first key the name part is highlighted.
TEST_F(FileBoxTest, TheFirstCharacterTypedReplacesEveryNameOffered) {
    h.run({Esc, "F", "S"});
    EXPECT_EQ(h.text(3, 12, 16), "FILE: NONAME.RVX");
    EXPECT_TRUE(h.console.cursorVisible());
    EXPECT_EQ(h.console.cursorRow(), 3);
    EXPECT_EQ(h.console.cursorCol(), 28);
    EXPECT_EQ(h.console.cursorFirstLine(), 6);  // insert mode: the lower half block
    EXPECT_EQ(highlighted(3, 18, 36), std::string(10, 'x') + std::string(26, '.'));
    h.run({"a"});
    EXPECT_EQ(field(), "a");
    EXPECT_EQ(h.console.cursorCol(), 19);
    EXPECT_EQ(highlighted(3, 18, 36), std::string(36, '.'));
    h.run({"a", Enter});
    EXPECT_EQ(fileName(), "a.RVX");
    EXPECT_EQ(test::readFile(root + "/a.RVX").substr(0, 10), "15410001\r\n");

    // The current file's name, whole or after its directory.
    h.run(Keys{Esc, "F", "S"} + typed("plan") + Keys{Enter});
    EXPECT_EQ(fileName(), "plan.RVX");
    h.run(Keys{Esc, "F", "S", ctrl('U')} + typed("sub/tower") + Keys{Enter});
    ASSERT_EQ(fileName(), "sub/tower.RVX");
    h.run({Esc, "F", "S"});
    EXPECT_EQ(highlighted(3, 18, 14), "....xxxxxxxxx.");
    h.run(typed("copy") + Keys{Enter});
    EXPECT_EQ(fileName(), "sub/copy.RVX");
    EXPECT_TRUE(fs::exists(root + "/sub/copy.RVX"));

    // Load's *.RVX, and after Esc in the list the pattern in the directory
    // reached.
    h.run(Keys{Esc, "F", "L"} + typed("alpha") + Keys{Enter});
    EXPECT_EQ(fileName(), "alpha.rvx");
    EXPECT_EQ(firstByte(), 0xA1u);
    h.run(Keys{Esc, "F", "L", Enter, Esc} + typed("BRAVO") + Keys{Enter});
    EXPECT_EQ(fileName(), root + "/BRAVO.RVX");
    EXPECT_EQ(firstByte(), 0xB2u);

    // A file picked in the list (sub/ typed over *.RVX lists sub): its
    // directory stays.
    h.run(Keys{Esc, "F", "L"} + typed("sub/") + Keys{Enter, Enter} + typed("inner") + Keys{Enter});
    EXPECT_EQ(fileName(), root + "/sub/inner.RVX");
    EXPECT_EQ(firstByte(), 0xC3u);
}

// Keys that edit keep the name offered and edit it; a key the editor does
// not take, and F1, leave the offer standing.
TEST_F(FileBoxTest, EditingKeysKeepTheNameOffered) {
    const struct {
        const char* what;
        Keys keys;
        std::string field;
    } cases[] = {
        {"Home", {Home, "x"}, "xNONAME.RVX"},
        {"End", {End, "x"}, "NONAME.RVXx"},
        {"Left", {Left, "x"}, "NONAME.RVxX"},
        {"Right (past the end, as always)", {Right, "x"}, "NONAME.RVX x"},
        {"Backspace", {Backspace, "x"}, "NONAME.RVx"},
        {"Del", {Del, "x"}, "NONAME.RVXx"},
        {"Ctrl+A", {ctrl('A'), "x"}, "xNONAME.RVX"},
        {"Ctrl+E", {ctrl('E'), "x"}, "NONAME.RVXx"},
        {"Ctrl+K", {ctrl('K'), "x"}, "NONAME.RVXx"},
        {"F1 and the key that closes its help", {F(1), Space, "x"}, "x"},
        {"Up and Tab", {Up, Tab, "x"}, "x"},
        {"Ins (overwrite from then on)", {Ins, "x"}, "NONAME.RVXx"},
    };
    // After F1's help the name is offered as before.
    h.run({Esc, "F", "S", F(1), Space});
    EXPECT_EQ(field(), "NONAME.RVX");
    EXPECT_EQ(highlighted(3, 18, 36), std::string(10, 'x') + std::string(26, '.'));
    h.run({Esc});
    for (const auto& c : cases) {
        h.run(Keys{Esc, "F", "S"} + c.keys);
        EXPECT_EQ(field(), c.field) << c.what;
        EXPECT_EQ(highlighted(3, 18, 36), std::string(36, '.')) << c.what;
        h.run({Esc});
    }
}

// A long name: the list shows as much of it as the terminal's width gives
// the name column (at 80 columns the 13 characters it always had), and the
// status line the highlighted entry's whole name (on the rows above when it
// is longer than the room beside the title).
TEST_F(FileBoxTest, TheListUsesTheWidthAndTheStatusLineNamesTheHighlightedEntryWhole) {
    const std::string name = "airport-frequencies-of-the-bay-area.RVX";  // 39 characters
    // 61 characters: one more than the room beside the title.
    const std::string longer =
        "plan-for-the-club-fly-in-at-half-moon-bay-" + std::string(15, 'x') + ".RVX";
    ASSERT_EQ(longer.size(), 61u);
    make(name, cloneFile("D4"));
    make(longer, cloneFile("D4"));
    stamp(root + "/" + name);
    h.run({Esc, "F", "L", Enter});
    EXPECT_EQ(listRows()[0], "airport-freq~" + kDate);
    EXPECT_EQ(status(), name);
    h.run({Enter, Down, Down, Down, Down});
    EXPECT_EQ(test::rtrim(h.text(10, 14, 13)), "plan-for-the~");
    EXPECT_EQ(status(), "NONAME.RVX");
    EXPECT_EQ(test::rtrim(h.row(24)), " " + longer);
    h.run({Enter, Down, Down, Down, Down, Down});  // ".." says where it leads
    EXPECT_EQ(status(), fs::path(root).parent_path().string() + "/");
    EXPECT_EQ(test::rtrim(h.row(24)), "");
    h.run({Esc, Esc});

    test::Harness wide(test::defaultSettings(), 120, 30);
    wide.dirs.machine = true;
    ASSERT_TRUE(wide.start()) << wide.failure;
    wide.run({Esc, "F", "L", Enter});
    // The boxes 40 columns wider, the name column too.
    EXPECT_EQ(wide.text(2, 96, 1), "┐");
    EXPECT_EQ(wide.text(18, 96, 1), "┘");
    EXPECT_EQ(test::rtrim(wide.text(6, 14, 53)), name);
    EXPECT_EQ(wide.text(6, 67, 17), kDate);
    EXPECT_EQ(wide.text(5, 13, 1), "┌");
    EXPECT_EQ(wide.text(5, 84, 1), "┐");
    EXPECT_EQ(test::rtrim(wide.text(30, 1, 80)), name);
}

// File names in UTF-8 show in the list, in the field and in the list's
// title as the status line shows them, and are used as they are.
TEST_F(FileBoxTest, Utf8NamesShowAsTheStatusLineShowsThem) {
    fs::create_directories(root + "/Zürich");
    make("Zürich/Zürich-Süd.RVX", cloneFile("E7"));
    stamp(root + "/Zürich/Zürich-Süd.RVX");
    stamp(root + "/Zürich");
    const Keys down7(7, Down);
    h.run(Keys{Esc, "F", "L", Enter} + down7);
    EXPECT_EQ(listRows()[7], "Zürich         <DIR>  13:04:05");
    EXPECT_EQ(status(), "Zürich/");
    h.run(Keys{Enter} + down7 + Keys{Enter});
    EXPECT_EQ(listRows()[0], "Zürich-Süd.R~" + kDate);
    EXPECT_NE(h.row(5).find("/Zürich/*.RVX]"), std::string::npos) << h.row(5);
    EXPECT_EQ(status(), "Zürich-Süd.RVX");
    h.run({Enter, Enter});
    const std::string picked = root + "/Zürich/Zürich-Süd.RVX";
    EXPECT_NE(h.row(3).find("/Zürich/Zürich-Süd.RVX"), std::string::npos) << h.row(3);
    EXPECT_EQ(h.console.cursorCol(), 18 + std::min<int>(36, rvx::cp437::fromUtf8(picked).size()));
    h.run({Enter, Enter, Enter});
    EXPECT_EQ(fileName(), picked);
    EXPECT_EQ(firstByte(), 0xE7u);
}

}  // namespace
