// Print > Current and File > Dos in the whole program, with a printer and a
// shell of the test's own.
#include <gtest/gtest.h>

#include "Harness.h"
#include "os/Shell.h"
#include "printing/PrintSheet.h"

namespace {

using namespace rvx::keys;

class RecordingPrinter : public rvx::PrintSpooler {
  public:
    std::vector<std::string> lines;
    int failEnd = 0;
    int begin() override { return 0; }
    int sendLine(std::string_view line) override {
        lines.emplace_back(line);
        return 0;
    }
    int end() override { return failEnd; }
};

class FakeShell : public rvx::CommandProcessor {
  public:
    std::vector<std::string> startedIn;
    std::string endIn, greeting;
    std::string refused;  // why it cannot start
    rvx::ShellRun outcome;
    test::FakeDirectories* dirs = nullptr;
    std::vector<std::string>* events = nullptr;
    test::ManualClock* clock = nullptr;  // the user stays in the shell a while
    std::string cannotStart() override { return refused; }
    rvx::ShellRun run(std::string& ended, const std::string& greet) override {
        startedIn.push_back(dirs->cwd);
        greeting = greet;
        if (events) events->push_back("shell");
        if (!endIn.empty()) ended = endIn;
        if (clock) clock->now += 5000;
        return outcome;
    }
};

std::vector<std::string> fixtureSheet() {
    using rvx::cp437::fromUtf8;
    return {"", fromUtf8("╔[T]═╦═╗"), fromUtf8("║ 1 │ ║   "), fromUtf8("╚═══╧═╝")};
}

TEST(PrintRow, ThePrintedSheetAndThePullDownStaysOpen) {
    for (bool colour : {true, false}) {
        test::Harness h(test::defaultSettings(), 80, 25, colour);
        RecordingPrinter printer;
        h.platform.printer = &printer;
        ASSERT_TRUE(h.start()) << h.failure;
        h.program->tables().sheet = fixtureSheet();
        h.run({Esc, "P", "C"});
        EXPECT_EQ(printer.lines, (std::vector<std::string>{"+[T]-+-+", "| 1 | |", "+---+-+", ""}))
            << colour;
        EXPECT_EQ(h.program->runState().menuPath, "630040");
        EXPECT_EQ(h.program->tables().sheet, fixtureSheet());
        h.run({Esc});
        EXPECT_EQ(h.program->runState().menuPath, "6300");
    }
}

TEST(PrintRow, APrinterThatFailsShowsItsError) {
    test::Harness h;
    RecordingPrinter printer;
    printer.failEnd = 57;
    h.platform.printer = &printer;
    ASSERT_TRUE(h.start()) << h.failure;
    h.program->tables().sheet = fixtureSheet();
    h.run({Esc, "P", "C"});
    EXPECT_EQ(test::rtrim(h.text(25, 1, 40)), "ERROR: Device I/O error");
    EXPECT_EQ(h.program->runState().menuPath, "630040");
    // Print again from the open pull-down; without any printer: 68.
    h.platform.printer = nullptr;
    h.run({"C"});
    EXPECT_EQ(test::rtrim(h.text(25, 1, 40)), "ERROR: Device unavailable");
    EXPECT_EQ(h.program->runState().menuPath, "630040");
}

// The screen's text with every run of blanks and line ends as one blank: a
// message broken over the rows above the status line reads as one line.
std::string flowed(const test::Harness& h) {
    std::string out;
    for (char c : h.screen()) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!out.empty() && out.back() != ' ')) out += blank ? ' ' : c;
    }
    return out;
}

// Where the shell ended is where the next shell starts and where the
// program goes on: the status line names files there and every later file
// box lists it.
TEST(DosRow, TheShellStartsWhereTheLastOneEndedAndTheBoxesListIt) {
    test::Harness h;
    std::vector<std::string> events;
    FakeShell shell;
    shell.dirs = &h.dirs;
    shell.events = &events;
    shell.endIn = "/home/pilot/radio/logs";
    h.platform.shell = &shell;
    h.platform.suspendTerminal = [&] { events.push_back("suspend"); };
    h.platform.resumeTerminal = [&] {
        events.push_back("resume");
        h.console.resize(90, 30);  // the terminal came back at another size
    };
    h.dirs.cwd = "/home/pilot/radio";
    ASSERT_TRUE(h.start()) << h.failure;
    h.dirs.cwd = "/home/pilot/radio/files";  // where a Load walked to

    h.run({Esc, "F", "D"});
    EXPECT_EQ(events, (std::vector<std::string>{"suspend", "shell", "resume"}));
    EXPECT_EQ(shell.greeting, "Type exit to come back to kt4820.");
    EXPECT_EQ(shell.startedIn, std::vector<std::string>{"/home/pilot/radio"});
    EXPECT_EQ(h.dirs.cwd, "/home/pilot/radio/logs");
    EXPECT_EQ(h.program->runState().workingDirectory, "/home/pilot/radio/logs");
    EXPECT_EQ(h.program->runState().menuPath, "63");
    // The whole screen again, at the new size.
    EXPECT_EQ(h.text(30, 1, 15), "logs/NONAME.RVX");  // names go there now
    EXPECT_EQ(h.text(30, 90 - 18, 18), "KT-4820(FOR VR-30)");
    EXPECT_EQ(h.text(1, 2, 17), "[ ESC ]..Top Menu");
    EXPECT_EQ(test::rtrim(h.row(25)), "");
    h.run({Esc, "F", "L", Enter});
    EXPECT_NE(h.screen().find("[/home/pilot/radio/logs/*.RVX]"), std::string::npos) << h.screen();
    h.run({Esc, Esc, Esc});

    // A shell that does not say where it ended: the directories stay, and
    // the status line says so, once a run.
    shell.endIn.clear();
    shell.outcome.unfollowed = true;
    shell.outcome.program = "/usr/bin/fish";
    h.dirs.cwd = "/home/pilot/radio/files";
    // The terminal, taken back, says it changed size (the user was away a
    // while): the table is drawn anew, and what the status line has to say
    // is there all the same.
    shell.clock = &h.clock;
    h.keys.add({Esc, "F"});
    h.keys.addTogether({"D", Resize});
    h.runScript();
    EXPECT_EQ(shell.startedIn.back(), "/home/pilot/radio/logs");
    EXPECT_EQ(h.program->runState().workingDirectory, "/home/pilot/radio/logs");
    EXPECT_EQ(h.dirs.cwd, "/home/pilot/radio/files");
    const std::string said =
        "fish does not tell kt4820 where it ended: the next shell starts in "
        "/home/pilot/radio/logs again";
    EXPECT_NE(flowed(h).find(said), std::string::npos) << h.screen();
    h.run({Esc, "F", "D"});
    EXPECT_EQ(shell.startedIn.size(), 3u);
    EXPECT_EQ(flowed(h).find(said), std::string::npos) << "said once";
    EXPECT_EQ(h.program->image().bytes().size(), 880u);
}

// A shell that cannot start is said with its reason; the screen stays.
TEST(DosRow, AShellThatCannotStartIsSaid) {
    test::Harness h;
    std::vector<std::string> events;
    FakeShell shell;
    shell.dirs = &h.dirs;
    shell.events = &events;
    shell.refused = "cannot start the shell /nonexistent: No such file or directory";
    h.platform.shell = &shell;
    h.platform.suspendTerminal = [&] { events.push_back("suspend"); };
    ASSERT_TRUE(h.start()) << h.failure;
    h.run({Esc, "F", "D"});
    EXPECT_TRUE(events.empty()) << "the terminal was not handed over";
    EXPECT_NE(flowed(h).find(shell.refused), std::string::npos) << h.screen();
    EXPECT_EQ(h.cell(24, 2).bg, rvx::colour::kBrightWhite) << "in an error's colours";
    h.run({Right});
    EXPECT_EQ(flowed(h).find(shell.refused), std::string::npos) << "until the next key";

    // One that fails only once started (its exec): said the same way.
    shell.refused.clear();
    shell.outcome.failure = "cannot start the shell /bin/broken: Exec format error";
    h.run({Esc, "F", "D"});
    EXPECT_EQ(events, (std::vector<std::string>{"suspend", "shell"}));
    EXPECT_NE(flowed(h).find(shell.outcome.failure), std::string::npos) << h.screen();
}

// Keys waiting when the program is back from the shell were typed while it
// was away: they are not answers, and a Ctrl+C among them ends nothing.
TEST(DosRow, KeysWaitingAfterTheShellAreDropped) {
    test::Harness h;
    FakeShell shell;
    shell.dirs = &h.dirs;
    shell.clock = &h.clock;
    h.platform.shell = &shell;
    ASSERT_TRUE(h.start()) << h.failure;
    h.keys.add({Esc, "F"});
    h.keys.addTogether({"D", Esc, "F", CtrlC});
    h.runScript();
    EXPECT_FALSE(h.ended);
    EXPECT_EQ(h.program->runState().menuPath, "63");
    h.run({Esc, "F"});  // typed once the program waits again: taken
    EXPECT_EQ(h.program->runState().menuPath, "630010");
}

TEST(DosRow, ALongFileNameSurvivesTheResizeAfterTheShell) {
    // The terminal reports a resize when it is taken back; the status line
    // is drawn again from a name longer than a short string's inline room.
    test::Harness h;
    FakeShell shell;
    shell.dirs = &h.dirs;
    h.platform.shell = &shell;
    h.keys.onKey = [&](const std::string& k) {
        if (k == Resize) h.console.resize(90, 30);
    };
    ASSERT_TRUE(h.start()) << h.failure;
    h.program->runState().currentFileName = "/home/pilot/radio/files/copy.RVX";
    h.run({Esc, "F", "D", Resize});
    EXPECT_EQ(h.text(30, 1, 32), "/home/pilot/radio/files/copy.RVX");
}

}  // namespace
