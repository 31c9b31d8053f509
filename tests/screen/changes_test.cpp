// Channel keys, undo and the unsaved-changes guard on the screen: which rows
// each key draws again, " [modified]" on the status line, and the guard box
// before Quit, Ctrl+C, Load and PC <- TR.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Harness.h"
#include "TempDir.h"
#include "console/Keys.h"
#include "text/Text.h"

namespace {

using namespace rvx::keys;

// Screen row 8 shows channel 1 of MEMORY.
constexpr int kChannel1Row = 8;

struct Changes : ::testing::Test {
    Changes() : h(test::defaultSettings("V40")) {}
    // The saves go into a directory of the test's own.
    void SetUp() override {
        start = std::filesystem::current_path();
        std::filesystem::current_path(tmp.path());
        startOnMemory();
    }
    // The program started and on MEMORY.
    void startOnMemory() {
        ASSERT_TRUE(h.start());
        h.run({Esc, "s", "m"});
        ASSERT_EQ(h.program->runState().menuPath, "61");
    }
    // The rows drawn again by the last key of keys.
    std::vector<int> dirtyRowsAfter(const std::vector<std::string>& keys) {
        const std::string last = keys.back();
        h.keys.onKey = [&, last](const std::string& k) {
            if (k == last) h.console.markClean();
        };
        h.run(keys);
        h.keys.onKey = nullptr;
        std::vector<int> rows;
        for (int r = kChannel1Row; r < h.console.height(); ++r)
            if (h.console.rowDirty(r)) rows.push_back(r);
        return rows;
    }
    // The screen as it stood when key number at (from 0) of keys was read.
    std::string screenAtKey(const std::vector<std::string>& keys, std::size_t at) {
        std::size_t n = 0;
        std::string seen;
        h.keys.onKey = [&](const std::string&) {
            if (n++ == at) seen = h.screen();
        };
        h.run(keys);
        h.keys.onKey = nullptr;
        return seen;
    }
    std::string status() { return test::rtrim(h.row(h.console.height())); }
    void TearDown() override { std::filesystem::current_path(start); }
    test::TempDir tmp;
    std::filesystem::path start;
    test::Harness h;
};

TEST_F(Changes, EachKeyDrawsTheRowsItChanged) {
    h.run({Down, "1", "2", "1", ".", "5", Enter});  // channel 2: 121.500
    ASSERT_NE(h.row(9).find("121.500"), std::string::npos);
    struct Case {
        std::vector<std::string> keys;
        std::vector<int> rows;
    };
    // clang-format off
    const Case cases[] = {
        {{F(8)}, {9, 10}},                  // channels 2 and 3 swap
        {{F(7)}, {9, 10}},                  // and back
        {{F(5), Down, F(6)}, {10}},         // the copy lands on channel 3 only
        {{ctrl('Z')}, {10}},                // undone
        {{Up, Del}, {9}},                   // channel 3 (unused) moves up; those below stay alike
        {{ctrl('Z')}, {9}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(rvx::keys::keyName(c.keys.back()));
        EXPECT_EQ(dirtyRowsAfter(c.keys), c.rows);
    }
    EXPECT_NE(h.row(9).find("121.500"), std::string::npos);
    // Ins moves every channel below; those that differ from their
    // neighbour above (the unused ones below are alike) show again.
    EXPECT_EQ(dirtyRowsAfter({Ins}), (std::vector<int>{9, 10}));
    EXPECT_NE(h.row(10).find("121.500"), std::string::npos);
    EXPECT_NE(h.row(9).find("INHIBIT"), std::string::npos);
}

// The comments of channels 1 to 4 as the table shows them.
std::string commentsShown(test::Harness& h) {
    std::string out;
    for (int row = kChannel1Row; row < kChannel1Row + 4; ++row) {
        const std::string r = h.row(row);
        const std::string bar = "│";
        const auto second = r.find(bar, r.find(bar) + bar.size());  // before COMMENT
        out += r.substr(second + bar.size() + 1, 7) + "|";
    }
    return out;
}

// Channel 1 at 118.000 without a comment, then three channels of two
// airports: 2 SFO-TWR 121.500, 3 OAK-TWR 119.000, 4 SFO-GND 120.000. The
// cursor ends on the comment of channel 4.
void typeTwoAirports(test::Harness& h) {
    h.run({Down, "1", "2", "1", ".", "5", Enter, Right, Right});
    h.run({"S", "F", "O", "-", "T", "W", "R", Enter, Down, Left, Left});
    h.run({"1", "1", "9", Enter, Right, Right, "O", "A", "K", "-", "T", "W", "R", Enter});
    h.run({Down, Left, Left, "1", "2", "0", Enter, Right, Right});
    h.run({"S", "F", "O", "-", "G", "N", "D", Enter});
}

TEST_F(Changes, F9SortsByFrequencyF9AgainAtOnceByCommentEachAnUndoStep) {
    typeTwoAirports(h);
    const std::string typed = "[BLANK]|SFO-TWR|OAK-TWR|SFO-GND|";
    ASSERT_EQ(commentsShown(h), typed) << h.screen();
    const std::string byFrequency = "[BLANK]|OAK-TWR|SFO-GND|SFO-TWR|";
    // By comment instead of by frequency: the airports in the order typed
    // (SFO first), as a route puts them.
    const std::string byComment = "SFO-TWR|SFO-GND|OAK-TWR|[BLANK]|";
    // By comment after a key between: in the order of the frequency sort.
    const std::string byCommentOfFrequency = "OAK-TWR|SFO-GND|SFO-TWR|[BLANK]|";

    const std::string sortedByFrequency = "Sorted by frequency; F9 again sorts by comment";
    const std::string sortedByComment = "Sorted by comment; F9 again sorts by frequency";

    // The table and the status line after each key (as the next one is read).
    std::vector<std::string> tables, statuses;
    h.keys.onKey = [&](const std::string&) {
        tables.push_back(commentsShown(h));
        statuses.push_back(status());
    };
    h.run({F(9), F(9), F(9), Down, F(9), F(9), ctrl('Z'), ctrl('Y'), Up});
    h.keys.onKey = nullptr;
    ASSERT_EQ(tables.size(), 9u);
    EXPECT_EQ(tables[0], typed);
    struct After {
        const char* keys;
        const std::string& table;
        const std::string& message;
    };
    const std::string none;
    const After after[] = {
        {"F9", byFrequency, sortedByFrequency},
        {"F9 F9", byComment, sortedByComment},
        {"F9 F9 F9", byFrequency, sortedByFrequency},
        {"... Down F9: a key between, by frequency", byFrequency, sortedByFrequency},
        {"... Down F9 F9", byCommentOfFrequency, sortedByComment},
        {"Ctrl+Z: back to the frequency sort", byFrequency, none},
        {"Ctrl+Y", byCommentOfFrequency, none},
    };
    const std::size_t at[] = {1, 2, 3, 5, 6, 7, 8};
    for (std::size_t i = 0; i < std::size(after); ++i) {
        SCOPED_TRACE(after[i].keys);
        EXPECT_EQ(tables[at[i]], after[i].table);
        if (!after[i].message.empty()) {
            EXPECT_NE(statuses[at[i]].find(after[i].message), std::string::npos) << statuses[at[i]];
        }
    }
}

// The cursor goes with its channel to the place the sort gives it, in the
// same column; Ctrl+Z brings it back to where it stood.
TEST_F(Changes, F9TakesTheCursorAlongWithItsChannelAndCtrlZBringsItBack) {
    typeTwoAirports(h);
    h.run({Up, Up});  // the comment of channel 2, SFO-TWR
    const kt::ScreenLayout& layout = h.program->tables().memory.layout;
    auto channel = [&] { return layout.cursorLine - layout.headerLines; };
    ASSERT_EQ(channel(), 2);
    const int commentField = layout.cursorField;
    h.run({F(9)});  // by frequency: SFO-TWR, the highest, to channel 4
    EXPECT_EQ(channel(), 4);
    EXPECT_EQ(layout.cursorField, commentField);
    h.run({ctrl('Z')});
    EXPECT_EQ(channel(), 2);
    EXPECT_EQ(layout.cursorField, commentField);
    h.run({F(9), F(9)});  // by comment instead: SFO first, as typed, its tower first
    EXPECT_EQ(channel(), 1);
    EXPECT_EQ(layout.cursorField, commentField);
    h.run({ctrl('Z')});
    EXPECT_EQ(channel(), 4);
    h.run({ctrl('Z')});
    EXPECT_EQ(channel(), 2);
}

TEST_F(Changes, ModifiedShowsOnTheFirstChangeAndGoesAfterSaveOrUndo) {
    EXPECT_EQ(status().substr(0, 21), "NONAME.RVX           ");
    h.run({Down, "1", "2", "1", ".", "5", Enter});
    EXPECT_EQ(status().substr(0, 21), "NONAME.RVX [modified]");
    EXPECT_NE(status().find("KT-4820(FOR VR-40)"), std::string::npos);
    h.run({ctrl('Z')});
    EXPECT_EQ(status().substr(0, 21), "NONAME.RVX           ");
    h.run({ctrl('Y')});
    EXPECT_EQ(status().substr(0, 21), "NONAME.RVX [modified]");
    h.run({Esc, "f", "s", Enter});
    EXPECT_EQ(status().substr(0, 21), "Saved NONAME.RVX     ") << h.screen();
    h.run({Down});
    EXPECT_EQ(status().substr(0, 21), "NONAME.RVX           ") << h.screen();
}

TEST_F(Changes, TheGuardAsksBeforeQuitCtrlCLoadAndReceive) {
    h.run({Down, "1", "2", "1", ".", "5", Enter});
    struct Case {
        const char* what;
        std::vector<std::string> keys;
    };
    // clang-format off
    const Case cases[] = {
        {"Quit", {Esc, "f", "q"}},
        {"Ctrl+C", {CtrlC}},
        {"Load", {Esc, "f", "l", Backspace, Backspace, Backspace, Backspace, Backspace, "x", Enter}},
        {"PC <- TR", {Esc, "c", "t"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> keys = c.keys;
        keys.push_back(Esc);
        EXPECT_NE(
            screenAtKey(keys, keys.size() - 1).find("The image has changes that are not saved."),
            std::string::npos);
        EXPECT_FALSE(h.ended);
        EXPECT_EQ(h.screen().find("not saved"), std::string::npos);
        EXPECT_EQ(h.screen().find("FILE:"), std::string::npos);
        EXPECT_TRUE(h.program->imageModified());
        h.run({Esc, Esc});
        h.run({Esc, "s", "m"});
    }
    // S opens the Save box; after the save, Load goes on with the name.
    const std::vector<std::string> save = {Esc,       "f",       "l",       Backspace, Backspace,
                                           Backspace, Backspace, Backspace, "x",       Enter,
                                           "s",       Enter,     Esc};
    EXPECT_NE(screenAtKey(save, 11).find("FILE: NONAME.RVX"), std::string::npos);
    EXPECT_NE(screenAtKey({Esc, "s", "m", Esc, "f", "l", Esc}, 6).find("FILE: *.RVX"),
              std::string::npos);
    EXPECT_FALSE(h.program->imageModified());
    for (int i = 0; i < 4 && h.program->runState().menuPath != "61"; ++i) h.run({Esc});
    ASSERT_EQ(h.program->runState().menuPath, "61");
    h.run({Ins});
    ASSERT_TRUE(h.program->imageModified());
    // D lets the changes go: Ctrl+C ends the program.
    h.run({CtrlC, "d"});
    EXPECT_TRUE(h.ended);
}

// A terminal too small to show the screen: what it shows is its own message
// with the program's note under it.
struct TooSmallTerminal : rvx::ConsoleBackend {
    bool tooSmall = true;
    std::vector<std::string> note;
    void present(rvx::Console&) override {}
    bool hidden() const override { return tooSmall; }
    void setHiddenNote(std::vector<std::string> lines) override { note = std::move(lines); }
    const std::vector<std::string>& hiddenNote() const override { return note; }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir))
        for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
    return files;
}

// Ctrl+C on the too-small screen with unsaved changes: the guard cannot be
// seen, so the note says why nothing is asked and what a second Ctrl+C
// does; that one ends the program with the changes in an unsaved backup.
TEST_F(Changes, CtrlCWhileTheScreenIsTooSmallSaysWhyAndTheSecondQuitsWithABackup) {
    const std::filesystem::path backups = tmp.path() + "/backups";
    kt::Settings settings = test::defaultSettings("V40");
    settings.backupDirectory = backups.string();
    h.restart(settings);
    startOnMemory();
    h.run({Ins});
    ASSERT_TRUE(h.program->imageModified());
    TooSmallTerminal terminal;
    h.console.attach(&terminal);
    h.run({CtrlC});
    EXPECT_FALSE(h.ended);
    EXPECT_NE(joined(terminal.note)
                  .find("Make the window larger to save them,\n"
                        "or press Ctrl+C again to quit: they are\n"
                        "then kept as ..._unsaved_VR40.RVX in\n" +
                        backups.string() + "\n"),
              std::string::npos)
        << joined(terminal.note);
    EXPECT_TRUE(filesIn(backups).empty());

    // Grown meanwhile: the note has gone with the message, and Ctrl+C asks.
    terminal.tooSmall = false;
    terminal.note.clear();
    EXPECT_NE(screenAtKey({CtrlC, Esc}, 1).find("The image has changes that are not saved."),
              std::string::npos);
    EXPECT_FALSE(h.ended);

    terminal.tooSmall = true;
    h.run({CtrlC, CtrlC});
    EXPECT_TRUE(h.ended);
    const auto written = filesIn(backups);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(written[0].filename().string().ends_with("_unsaved_VR40.RVX")) << written[0];
    h.console.attach(nullptr);
}

TEST_F(Changes, CtrlCWhileTheScreenIsTooSmallWithoutABackup) {
    // Backups off: the note says the changes go.
    h.run({Ins});
    TooSmallTerminal terminal;
    h.console.attach(&terminal);
    h.run({CtrlC});
    EXPECT_NE(joined(terminal.note)
                  .find("or press Ctrl+C again to quit without\n"
                        "them (backups are off)."),
              std::string::npos)
        << joined(terminal.note);
    h.run({CtrlC});
    EXPECT_TRUE(h.ended);

    // A backup that cannot be written: said, and only a third Ctrl+C ends.
    kt::Settings settings = test::defaultSettings("V40");
    settings.backupDirectory = tmp.write("a-file", "not a directory") + "/backups";
    test::Harness again(settings);
    ASSERT_TRUE(again.start());
    again.run({Esc, "s", "m", Ins});
    TooSmallTerminal small;
    again.console.attach(&small);
    again.run({CtrlC, CtrlC});
    EXPECT_FALSE(again.ended);
    EXPECT_NE(joined(small.note).find("and their backup could not be written:"), std::string::npos)
        << joined(small.note);
    again.run({CtrlC});
    EXPECT_TRUE(again.ended);
    again.console.attach(nullptr);
    h.console.attach(nullptr);
}

// The unsaved backup that a second Ctrl+C on a screen too small leaves is
// noted for the next start, which names it, once.
TEST_F(Changes, TheUnsavedBackupOfATooSmallScreenIsNamedAtTheNextStart) {
    const std::string state = tmp.path() + "/state/kt4820";
    kt::Settings before = test::defaultSettings("V40");
    before.backupDirectory = tmp.path() + "/backups";
    before.stateDirectory = state;
    h.restart(before);
    startOnMemory();
    h.run({Ins});
    TooSmallTerminal terminal;
    h.console.attach(&terminal);
    h.run({CtrlC, CtrlC});
    h.console.attach(nullptr);
    ASSERT_TRUE(h.ended);
    const std::vector<std::filesystem::path> backups = filesIn(tmp.path() + "/backups");
    ASSERT_EQ(backups.size(), 1u);

    kt::Settings settings = test::defaultSettings("V40");
    settings.stateDirectory = state;
    test::Harness next(settings);
    ASSERT_TRUE(next.start());
    next.run();
    std::string shown;
    for (int r = 21; r <= 25; ++r) shown += std::string(rvx::trimBlanks(next.row(r))) + " ";
    EXPECT_NE(shown.find("The changes not saved when kt4820 last ended are in " +
                         backups[0].string() + " (File > Load it to go on with them)"),
              std::string::npos)
        << next.screen();
    test::Harness after(settings);
    ASSERT_TRUE(after.start());
    after.run();
    EXPECT_EQ(after.screen().find("not saved"), std::string::npos) << "named once";
}

// A VR-40 file whose duplex channel 2 and simplex channels 3 and 7 hold
// duplex frequencies that do not decode (channel 2 makes the image invalid,
// so validation stops there): the program repairs 3 and 7 once, at the
// load, and says so; only looking at MEMORY afterwards changes nothing, so
// nothing counts as modified and Quit asks nothing.
TEST(Repairs, AreMadeAndSaidAtTheLoadNotWhenATableIsDrawn) {
    test::TempDir dir;
    std::string text = test::readFile(test::fixture("radio_variant.RVX"));
    // Channel n is on line n + 2, its data from column 7: the mode is byte 1,
    // the duplex frequency bytes 5 to 7.
    auto channel = [&text](int n) {
        std::size_t at = 0;
        for (int line = 1; line < n + 2; ++line) at = text.find('\n', at) + 1;
        return at + 6;
    };
    text.replace(channel(2) + 2, 2, "01");
    for (int n : {2, 3, 7}) text.replace(channel(n) + 10, 6, "999999");
    kt::Settings settings = test::defaultSettings("V40");
    settings.commandLineFile = dir.write("damaged.RVX", text);
    test::Harness h(settings);
    ASSERT_TRUE(h.start()) << h.failure;
    h.run();
    const std::string said =
        "2 channels repaired: the DUP FREQ. of channels 3 and 7 did not decode and is now "
        "118.000";
    std::string shown;
    for (int r = 21; r <= 24; ++r) shown += std::string(rvx::trimBlanks(h.row(r))) + " ";
    EXPECT_NE(shown.find(said), std::string::npos) << h.screen();
    EXPECT_FALSE(h.program->imageModified());
    h.run({Right, Esc, "s", "m"});
    ASSERT_EQ(h.program->runState().menuPath, "61");
    EXPECT_NE(h.row(10).find("118.075"), std::string::npos) << h.screen();
    EXPECT_NE(h.row(10).find("SIMPLEX"), std::string::npos) << h.screen();
    EXPECT_NE(h.row(9).find("> limit"), std::string::npos) << "channel 2 depends on it";
    h.run({PgDn, PgDn, PgDn, PgUp});
    EXPECT_EQ(h.screen().find("repaired"), std::string::npos) << "said once, at the load";
    EXPECT_EQ(test::rtrim(h.row(25)).find("[modified]"), std::string::npos) << h.row(25);
    EXPECT_FALSE(h.program->imageModified());
    h.run({Esc, "f", "q"});
    EXPECT_TRUE(h.ended) << "Quit asks nothing";
}

}  // namespace
