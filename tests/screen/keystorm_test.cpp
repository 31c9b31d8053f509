// A key storm: 20,000 random keys over the menus and the three tables, with
// files in memory, a printer and a shell that do nothing, and no serial port.
// Nothing may crash, no cell may show a text wider than its field, and the
// only image bits that may change are those a cell owns (and channel 0, the
// work record that image validation rewrites before a send or after a save).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Cells.h"
#include "Harness.h"
#include "MemoryFiles.h"
#include "TempDir.h"
#include "os/Shell.h"
#include "printing/PrintSheet.h"

namespace {

using namespace rvx::keys;

const std::vector<std::string>& stormKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {
            Up,        Down, Left,     Right,     PgUp,      PgDn,      Home,      End,
            Ins,       Del,  Enter,    Esc,       Esc,       Esc,       Space,     Space,
            Backspace, Tab,  ShiftTab, ctrl('E'), ctrl('X'), ctrl('S'), ctrl('D'), ".",
            "-",       "_",  "<",      ">",       "[",       "/",       Resize};
        for (int n = 1; n <= 12; ++n) k.push_back(F(n));
        for (char c = '0'; c <= '9'; ++c) k.push_back(std::string(1, c));
        for (char c = 'A'; c <= 'Z'; ++c) k.push_back(std::string(1, c));
        for (char c = 'a'; c <= 'z'; ++c) k.push_back(std::string(1, c));
        // More of the keys that move and that end an input, and of the hot
        // keys of the Screen menu, so that the storm goes everywhere.
        for (int i = 0; i < 4; ++i)
            for (const std::string& more : {Up, Down, Left, Right, Enter, Esc, Space})
                k.push_back(more);
        for (const char* hot : {"s", "m", "w", "c", "S", "M", "W"}) k.push_back(hot);
        return k;
    }();
    return keys;
}

// The image bits some cell owns, by address; channel 0 whole.
std::array<std::uint8_t, 880> ownedBits() {
    std::array<std::uint8_t, 880> mask{};
    auto own = [&](int address, std::uint8_t bits) { mask[address - 0xE000] |= bits; };
    for (int i = 0; i < 16; ++i) own(0xE000 + i, 0xFF);
    for (int n = 1; n <= 50; ++n) {
        const int a = 0xE000 + 16 * n;
        own(a, 0xF0);      // lock-out, inhibit, Tx inhibit, display select
        own(a + 1, 0x19);  // WX, comment separator, duplex
        for (int i = 2; i < 14; ++i) own(a + i, 0xFF);  // frequencies and comment
    }
    for (int a : {0xE333, 0xE334, 0xE335}) own(a, 0x10);
    for (int i = 0; i < 6; ++i) own(0xE340 + i, 0xFF), own(0xE348 + i, 0xFF);
    for (int n = 0; n < 10; ++n) own(0xE351 + n, 0x80);
    own(0xE360, 0xFF);
    own(0xE361, 0x20);
    return mask;
}

::testing::AssertionResult onlyOwnedBitsChanged(const std::vector<std::uint8_t>& before,
                                                const std::vector<std::uint8_t>& after,
                                                const std::array<std::uint8_t, 880>& owned) {
    for (std::size_t i = 0; i < 880 && i < after.size(); ++i) {
        if (((before[i] ^ after[i]) & ~owned[i]) != 0) {
            char what[48];
            std::snprintf(what, sizeof what, "%04XH: %02XH -> %02XH", unsigned(0xE000 + i),
                          unsigned(before[i]), unsigned(after[i]));
            return ::testing::AssertionFailure() << what;
        }
    }
    return ::testing::AssertionSuccess();
}

// A printer that takes every line, and a shell that ends at once.
class NullPrinter : public rvx::PrintSpooler {
  public:
    int begin() override { return 0; }
    int sendLine(std::string_view) override { return 0; }
    int end() override { return 0; }
};

class NullShell : public rvx::CommandProcessor {
  public:
    std::string cannotStart() override { return {}; }
    rvx::ShellRun run(std::string&, const std::string&) override { return {}; }
};

struct Storm {
    std::string_view model;  // the model's id
    bool expert;
    unsigned seed;
};

void PrintTo(const Storm& s, std::ostream* os) {
    *os << s.model << (s.expert ? " /EXPERT" : "") << ", seed " << s.seed;
}

// Every model, with and without /EXPERT: the program's models with seeds 1
// to 4, the test models with their own from 11.
std::vector<Storm> everyModel() {
    std::vector<Storm> storms;
    const auto& models = radio::models();
    for (bool expert : {false, true})
        for (std::size_t m = 0; m < models.size(); ++m)
            storms.push_back({models[m].id, expert,
                              static_cast<unsigned>(1 + m + (expert ? models.size() : 0))});
    unsigned seed = 11;
    for (const radio::Model* m : test::everyModel())
        if (!radio::findModel(m->id, models))
            for (bool expert : {false, true}) storms.push_back({m->id, expert, seed++});
    return storms;
}

class KeyStorm : public ::testing::TestWithParam<Storm> {};

TEST_P(KeyStorm, NoCrashNoWideCellAndOnlyOwnedBitsChange) {
    const Storm storm = GetParam();
    std::mt19937 random(storm.seed);
    const auto& alphabet = stormKeys();
    const auto owned = ownedBits();
    std::set<int> tablesSeen;
    int keysLeft = 5000, programs = 0, changedBytes = 0;
    std::size_t totalGiven = 0;

    while (keysLeft > 0) {
        // Quit ends a program; the storm goes on in a new one.
        test::MemoryFileSystem files;
        files.files["/radio/Air_usa.INI"] = test::readFile(test::dataFile("Air_usa.INI"));
        test::FakeDirectories dirs;
        test::ManualClock clock;
        NullPrinter printer;
        NullShell shell;
        // No serial port: a transfer finds none and fails as with a missing cable.
        kt::Platform platform{files, dirs, clock, nullptr, &printer, &shell, {}, {}};
        rvx::Console console(80, 25, true);
        rvx::ScriptedKeyboard keys;
        auto settings = test::defaultSettings(storm.model, storm.expert);
        settings.defaultImagePath = "/radio/Air_usa.INI";
        kt::Program program(settings, console, keys, platform);
        program.startUp();
        ++programs;
        const std::vector<std::uint8_t> before = program.image().bytes();

        std::vector<std::string> script;
        for (; keysLeft > 0 && script.size() < 5000; --keysLeft)
            script.push_back(alphabet[random() % alphabet.size()]);
        keys.add(script);
        std::size_t given = 0;
        keys.onKey = [&](const std::string& k) {
            ++given;
            if (k == Resize) console.resize(80, console.height() == 25 ? 24 : 25);
            const std::string& path = program.runState().menuPath.text();
            if (path.size() == 2) tablesSeen.insert(std::stoi(path));
            // The sheet of the table underneath never grows past its frame.
            if (path.size() >= 2) {
                const int code = std::stoi(path.substr(0, 2));
                if (kt::Table* t = program.tables().byCode(code)) {
                    for (const std::string& line : program.tables().sheet)
                        ASSERT_LE(line.size(), static_cast<std::size_t>(t->layout.width))
                            << "key " << given;
                }
            }
            // Checked at every key, so that a bit changed and changed back is seen too.
            ASSERT_TRUE(onlyOwnedBitsChanged(before, program.image().bytes(), owned))
                << "key " << given << ", seed " << storm.seed;
        };
        try {
            for (;;) program.dispatchPass();
        } catch (const rvx::KeysExhausted&) {
        } catch (const rvx::ProgramEnd&) {
            keysLeft += static_cast<int>(script.size() - given);  // the keys not used
        }
        keys.onKey = nullptr;

        // Every cell of every table, as formatted now, fits its field.
        for (int code : {61, 62, 63}) {
            kt::Table& t = *program.tables().byCode(code);
            for (int f = 1; f <= t.layout.fieldCount; ++f) {
                for (int row = 0; row < t.layout.rowCount; ++row) {
                    int width = t.field(f).width;
                    const std::string text =
                        radio::formatCell(program.radio(), code, t.field(f).fieldCode, row, width);
                    EXPECT_LE(text.size(), static_cast<std::size_t>(width)) << code << " " << f;
                    EXPECT_EQ(width, t.field(f).width);
                }
            }
        }
        ASSERT_EQ(program.image().size(), 880u);
        EXPECT_TRUE(onlyOwnedBitsChanged(before, program.image().bytes(), owned))
            << "seed " << storm.seed;
        totalGiven += given;
        for (std::size_t i = 0; i < 880; ++i)
            changedBytes += before[i] != program.image().bytes()[i];
        if (programs > 50) break;  // a storm of Quits would never end
    }
    EXPECT_EQ(totalGiven, 5000u);
    EXPECT_GT(changedBytes, 0) << "the storm edited nothing";
    EXPECT_EQ(tablesSeen, (std::set<int>{61, 62, 63})) << "seed " << storm.seed;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, KeyStorm, ::testing::ValuesIn(everyModel()),
                         [](const ::testing::TestParamInfo<Storm>& info) {
                             return std::string(info.param.model) +
                                    (info.param.expert ? "Expert" : "");
                         });

}  // namespace
