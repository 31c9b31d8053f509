// One way out: in every state where the program waits (each key wait, the
// print wait, the paste reader, a transfer, the shell, a box, the airport
// picker), Ctrl+C and a termination with an edit not saved. In every case
// the guard asks, an _unsaved_ backup holds the edit, or the program goes on
// with it (Ctrl+C refused during a write to the radio, pasted as text).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Harness.h"
#include "KeyScript.h"
#include "SimulatedLine.h"
#include "TempDir.h"
#include "clonefile/CloneFile.h"
#include "os/Shell.h"
#include "printing/PrintSheet.h"

namespace {

namespace fs = std::filesystem;
using namespace rvx::keys;
using test::Keys;
using test::typed;
using test::operator+;  // NOLINT(misc-unused-using-decls): the check misses operators

// A printer that is waited for: each line and the end look at the keyboard
// (keepWaiting) as the printer command's wait does.
class WaitedPrinter : public rvx::PrintSpooler {
  public:
    int lines = 0, jobsEnded = 0;
    int begin() override { return 0; }
    int sendLine(std::string_view) override {
        ++lines;
        return keepWaiting && !keepWaiting() ? 24 : 0;
    }
    int end() override {
        ++jobsEnded;
        for (int i = 0; i < 3; ++i)
            if (keepWaiting && !keepWaiting()) return 24;
        return 0;
    }
};

// A printer whose job meets a fault nobody foresaw.
class FaultyPrinter : public rvx::PrintSpooler {
  public:
    int begin() override { throw std::bad_alloc(); }
    int sendLine(std::string_view) override { return 0; }
    int end() override { return 0; }
};

// A shell that a termination ended (the real one is hung up, os/Shell.h).
class EndedShell : public rvx::CommandProcessor {
  public:
    std::string cannotStart() override { return {}; }
    rvx::ShellRun run(std::string&, const std::string&) override { return {}; }
};

// What follows: the guard asks, the edit is kept in an _unsaved_ backup, the
// program goes on with the edit, or the key is not the program's (Ctrl+C in
// the shell is the shell's: os/Shell.h).
enum class Then { Asks, KeptInBackup, GoesOn, NotTheProgramsKey };

struct Case {
    const char* state;
    Keys reach;        // from the MEMORY table with the edit made
    bool endTogether;  // the end comes with the last key (a wait of its own)
    Then onCtrlC, onTerminate;
};

// clang-format off
const Case kCases[] = {
    {"the table",           {},                                     false, Then::Asks, Then::KeptInBackup},
    {"a menu",              {Esc, "F"},                             false, Then::Asks, Then::KeptInBackup},
    {"a cell being typed",  {"1"},                                  false, Then::Asks, Then::KeptInBackup},
    {"the file name box",   {Esc, "F", "L"},                        false, Then::Asks, Then::KeptInBackup},
    {"the file list",       {Esc, "F", "L", Enter},                 false, Then::Asks, Then::KeptInBackup},
    {"the help box",        {F(1)},                                 false, Then::Asks, Then::KeptInBackup},
    {"the guard box",       {Esc, "F", "Q"},                        false, Then::Asks, Then::KeptInBackup},
    {"the airport picker",  Keys{Esc, "F", "L", Home, Del, Del, Del, Del, Del} +
                                typed(test::fixture("airport-frequencies.csv")) + Keys{Enter},
                                                                    false, Then::Asks, Then::KeptInBackup},
    {"the print wait",      {Esc, "P", "C"},                        true,  Then::Asks, Then::KeptInBackup},
    {"the paste reader",    {PasteBegin, "1", "2"},                 true,  Then::GoesOn, Then::KeptInBackup},
    {"a write to the radio", {Esc, "C", "P"},                       true,  Then::GoesOn, Then::KeptInBackup},
    {"the shell",           {Esc, "F", "D"},                        false, Then::NotTheProgramsKey, Then::KeptInBackup},
};
// clang-format on

class WayOut : public ::testing::Test {
  protected:
    void SetUp() override {
        kt::Settings settings = test::defaultSettings();
        settings.backupDirectory = tmp.file("backups");
        settings.stateDirectory = tmp.file("state");
        h = std::make_unique<test::Harness>(settings);
        h->platform.printer = &printer;
        h->platform.shell = &shell;
        ASSERT_TRUE(h->start()) << h->failure;
        radio = std::make_unique<radiosim::Radio>(radiosim::Options{}, h->program->imageTables(),
                                                  h->program->image());
        ports = std::make_unique<test::SimulatedPorts>(h->clock, *radio);
        h->platform.serial = ports.get();
        h->run({Esc, "S", "M", Down, "1", "2", "1", ".", "5", Enter});
        ASSERT_TRUE(h->program->imageModified());
        edited = h->program->image().bytes();
    }
    // The state reached, then the end key; a termination stays with the
    // terminal (as the real one gives it to every later wait), so a wait of
    // its own that ends on it leaves it to the next key wait.
    void endIn(const Case& c, const std::string& end) {
        Keys reach = c.reach;
        if (c.endTogether) {
            const std::string last = reach.back();
            reach.pop_back();
            h->keys.add(reach);
            h->keys.addTogether({last, end});
        } else {
            h->keys.add(reach + Keys{end});
        }
        // A key after the end: the screen as it waits for it is what the
        // end left (a box the user answers; the key itself answers nothing).
        h->keys.add(end == Terminate ? Terminate : "~");
        h->keys.onKey = [this](const std::string& k) {
            if (k == "~") shown = h->screen();
        };
        h->runScript();
    }
    std::vector<fs::path> backups() const {
        std::vector<fs::path> found;
        if (fs::is_directory(tmp.file("backups")))
            for (const auto& e : fs::directory_iterator(tmp.file("backups")))
                if (e.path().filename().string().ends_with("_unsaved_VR30.RVX"))
                    found.push_back(e.path());
        return found;
    }
    // The image as a clone file, as a backup of it reads.
    std::string imageText() const {
        const radio::Model& model = *h->program->radio().model;
        return rvx::cloneFileText(h->program->image(), h->program->imageTables(), model.modelCode,
                                  model.modelSubCode);
    }
    bool asks() const {
        return shown.find("The image has changes that are not saved.") != std::string::npos;
    }
    void expect(const Case& c, Then then, const std::string& end) {
        const std::string what =
            std::string(c.state) + (end == CtrlC ? ", Ctrl+C" : ", terminated");
        switch (then) {
            case Then::Asks:
                EXPECT_FALSE(h->ended) << what;
                EXPECT_TRUE(asks()) << what << "\n" << shown;
                break;
            case Then::KeptInBackup: {
                EXPECT_TRUE(h->ended) << what;
                const auto kept = backups();
                ASSERT_EQ(kept.size(), 1u) << what << ": no _unsaved_ backup";
                EXPECT_EQ(test::readFile(kept[0].string()), imageText()) << what;
                EXPECT_TRUE(fs::exists(tmp.file("state/unsaved"))) << what << ": not noted";
                break;
            }
            case Then::GoesOn:
                EXPECT_FALSE(h->ended) << what;
                EXPECT_EQ(h->program->image().bytes(), edited) << what;
                EXPECT_TRUE(backups().empty()) << what;
                break;
            case Then::NotTheProgramsKey:
                break;
        }
    }

    test::TempDir tmp;
    WaitedPrinter printer;
    EndedShell shell;
    std::unique_ptr<test::Harness> h;
    std::unique_ptr<radiosim::Radio> radio;
    std::unique_ptr<test::SimulatedPorts> ports;
    std::vector<std::uint8_t> edited;  // the image with the edit
    std::string shown;                 // the screen as it waited after the end
};

TEST_F(WayOut, CtrlCInEveryWaitAsksOrGoesOnWithTheEdit) {
    for (const Case& c : kCases) {
        if (c.onCtrlC == Then::NotTheProgramsKey) continue;
        SetUp();
        endIn(c, CtrlC);
        expect(c, c.onCtrlC, CtrlC);
    }
}

TEST_F(WayOut, ATerminationInEveryWaitKeepsTheEditInABackup) {
    for (const Case& c : kCases) {
        fs::remove_all(tmp.file("backups"));
        fs::remove_all(tmp.file("state"));
        SetUp();
        endIn(c, Terminate);
        expect(c, c.onTerminate, Terminate);
    }
}

// Ctrl+C during a print asks as at the table while the printer goes on:
// Esc there, and the print ends as it would have; D, and the printer's job
// is ended before the program ends.
TEST_F(WayOut, CtrlCDuringAPrintAsksAndThePrintGoesOnOrEnds) {
    h->keys.add({Esc, "P"});
    h->keys.addTogether({"C", CtrlC});
    h->keys.add(Esc);
    h->runScript();
    EXPECT_FALSE(h->ended);
    EXPECT_EQ(printer.jobsEnded, 1);
    EXPECT_NE(h->screen().find("Printed "), std::string::npos) << h->screen();

    // Again from the Print pull-down, which stayed open.
    const int linesBefore = printer.lines;
    h->keys.addTogether({"C", CtrlC});
    h->keys.add("D");
    h->runScript();
    EXPECT_TRUE(h->ended);
    EXPECT_EQ(printer.lines, linesBefore + 1) << "the job went no further";
    EXPECT_EQ(printer.jobsEnded, 2) << "the job left open was ended on the way out";
    EXPECT_TRUE(backups().empty()) << "the user discarded the changes";
}

// A fault that ends the program (an exception nothing caught) keeps the
// edit too, before the program ends by it.
TEST_F(WayOut, AFaultThatEndsTheProgramKeepsTheEditInABackup) {
    FaultyPrinter faulty;
    kt::Settings settings = test::defaultSettings();
    settings.backupDirectory = tmp.file("backups");
    settings.stateDirectory = tmp.file("state");
    test::Harness fresh(settings);
    fresh.platform.printer = &faulty;
    fresh.keys.add({Esc, "S", "M", Down, "1", "2", "1", ".", "5", Enter, Esc, "P", "C"});
    EXPECT_THROW(fresh.program->run(), std::bad_alloc);
    const auto kept = backups();
    ASSERT_EQ(kept.size(), 1u);
    const radio::Model& model = *fresh.program->radio().model;
    EXPECT_EQ(test::readFile(kept[0].string()),
              rvx::cloneFileText(fresh.program->image(), fresh.program->imageTables(),
                                 model.modelCode, model.modelSubCode));
}

}  // namespace
