// The file dialog, Load and Save on a directory tree made for each test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "FileTree.h"
#include "KeyScript.h"
#include "os/Paths.h"

namespace {

using namespace rvx::keys;
namespace fs = std::filesystem;
using test::cloneFile;
using test::kDate;

class FilesTest : public test::FileTree {};

using rvx::keys::ctrl;
using test::Keys;
using test::typed;
using test::operator+;  // NOLINT(misc-unused-using-decls): the check misses operators

// Keys that end with the scripted keys inside a dialog leave it open; the
// next run() starts that dialog afresh (in the directory the walk reached).
// So every run below is one whole interaction from the dialog's start.

TEST_F(FilesTest, LoadListsTheCloneFilesThenParentDirectoriesAndDrives) {
    h.run({Esc, "F", "L"});
    EXPECT_EQ(h.text(3, 12, 11), "FILE: *.RVX");
    h.run({Enter});
    const std::vector<std::string> expected = {"alpha   .rvx " + kDate,
                                               "bad     .RVX " + kDate,
                                               "BRAVO   .RVX " + kDate,
                                               "..             <DIR>",
                                               "locked         <DIR>  13:04:05",
                                               "my      .dir   <DIR>  13:04:05",
                                               "sub            <DIR>  13:04:05",
                                               "[-/-]",
                                               "[-~-]",
                                               ""};
    EXPECT_EQ(listRows(), expected);
    // The list frame, the name box over it, the pick list's box and title.
    EXPECT_EQ(h.text(2, 10, 1), "┌");
    EXPECT_EQ(h.text(18, 56, 1), "┘");
    EXPECT_EQ(h.text(4, 10, 1), "└");
    EXPECT_EQ(h.text(5, 13, 2), "┌[");
    EXPECT_EQ(h.text(16, 13, 1), "└");
    const std::string title = rvx::makePath(root, "*.RVX");
    const std::string shownTitle =
        title.size() > 28 ? "..." + title.substr(title.size() - 25) : title;
    EXPECT_EQ(h.text(5, 15, shownTitle.size() + 1), shownTitle + "]");
    // The first row is highlighted.
    EXPECT_EQ(h.cell(6, 14).bg, 7);
    EXPECT_EQ(h.cell(7, 14).bg, 0);
}

TEST_F(FilesTest, LoadFromASubdirectoryThroughTheList) {
    const std::vector<std::string> intoSub = {Esc,  "F",  "L",  Enter, Down, Down,
                                              Down, Down, Down, Down,  Enter};
    h.run(intoSub);
    EXPECT_EQ(listRows()[0], "inner   .RVX " + kDate);
    EXPECT_EQ(listRows()[1], "..             <DIR>");
    EXPECT_EQ(listRows()[2], "[-/-]");
    // Picking inner.RVX puts its full path in the field (cwd is now sub).
    h.run({Enter, Enter});
    const std::string picked = root + "/sub/inner.RVX";
    EXPECT_NE(rvx::cp437::toUtf8(h.console.rowText(3)).find("sub/inner.RVX"), std::string::npos);
    h.run({Enter, Enter, Enter});
    EXPECT_EQ(fileName(), picked);
    EXPECT_EQ(firstByte(), 0xC3u);
    EXPECT_EQ(h.program->runState().menuPath, "63");
    EXPECT_EQ(status().substr(0, 20), picked.substr(0, 20));
    // The directory stays where the user ended.
    EXPECT_EQ(cwd(), root + "/sub");
}

TEST_F(FilesTest, AfterLoadWalkedElsewhereTheStatusLineShowsWhereNamesGo) {
    // Into sub through the list, then back out without loading anything.
    h.run({Esc, "F", "L", Enter, Down, Down, Down, Down, Down, Down, Enter, Esc, Esc});
    ASSERT_EQ(cwd(), root + "/sub");
    EXPECT_EQ(status(), "sub/NONAME.RVX");
    h.run({Esc, "F", "S"});
    h.run(typed("tower3") + Keys{Enter});
    EXPECT_EQ(fileName(), "tower3.RVX");
    EXPECT_TRUE(fs::exists(root + "/sub/tower3.RVX"));
    EXPECT_EQ(status(), "Saved sub/tower3.RVX");
    h.run({Esc, Esc});
    EXPECT_EQ(status(), "sub/tower3.RVX");
    // Back in the start directory: the name alone.
    fs::current_path(root);
    h.run({Esc, Esc});
    EXPECT_EQ(status(), "tower3.RVX");
}

TEST_F(FilesTest, WalkingUpToTheRootAndToTheDrives) {
    const std::string parent = fs::path(root).parent_path().string();
    // ".." goes up; ESC then goes back to the name field with the pattern in
    // the directory reached.
    h.run({Esc, "F", "L", Enter, Down, Down, Down, Enter, Esc});
    EXPECT_EQ(cwd(), parent);
    EXPECT_EQ(field(), rvx::makePath(parent, "*.RVX").substr(0, 36));
    h.run({Enter});
    EXPECT_EQ(h.cell(6, 14).bg, 7);  // a new listing starts on its first row
    h.run({Esc});
    EXPECT_EQ(h.program->runState().menuPath, "63");
    EXPECT_EQ(cwd(), parent);

    fs::current_path(root);
    h.run({Esc, "F", "L", Enter, Down, Down, Down, Down, Down, Down, Down, Enter});  // [-/-]
    EXPECT_EQ(cwd(), "/");
    for (const std::string& row : listRows()) EXPECT_NE(row.substr(0, 2), "..");
    h.run({Esc});

    fs::current_path(root);
    h.run({Esc, "F", "L", Enter, Down, Down, Down, Down, Down, Down, Down, Down, Enter});  // [-~-]
    EXPECT_EQ(cwd(), root + "/sub");
    EXPECT_EQ(listRows()[0], "inner   .RVX " + kDate);
}

TEST_F(FilesTest, ADirectoryThatCannotBeEnteredShowsItsErrorAndTheListAgain) {
    h.run({Esc, "F", "L", Enter, Down, Down, Down, Down, Enter});
    EXPECT_EQ(status(), "ERROR: Path/File access error");
    EXPECT_EQ(listRows()[0], "alpha   .rvx " + kDate);
    EXPECT_EQ(h.cell(6, 14).bg, 7);
    EXPECT_EQ(cwd(), root);
    // The next key takes the message away: the status line names the
    // highlighted entry again.
    h.run({Enter, Down});
    EXPECT_EQ(status(), "bad.RVX");
    h.run({Esc});
    EXPECT_EQ(h.program->runState().menuPath, "63");
    EXPECT_EQ(fileName(), "NONAME.RVX");
}

TEST_F(FilesTest, ALoadThatFailsKeepsTheImageAndTheName) {
    const unsigned before = firstByte();
    h.run({Esc, "F", "L", Enter, Down, Enter, Enter});  // bad.RVX: a wrong identity
    // The error names the file, as the list gave it.
    EXPECT_EQ(status(), "ERROR: Illegal format file: " + root + "/bad.RVX");
    EXPECT_EQ(fileName(), "NONAME.RVX");
    // A file that breaks off after two good blocks: the old image comes back.
    make("half.RVX", cloneFile("D4").substr(0, 10 + 2 * 40) + "E0201000\r\n");
    const Keys clear = {Home, Del, Del, Del, Del, Del};
    h.run(Keys{Esc, "F", "L"} + clear + typed("half") + Keys{Enter});
    EXPECT_EQ(status(), "ERROR: Illegal format file: half.RVX");
    EXPECT_EQ(firstByte(), before);
    EXPECT_EQ(fileName(), "NONAME.RVX");
    // A name without a point gets ".RVX"; "radio" finds radio.rvx.
    make("radio.rvx", cloneFile("E5"));
    h.run(Keys{Esc, "F", "L"} + clear + typed("radio") + Keys{Enter});
    EXPECT_EQ(fileName(), "radio.rvx");
    EXPECT_EQ(firstByte(), 0xE5u);
}

TEST_F(FilesTest, AnImportWithWarningsShowsTheTableAndTheStatusLineUnderItsBox) {
    make("warn.csv", "channel,frequency,extra\r\n2,121.500,x\r\n");
    const Keys clear = {Home, Del, Del, Del, Del, Del};
    h.run(Keys{Esc, "F", "L"} + clear + typed("warn.csv") + Keys{Enter});
    EXPECT_NE(h.screen().find("IMPORTED: 1 channel (1 warning)"), std::string::npos) << h.screen();
    EXPECT_EQ(status(), "Imported 1 channel from warn.csv");
    EXPECT_EQ(h.text(1, 2, 17), "[ ESC ]..Top Menu");
    EXPECT_EQ(h.program->runState().menuPath, "61");
}

// A list that gives its channels what they hold imports nothing, and says
// so: no step to undo, no change to save.
TEST_F(FilesTest, AnImportThatChangesNothingSaysSo) {
    make("same.csv", "channel,frequency\r\n1,118.000\r\n");
    const Keys clear = {Home, Del, Del, Del, Del, Del};
    h.run(Keys{Esc, "F", "L"} + clear + typed("same.csv") + Keys{Enter});
    EXPECT_EQ(status(), "Nothing imported from same.csv");
    h.run({"x"});
    EXPECT_EQ(status(), "NONAME.RVX");
}

// What an import stored other than the list gave is a warning in its box;
// an error quotes a value short, and the box shows it whatever its size.
TEST_F(FilesTest, AnImportSaysWhatItStoredOtherThanGivenAndEachErrorInFull) {
    make("reshaped.csv", "frequency,comment\r\n121.500,GUARD\r\n");
    const Keys clear = {Home, Del, Del, Del, Del, Del};
    h.run(Keys{Esc, "F", "L"} + clear + typed("reshaped.csv") + Keys{Enter});
    EXPECT_NE(h.screen().find("IMPORTED: 1 channel (1 warning)"), std::string::npos) << h.screen();
    EXPECT_NE(h.screen().find("line 2, comment GUARD: stored as GUA RD"), std::string::npos)
        << h.screen();
    EXPECT_EQ(status(), "Imported 1 channel from reshaped.csv");
    h.run({Enter});

    make("huge.csv", "channel,comment\r\n2,\"" + std::string(900 * 1024, 'X') + "\"\r\n");
    const unsigned before = firstByte();
    h.run(Keys{Esc, "F", "L"} + clear + typed("huge.csv") + Keys{Enter});
    const std::string screen = h.screen();
    EXPECT_NE(screen.find("NOT IMPORTED: 1 error"), std::string::npos) << screen;
    EXPECT_NE(screen.find("line 2, comment " + std::string(40, 'X') + "...: longer"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("more"), std::string::npos) << screen;
    EXPECT_EQ(firstByte(), before);
}

// What a list says in UTF-8 shows in the box, and on the status line, as the
// status line shows a file name.
TEST_F(FilesTest, AnImportsErrorsQuoteUtf8AsTheStatusLineShowsIt) {
    make("zurich.csv", "channel,frequency\r\n2,Zürich\r\n");
    h.run(Keys{Esc, "F", "L"} + typed("zurich.csv") + Keys{Enter});
    EXPECT_NE(h.screen().find("frequency Zürich: "), std::string::npos) << h.screen();
    EXPECT_EQ(status().rfind("ERROR: line 2, frequency Zürich: ", 0), 0u) << status();
}

TEST_F(FilesTest, AnEmptyNameListsEveryFile) {
    h.run({Esc, "F", "L", Backspace, Backspace, Backspace, Backspace, Backspace, Enter});
    EXPECT_EQ(h.text(5, 13, 2), "┌[");
    const auto rows = listRows();
    EXPECT_EQ(rows[3], "notes   .txt " + kDate);
    EXPECT_EQ(rows[4], "..             <DIR>");
    const std::string title = rvx::makePath(root, "*.*");
    EXPECT_NE(rvx::cp437::toUtf8(h.console.rowText(5)).find(title.substr(title.size() - 10) + "]"),
              std::string::npos);
}

// A name that arrives in one read (typed over a slow link) goes in whole.
TEST_F(FilesTest, ANameArrivingInOneBurstIsTakenWhole) {
    const std::string name = "approach-and-tower-frequencies-2024a.RVX";  // 40 characters
    ASSERT_EQ(name.size(), 40u);
    h.run({Esc, "F", "S"});
    h.keys.addTogether(typed(name) + Keys{Enter});
    h.runScript();
    EXPECT_EQ(fileName(), name);
    EXPECT_TRUE(fs::exists(root + "/" + name));
}

// The keys of a shell's line editor keep the offered name and change it,
// and F1 names them.
TEST_F(FilesTest, TheNameBoxTakesTheShellsLineEditingKeysAndF1NamesThem) {
    using rvx::keys::ctrl;
    h.run({Esc, "F", "S", "a", Enter});
    ASSERT_EQ(fileName(), "a.RVX");
    // The screen as each key is read.
    std::map<std::string, std::string> seen;
    h.keys.onKey = [&](const std::string& k) { seen[k] = h.screen(); };
    h.run(Keys{Esc, "F", "S", ctrl('U'), "!"} + typed("chan.RVX") +
          Keys{ctrl('A'), "x", ctrl('E'), "y", Enter});
    EXPECT_NE(seen["!"].find("FILE:" + std::string(37, ' ')), std::string::npos);
    EXPECT_EQ(fileName(), "x!chan.RVXy");

    h.run({Esc, "F", "S", Left, Left, ctrl('K'), "?", ctrl('W'), "b", Enter});
    EXPECT_NE(seen["?"].find("FILE: x!chan.RV "), std::string::npos);
    EXPECT_EQ(fileName(), "b.RVX");

    h.run({Esc, "F", "S", Left, F(1), Space, "2", Enter});
    for (const char* line : {"Ctrl+A / Ctrl+E  to the start / to the end",
                             "Ctrl+U / Ctrl+K  clear to the start / to the end",
                             "Ctrl+W           remove the word before the cursor"})
        EXPECT_NE(seen[Space].find(line), std::string::npos) << line;
    // The help goes with its key; the box is back with the cursor where it was.
    EXPECT_EQ(seen["2"], seen[F(1)]);
    EXPECT_EQ(fileName(), "b.RV2X");
}

TEST_F(FilesTest, EnterOnTheDefaultNameSavesIt) {
    h.run({Esc, "F", "S", Enter});
    EXPECT_EQ(fileName(), "NONAME.RVX");
    EXPECT_TRUE(fs::exists(root + "/NONAME.RVX"));
    // ESC cancels: nothing changes and nothing is shown.
    h.run({Esc, "F", "S", Esc});
    EXPECT_EQ(h.program->runState().menuPath, "63");
    EXPECT_EQ(status().substr(0, 10), "NONAME.RVX");
}

TEST_F(FilesTest, APointInTheDirectoryPartKeepsTheNameAsTyped) {
    h.run(Keys{Esc, "F", "S"} + typed("my.dir/data") + Keys{Enter});
    EXPECT_EQ(fileName(), "my.dir/data");
    EXPECT_TRUE(fs::is_regular_file(root + "/my.dir/data"));
    // Without a point anywhere ".RVX" is added.
    h.run(Keys{Esc, "F", "S", Home} + Keys(11, Del) + typed("sub/copy") + Keys{Enter});
    EXPECT_EQ(fileName(), "sub/copy.RVX");
    EXPECT_TRUE(fs::exists(root + "/sub/copy.RVX"));
}

TEST_F(FilesTest, ASaveThatFailsKeepsTheNameAndTheOldFile) {
    h.run({Esc, "F", "S", "x", Enter});
    ASSERT_EQ(fileName(), "x.RVX");
    const std::string old = test::readFile(root + "/x.RVX");
    const auto image = h.program->image().bytes();
    h.files.failWrite = 61;
    h.files.failWriteAfter = 100;
    h.run({Esc, "F", "S", Home, "y", Enter});
    EXPECT_EQ(status(), "ERROR: Disk full: yx.RVX");
    EXPECT_EQ(fileName(), "x.RVX");
    EXPECT_FALSE(fs::exists(root + "/yx.RVX"));
    h.files.failWrite = 0;
    h.files.failOpenWrite = 75;
    h.run({Esc, "F", "S", Enter});
    EXPECT_EQ(status(), "ERROR: Path/File access error: x.RVX");
    EXPECT_EQ(test::readFile(root + "/x.RVX"), old);
    EXPECT_EQ(h.program->image().bytes(), image);
}

TEST_F(FilesTest, MoreThanAHundredEntriesListTheFirstHundredAndSaySo) {
    fs::create_directories(root + "/big");
    for (int i = 0; i < 105; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, i % 2 ? "f%03d.rvx" : "F%03d.RVX", i);
        std::ofstream(root + "/big/" + name) << "x";
    }
    h.run(Keys{Esc, "F", "L", Home} + typed("big/") + Keys{Enter});
    EXPECT_EQ(status(), "F000.RVX (100 of 108 entries listed)");
    EXPECT_EQ(listRows()[0].substr(0, 12), "F000    .RVX");
    EXPECT_EQ(listRows()[1].substr(0, 12), "f001    .rvx");
    // The walk ended in big, where the dialog now starts.
    h.run(Keys{Enter} + Keys(105, Down));
    // The hundredth and last row is f099; "..", and the drives, are left out.
    EXPECT_EQ(test::rtrim(h.text(15, 14, 12)), "f099    .rvx");
    EXPECT_EQ(h.cell(15, 14).bg, 7);
}

TEST_F(FilesTest, QuitAndCtrlCPutTheStartDirectoryBack) {
    for (const std::string& end : {std::string("Q"), CtrlC}) {
        fs::current_path(root);
        test::Harness q;
        q.dirs.machine = true;
        ASSERT_TRUE(q.start()) << q.failure;
        q.run({Esc, "F", "L", Enter, Down, Down, Down, Down, Down, Down, Enter, Esc, Esc});
        ASSERT_EQ(cwd(), root + "/sub");
        q.run(end == "Q" ? Keys{Esc, "F", "Q"} : Keys{CtrlC});
        EXPECT_TRUE(q.ended);
        EXPECT_EQ(cwd(), root);
    }
}

TEST_F(FilesTest, APathLongerThanTheVisibleFieldIsPickedWhole) {
    // Longer than 80 characters too: the name field holds it all.
    const std::string deep = root + "/" + std::string(60, 'd');
    fs::create_directories(deep);
    std::ofstream(deep + "/deep.RVX", std::ios::binary) << cloneFile("F6");
    fs::current_path(deep);
    h.run({Esc, "F", "L", Enter, Enter, Enter});
    EXPECT_GT(fileName().size(), 80u);
    EXPECT_EQ(fileName(), fs::canonical(deep).string() + "/deep.RVX");
    EXPECT_EQ(firstByte(), 0xF6u);
    EXPECT_EQ(cwd(), deep);
}

}  // namespace

namespace {

TEST_F(FilesTest, EachFileOutcomeSaysWhatHappenedUntilTheNextKey) {
    const Keys clear = {Home, Del, Del, Del, Del, Del};
    const std::string longName(60, 'n');
    struct Case {
        const char* what;
        Keys keys;
        std::string status;    // the status line, trailing blanks removed
        std::string rowAbove;  // the detail that did not fit (empty: none)
    };
    const std::vector<Case> cases = {
        {"a file that is not there", Keys{Esc, "F", "L"} + clear + typed("nosuch") + Keys{Enter},
         "ERROR: File not found: nosuch.RVX", ""},
        {"a save", Keys{Esc, "F", "S"} + typed("tower") + Keys{Enter}, "Saved tower.RVX", ""},
        {"a name too long to go beside the title",
         Keys{Esc, "F", "L"} + clear + typed(longName) + Keys{Enter}, "ERROR: File not found",
         " " + longName + ".RVX"},
    };
    for (const Case& c : cases) {
        const std::string above = h.row(24);
        h.run(c.keys);
        EXPECT_EQ(test::rtrim(h.text(25, 1, 61)), c.status) << c.what;
        if (!c.rowAbove.empty()) {
            EXPECT_EQ(test::rtrim(h.row(24)), c.rowAbove) << c.what;
        }
        h.run({Right});
        EXPECT_EQ(test::rtrim(h.text(25, 1, 61)), fileName()) << c.what;
        EXPECT_EQ(h.row(24), above) << c.what;
    }
    EXPECT_TRUE(fs::exists(root + "/tower.RVX"));
}

// A notice never runs under the title: a saved long name is cut from the
// left to fit beside it, and a notice too long for the room goes whole on
// the row above until the next key.
TEST_F(FilesTest, ALongNoticeFitsBesideTheTitleOrGoesOnTheRowAbove) {
    const std::string name = "club-field-day-tower";  // 24 characters with .RVX
    // The first 10 blocks of an image whose channels need no repair.
    make(name + ".RVX", test::readFile(test::dataFile("Air_usa.INI")).substr(0, 10 + 10 * 40));
    const std::string above = h.row(24);
    h.run(Keys{Esc, "F", "L", Home, Del, Del, Del, Del, Del} + typed(name) + Keys{Enter});
    EXPECT_EQ(test::rtrim(h.row(24)),
              " " + name + ".RVX: 10 of 55 blocks; the rest kept from before");
    EXPECT_EQ(status(), name + ".RVX [modified]");
    h.run({Right});
    EXPECT_EQ(h.row(24), above);

    const std::string longer(70, 'x');
    h.run(Keys{Esc, "F", "S", Home, Del, Del, Del, Del, Del, Del, Del, Del, Del, Del,
               Del, Del, Del, Del,  Del, Del, Del, Del, Del, Del, Del, Del, Del, Del} +
          typed(longer) + Keys{Enter});
    const std::string shown = test::rtrim(h.text(25, 1, 61));
    EXPECT_EQ(shown.rfind("Saved ...", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 10), "xxxxxx.RVX") << shown;
    EXPECT_LE(shown.size(), 60u);
    EXPECT_TRUE(fs::exists(root + "/" + longer + ".RVX"));
}

}  // namespace
