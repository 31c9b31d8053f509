// Clone > PC <- TR and PC -> TR in the whole program, against the simulated
// radio on a line in memory: the status line during and after, the image,
// the errors, the port the Port menu chose, and the question before an image
// from a damaged file goes to the radio.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Harness.h"
#include "SimulatedLine.h"
#include "TempDir.h"

namespace {

using namespace rvx::keys;

class CloneRows : public ::testing::Test {
  protected:
    void SetUp() override { start({}); }
    void start(radiosim::Options options, kt::Settings settings = test::defaultSettings(),
               bool machineDirectories = false) {
        h = std::make_unique<test::Harness>(std::move(settings));
        h->dirs.machine = machineDirectories;
        ASSERT_TRUE(h->start()) << h->failure;
        h->run();
        radioImage = h->program->image();
        // The radio's channel 1 at 120.500 MHz, channel 2 in use.
        radioImage.write(0xE012, std::string("\x12\x05\x00", 3));
        radioImage.setByte(0xE020, 0x00);
        radio = std::make_unique<radiosim::Radio>(options, h->program->imageTables(), radioImage);
        ports = std::make_unique<test::SimulatedPorts>(h->clock, *radio);
        ports->onWait = [this] { statusRows.push_back(h->row(25)); };
        h->platform.serial = ports.get();
    }
    bool sawStatus(const std::string& text) const {
        for (const auto& r : statusRows)
            if (r.rfind(text, 0) == 0) return true;
        return false;
    }
    std::string status() const { return test::rtrim(h->row(25)); }

    std::unique_ptr<test::Harness> h;
    rvx::MemoryImage radioImage;
    std::unique_ptr<radiosim::Radio> radio;
    std::unique_ptr<test::SimulatedPorts> ports;
    std::vector<std::string> statusRows;
    const std::string title = "KT-4820(FOR VR-30)";
};

TEST_F(CloneRows, ReceiveShowsProgressThenTheFileNameAndTakesTheImage) {
    h->run({Esc, "C", "T"});
    EXPECT_TRUE(sawStatus("Receiving " + std::string(27, '.') + " "));
    EXPECT_TRUE(sawStatus("Receiving ooooooooooooo" + std::string(14, '.') + " "));
    EXPECT_EQ(status().rfind("Read 880 bytes from the radio in ", 0), 0u) << status();
    h->run({Right});  // the next key takes the confirmation away
    // The image is the radio's now, in no file the user saved.
    EXPECT_EQ(h->row(25), "NONAME.RVX [modified]" + std::string(40, ' ') + title + " ");
    EXPECT_EQ(h->program->image().bytes(), radioImage.bytes());
    EXPECT_EQ(h->program->runState().menuPath, "63");
    EXPECT_EQ(ports->opened, std::vector<int>{1});
}

// A user who loads a plan, reads the radio "to see what is on it" and saves
// is asked before the plan is replaced by the radio's image; once the image
// is in the file again, a save asks nothing.
TEST_F(CloneRows, ASaveAfterAReadAsksBeforeItReplacesTheFileLoaded) {
    test::TempDir dir;
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::string plan = test::readFile(test::dataFile("Air_othr.INI"));
    dir.write("plan.RVX", plan);
    kt::Settings settings = test::defaultSettings();
    settings.commandLineFile = "plan.RVX";
    start({}, settings, true);
    ASSERT_EQ(h->program->runState().currentFileName, "plan.RVX");
    h->run({Esc, "F", "S", Enter});  // the loaded file itself: no question
    EXPECT_EQ(status().rfind("Saved plan.RVX", 0), 0u) << status();
    // A list imported changes the file's own image: saving it asks nothing.
    dir.write("list.csv", "channel,frequency\r\n2,121.500\r\n");
    std::vector<std::string> load = {Right, Esc, "F", "L"};
    load.insert(load.end(), 5, Backspace);
    for (char c : std::string("list.csv")) load.emplace_back(1, c);
    load.insert(load.end(), {Enter, Right});
    h->run(load);
    ASSERT_TRUE(h->program->imageModified()) << h->screen();
    h->run({Esc, "F", "S", Enter});
    EXPECT_EQ(status().rfind("Saved plan.RVX", 0), 0u) << status();
    const std::string imported = test::readFile(dir.file("plan.RVX"));
    h->run({Right, Esc, "C", "T", Right});
    EXPECT_EQ(status().rfind("plan.RVX [modified]", 0), 0u) << status();

    std::string asked;  // the screen when the answer was read
    h->keys.onKey = [&](const std::string& k) {
        if (k == "n") asked = h->screen();
    };
    h->run({Esc, "F", "S", Enter, "n"});
    h->keys.onKey = nullptr;
    EXPECT_NE(asked.find("Replace plan.RVX? (Y/N)"), std::string::npos) << asked;
    EXPECT_EQ(test::readFile(dir.file("plan.RVX")), imported) << "the plan is kept";
    EXPECT_TRUE(h->program->imageModified());
    h->run({Esc, "F", "S", Enter, "y"});
    EXPECT_EQ(status().rfind("Saved plan.RVX", 0), 0u) << status();
    EXPECT_NE(test::readFile(dir.file("plan.RVX")), imported);
    EXPECT_FALSE(h->program->imageModified());
    // The file holds the image now: saving it again asks nothing.
    h->run({Right, Esc, "F", "S", Enter});
    EXPECT_EQ(h->screen().find("Replace"), std::string::npos) << h->screen();
    EXPECT_EQ(status().rfind("Saved plan.RVX", 0), 0u) << status();
    std::filesystem::current_path(was);
}

TEST_F(CloneRows, SendShowsProgressAndGivesTheRadioTheImage) {
    h->run({Esc, "C", "P"});
    EXPECT_TRUE(sawStatus("Sending " + std::string(27, '.') + " "));
    EXPECT_EQ(status().rfind("Written to the radio in ", 0), 0u) << status();
    h->run({Right});
    EXPECT_EQ(status(), "NONAME.RVX" + std::string(51, ' ') + title);
    rvx::MemoryImage stored;
    ASSERT_TRUE(radio->takeStored(stored));
    EXPECT_EQ(stored.bytes(), h->program->image().bytes());
    EXPECT_EQ(h->program->runState().menuPath, "63");
}

// Ctrl+C (and Esc during a write) typed while a transfer runs: the status
// line says why the transfer goes on, for a while, then its progress again;
// the transfer completes and the program runs on.
TEST_F(CloneRows, AKeyTheTransferRefusesIsSaidOnTheStatusLine) {
    const struct {
        std::string item, key, said, progress;
    } cases[] = {
        {"P", CtrlC, "Ctrl+C refused: a half-written radio has a broken memory", "Sending "},
        {"P", Esc, "Esc refused: a half-written radio has a broken memory", "Sending "},
        {"T", CtrlC, "Ctrl+C waits for the read to end; Esc stops it", "Receiving "},
    };
    start({.faults = {}, .pace = true});  // bytes at the line rate: a transfer takes its seconds
    const rvx::MemoryImage written = h->program->image();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        statusRows.clear();
        h->keys.add({Esc, "C"});
        h->keys.addTogether({c.item, c.key});  // the key comes while the transfer runs
        h->runScript();
        EXPECT_FALSE(h->ended);
        std::size_t said = statusRows.size(), progressAfter = 0;
        for (std::size_t i = 0; i < statusRows.size(); ++i) {
            if (statusRows[i].rfind(c.said, 0) == 0) said = std::min(said, i);
            if (i > said && statusRows[i].rfind(c.progress, 0) == 0) ++progressAfter;
        }
        ASSERT_LT(said, statusRows.size());
        EXPECT_GT(progressAfter, 0u) << "the progress comes back";
        EXPECT_EQ(status().rfind(c.item == "P" ? "Written to the radio in " : "Read 880 bytes", 0),
                  0u)
            << status();
    }
    // The radio holds what it was last written: the read gives that back.
    EXPECT_EQ(h->program->image().bytes(), written.bytes());
}

TEST_F(CloneRows, EscDuringAReceiveShowsCloneTerminatedUntilTheNextKey) {
    start({.faults = {.silent = true}});
    h->keys.add({Esc, "C"});
    h->keys.addTogether({"T", Esc});  // Esc typed while the transfer runs
    h->runScript();
    EXPECT_EQ(status(), "ERROR: Clone terminated" + std::string(38, ' ') + title);
    h->run({"x"});
    EXPECT_EQ(status(), "NONAME.RVX" + std::string(51, ' ') + title);
}

TEST_F(CloneRows, ASilentRadioShowsCloneErrorAndItsCauseAfterTheTimeOut) {
    start({.faults = {.silent = true}});
    const auto before = h->clock.now;
    const std::string rowAbove = h->row(24), secondAbove = h->row(23);
    h->run({Esc, "C", "T"});
    // "Receiving" from the first moment, before anything answered.
    ASSERT_FALSE(statusRows.empty());
    EXPECT_EQ(statusRows.front().rfind("Receiving " + std::string(27, '.'), 0), 0u)
        << statusRows.front();
    EXPECT_EQ(status(), "ERROR: CLONE error" + std::string(43, ' ') + title);
    // The cause, with the device it concerns, does not fit beside the
    // title: it takes the rows above.
    const std::string cause =
        " no answer from the radio on /dev/simulated1 in 2 s: is it in clone mode, is";
    const std::string more = " the cable in?";
    EXPECT_EQ(h->row(23), cause + std::string(79 - cause.size(), ' ') + " ");
    EXPECT_EQ(h->row(24), more + std::string(79 - more.size(), ' ') + " ");
    EXPECT_EQ(h->cell(24, 2).bg, 15);
    EXPECT_GE(h->clock.now - before, 2000);
    EXPECT_LT(h->clock.now - before, 2600);
    // The next key takes both away; the program goes on: the TOP MENU opens again.
    h->run({"x"});
    EXPECT_EQ(h->row(24), rowAbove);
    EXPECT_EQ(h->row(23), secondAbove);
    EXPECT_EQ(status(), "NONAME.RVX" + std::string(51, ' ') + title);
    h->run({Esc});
    EXPECT_EQ(h->program->runState().menuPath, "6300");
}

TEST_F(CloneRows, ThePortMenuShowsTheDeviceOfTheHighlightedItem) {
    h->run({Esc, "C", "R"});
    EXPECT_EQ(status(), "Port #1: /dev/simulated1" + std::string(37, ' ') + title);
    h->run({Down});
    EXPECT_EQ(status(), "Port #2: /dev/simulated2" + std::string(37, ' ') + title);
    h->run({Enter});  // chosen: the menu closes and the file name is back
    EXPECT_EQ(status(), "NONAME.RVX" + std::string(51, ' ') + title);
}

TEST_F(CloneRows, PortTwoFromThePortMenuIsUsedForTheTransfer) {
    h->run({Esc, "C", "R", "2"});
    EXPECT_EQ(h->program->runState().portNumber, 2);
    h->run({Esc, "C", "T"});
    EXPECT_EQ(ports->opened, std::vector<int>{2});
    EXPECT_EQ(h->program->image().bytes(), radioImage.bytes());
}

TEST_F(CloneRows, WithoutSerialPortsBothDirectionsFailAtOnce) {
    h->platform.serial = nullptr;
    const auto before = h->clock.now;
    h->run({Esc, "C", "P"});
    EXPECT_EQ(status(), "ERROR: CLONE error" + std::string(43, ' ') + title);
    EXPECT_EQ(h->clock.now, before);
}

TEST_F(CloneRows, AResizeDuringAReceiveMovesTheStatusLineAndTheReceiveGoesOn) {
    // The last row before and after the resize, at each wait on the line.
    std::vector<std::pair<std::string, std::string>> rows;
    ports->onWait = [&] {
        rows.emplace_back(test::rtrim(h->row(25)),
                          h->console.height() == 30 ? h->row(30) : std::string());
    };
    h->keys.onKey = [&](const std::string& k) {
        if (k == Resize) h->console.resize(100, 30);
    };
    h->keys.add({Esc, "C"});
    h->keys.addTogether({"T", Resize});  // the resize comes while the receive runs
    h->runScript();
    int moved = 0;
    for (const auto& [before, after] : rows) {
        if (after.rfind("Receiving ", 0) != 0) continue;
        ++moved;
        EXPECT_EQ(before, "") << "the old status row is blanked";
    }
    EXPECT_GT(moved, 10);
    EXPECT_EQ(h->program->image().bytes(), radioImage.bytes());
    const std::string last = test::rtrim(h->row(30));
    EXPECT_EQ(last.rfind("Read 880 bytes from the radio in ", 0), 0u) << last;
    EXPECT_EQ(last.substr(last.size() - title.size()), title);
}

// Air_usa.INI with "ZZ" for the first byte of line 6 (block 5), and whole.
std::string damagedCopy(const test::TempDir& tmp, const std::string& name) {
    std::ifstream in(test::dataFile("Air_usa.INI"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    std::size_t at = 0;
    for (int line = 1; line < 6; ++line) at = text.find('\n', at) + 1;
    text.replace(at + 6, 2, "ZZ");
    return tmp.write(name, text);
}

TEST_F(CloneRows, AnImageFromADamagedFileGoesToTheRadioOnlyOnceTheUserSaysSo) {
    test::TempDir tmp;
    const std::string damaged = damagedCopy(tmp, "damaged.RVX");
    const std::string whole = tmp.write("whole.RVX", "");
    std::filesystem::copy_file(test::dataFile("Air_usa.INI"), whole,
                               std::filesystem::copy_options::overwrite_existing);
    kt::Settings settings = test::defaultSettings();
    settings.commandLineFile = damaged;
    start({}, settings);
    const std::string question =
        "The image came from a damaged file (line 6). Write it anyway? (Y/N)";
    const auto asked = [&] { return h->screen().find(question) != std::string::npos; };
    rvx::MemoryImage stored;
    // Asked at PC -> TR; N (or any key but Y) sends nothing. The screen as
    // a key was read while it asked (empty: it never asked):
    std::string seen;
    h->keys.onKey = [&](const std::string&) {
        if (asked()) seen = h->screen();
    };
    h->run({Esc, "C", "P", "N"});
    EXPECT_NE(seen.find(question), std::string::npos) << seen;
    EXPECT_FALSE(asked()) << "the question goes with its answer";
    EXPECT_FALSE(radio->takeStored(stored));
    // An edit and a save do not mend the bytes the file did not give.
    h->run({Esc, "S", "M", Down, "1", "2", "1", ".", "5", Enter, Esc, "F", "S", Enter});
    ASSERT_EQ(h->program->runState().currentFileName, damaged);
    seen.clear();
    h->run({Esc, "C", "P", "Y"});
    EXPECT_NE(seen.find(question), std::string::npos) << seen;
    ASSERT_TRUE(radio->takeStored(stored));
    EXPECT_EQ(stored.bytes(), h->program->image().bytes());
    // A whole file loaded: written without a question.
    const auto load = [&](const std::string& path, const std::vector<std::string>& then) {
        h->keys.add({Esc, "F", "L", Backspace, Backspace, Backspace, Backspace, Backspace});
        h->keys.type(path);
        h->keys.add({Enter});
        h->run(then);
        ASSERT_EQ(h->program->runState().currentFileName, path) << h->screen();
    };
    seen.clear();
    load(whole, {Esc, "C", "P"});
    EXPECT_TRUE(radio->takeStored(stored)) << h->screen();
    EXPECT_EQ(seen, "");
    // A damaged file loaded (the first is whole now: it was saved) asks
    // again, until an image is read from the radio.
    load(damagedCopy(tmp, "damaged2.RVX"), {Esc, "C", "P", "N"});
    EXPECT_NE(seen.find(question), std::string::npos);
    EXPECT_FALSE(radio->takeStored(stored));
    seen.clear();
    const rvx::MemoryImage onTheRadio = radio->image();
    h->run({Esc, "C", "T", "D", Esc, "C", "P"});  // D: its changes discarded
    EXPECT_TRUE(radio->takeStored(stored));
    EXPECT_EQ(stored.bytes(), onTheRadio.bytes());  // the image read went back unasked
    EXPECT_EQ(seen, "");
}

}  // namespace
