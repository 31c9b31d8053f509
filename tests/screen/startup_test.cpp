/*
 * Runs the whole program inside a test harness and checks what the user meets first: the status
 * line, the image that is loaded, what a file named on the command line does, and how the program
 * ends. A typical test adjusts the settings, calls start(), feeds keys with run() and then reads
 * the screen, the run state or the image. run() comes back once its keys are used up, so a later
 * run() goes on from the same screen.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "TempDir.h"

namespace {

using namespace rvx::keys;

// The bottom row adds up to 80 columns: 10 for NONAME.RVX, 51 blanks, 18 for the title and a blank
// in column 80. Path 63 is the COMMON table.
TEST(StartUp, DefaultImageAndStatusLine) {
    test::Harness h;
    ASSERT_TRUE(h.start()) << h.failure;
    h.run();
    EXPECT_EQ(h.row(25), "NONAME.RVX" + std::string(51, ' ') + "KT-4820(FOR VR-30) ");
    EXPECT_EQ(h.text(1, 2, 17), "[ ESC ]..Top Menu");
    EXPECT_EQ(h.program->runState().menuPath, "63");
    EXPECT_EQ(h.program->image().byte(0xE012), 0x11);  // channel 1 at 118.000 MHz
    EXPECT_EQ(h.program->runState().startDirectory, "/home/pilot");
}

TEST(StartUp, Vr40Title) {
    test::Harness h(test::defaultSettings("V40"));
    ASSERT_TRUE(h.start());
    h.run();
    EXPECT_EQ(h.text(25, 62, 18), "KT-4820(FOR VR-40)");
}

// A missing file does not stop the program: start() still succeeds with the default image, and the
// error stands in place of the file name until the next key, here x.
TEST(StartUp, MissingCommandLineFileFallsBackAndShowsTheError) {
    test::TempDir dir;
    auto s = test::defaultSettings();
    s.commandLineFile = dir.file("missing.RVX");
    test::Harness h(s);
    ASSERT_TRUE(h.start());
    h.run();
    EXPECT_EQ(test::rtrim(h.text(25, 1, 60)), "ERROR: File not found: " + dir.file("missing.RVX"));
    EXPECT_EQ(h.program->runState().currentFileName, "NONAME.RVX");
    EXPECT_EQ(h.program->image().byte(0xE012), 0x11);
    h.run({"x"});
    EXPECT_EQ(h.text(25, 1, 11), "NONAME.RVX ");
}

TEST(StartUp, CommandLineFileBecomesTheCurrentFileWithItsCase) {
    test::TempDir dir;
    std::string text = test::readFile(test::dataFile("Air_othr.INI"));
    dir.write("my radio.rvx", text);
    auto s = test::defaultSettings();
    // On disk the name ends in .rvx. The file must be found all the same, and the current file
    // name must take the spelling of the disk, not of the setting.
    s.commandLineFile = dir.file("my radio.RVX");  // the ".RVX" the program gave a bare name
    test::Harness h(s);
    ASSERT_TRUE(h.start());
    h.run();
    EXPECT_EQ(h.program->runState().currentFileName, dir.file("my radio.rvx"));
    EXPECT_EQ(h.program->image().byte(0xE360), 0x12);
}

TEST(StartUp, BadCommandLineFileKeepsItsError) {
    test::TempDir dir;
    auto s = test::defaultSettings();
    // The file exists but its content is wrong, so the error differs from that of a missing file.
    s.commandLineFile = dir.write("bad.RVX", "not a clone file\r\n");
    test::Harness h(s);
    ASSERT_TRUE(h.start());
    h.run();
    EXPECT_EQ(h.text(25, 1, 26), "ERROR: Illegal format file");
}

// A channel list named on the command line goes over the default image as
// File > Load takes it: one undo step, the current file NONAME.RVX still.
TEST(StartUp, CommandLineChannelListIsImportedOverTheDefaultImage) {
    test::TempDir dir;
    auto s = test::defaultSettings();
    // The extension in mixed case must still count as a channel list.
    s.commandLineFile = dir.write("Mine.Csv", "frequency,comment\n121.500,TWR-ONE\n");
    test::Harness h(s);
    ASSERT_TRUE(h.start());
    h.run();
    EXPECT_EQ(test::rtrim(h.text(25, 1, 40)), "Imported 1 channel from Mine.Csv");
    EXPECT_NE(h.screen().find("121.500 │  >  │ TWR-ONE"), std::string::npos) << h.screen();
    EXPECT_EQ(h.program->runState().currentFileName, "NONAME.RVX");
    EXPECT_EQ(h.program->history().undoable(), 1U);
    h.run({"\x1a"});  // Ctrl+Z
    EXPECT_FALSE(h.program->imageModified());
}

// A published frequency list opens the airport picker; Esc leaves the
// default image as it was, on COMMON.
TEST(StartUp, CommandLineAirportListOpensThePicker) {
    auto s = test::defaultSettings();
    s.commandLineFile = test::fixture("airport-frequencies.csv");
    test::Harness h(s);
    ASSERT_TRUE(h.start());
    // The keys run out with the picker still open, so its heading and the typed K can be read from
    // the screen.
    h.run({"K"});
    EXPECT_NE(h.row(2).find("AIRPORTS FROM airport-frequencies.csv"), std::string::npos)
        << h.screen();
    EXPECT_NE(h.row(3).find("Airports: K "), std::string::npos) << h.screen();
    // A second program is started because the first already has K typed into its picker, and Esc
    // has to be the first key here.
    test::Harness left(s);
    ASSERT_TRUE(left.start());
    left.run({Esc});
    EXPECT_EQ(test::rtrim(left.text(25, 1, 50)), "Nothing imported from airport-frequencies.csv")
        << left.screen();
    EXPECT_NE(left.screen().find("[COMMON]"), std::string::npos) << left.screen();
    EXPECT_FALSE(left.program->imageModified());
}

// A list that is not there is said with its name, over the default image.
TEST(StartUp, MissingCommandLineListIsNamed) {
    auto s = test::defaultSettings();
    test::TempDir dir;
    s.commandLineFile = dir.file("list.csv");
    test::Harness h(s);
    ASSERT_TRUE(h.start());
    h.run();
    EXPECT_EQ(test::rtrim(h.text(25, 1, 60)), "ERROR: File not found: " + dir.file("list.csv"));
    EXPECT_EQ(h.program->image().byte(0xE012), 0x11);
}

// Unlike a missing command line file, this leaves nothing to fall back on: start() returns false
// and failure holds the text.
TEST(StartUp, MissingDefaultImageIsAFileError) {
    auto s = test::defaultSettings();
    s.defaultImagePath = "/no/such/place/Air_usa.INI";
    test::Harness h(s);
    EXPECT_FALSE(h.start());
    EXPECT_EQ(h.failure, "FILE ERROR:/no/such/place/Air_usa.INI");
}

TEST(StartUp, CtrlCEndsAndRestoresTheStartDirectory) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    // The directory is moved first, so the change back at the end can be told from never having
    // left.
    h.dirs.cwd = "/somewhere/else";
    h.run({CtrlC});
    EXPECT_TRUE(h.ended);
    EXPECT_EQ(h.status, 0);
    // back() on an empty vector is undefined, so the test stops here if no change was recorded.
    ASSERT_FALSE(h.dirs.changes.empty());
    EXPECT_EQ(h.dirs.changes.back(), "/home/pilot");
    EXPECT_EQ(test::rtrim(h.row(25)), "");
}

// Keys that arrive together (a burst in one read, as over a slow link) are
// all taken, in order; Ctrl+C among them ends the program.
TEST(StartUp, KeysThatArriveTogetherAreAllTaken) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    // Esc opens the top menu, then s and m lead to the MEMORY table, path 61. A key lost from the
    // burst would end on another path.
    h.keys.addTogether({Esc, "s", "m"});
    h.runScript();
    EXPECT_EQ(h.program->runState().menuPath, "61");
    EXPECT_EQ(h.text(4, 2, 12), "╔[MEMORY ch]");
    h.keys.addTogether({Esc, "f", CtrlC});
    h.runScript();
    EXPECT_TRUE(h.ended);
}

}  // namespace

namespace {

TEST(Resize, StatusLineMovesAndTheScreenIsDrawnAgain) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    // The console gets its new size as the Resize key is handed over, so the program finds 100 by
    // 30 when it handles that key.
    h.keys.onKey = [&](const std::string& k) {
        if (k == rvx::keys::Resize) h.console.resize(100, 30);
    };
    h.run({rvx::keys::Esc, rvx::keys::Resize});
    EXPECT_EQ(test::rtrim(h.row(25)), "") << "the old status row is blanked";
    EXPECT_EQ(h.text(30, 1, 11), "NONAME.RVX ");
    // On 100 columns the 18 characters of the title begin at column 82 and end at 99, leaving the
    // last column blank as on 80.
    EXPECT_EQ(h.text(30, 82, 19), "KT-4820(FOR VR-30) ");
    EXPECT_EQ(h.text(1, 3, 8), "TOP MENU") << "what was on the screen stays";
    // The first Esc opened the menu; this one closes it, which takes the path back to 63.
    h.run({rvx::keys::Esc});
    EXPECT_EQ(h.program->runState().menuPath, "63");
    EXPECT_EQ(h.text(30, 1, 11), "NONAME.RVX ");
}

}  // namespace
