// The whole program on the in-memory console, driven by scripted keys, with
// the outside world replaced by fakes: what screen tests start from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FaultyFiles.h"
#include "ManualClock.h"
#include "Models.h"
#include "Program.h"
#include "ScriptedKeyboard.h"
#include "console/Console.h"
#include "console/Cp437.h"
#include "console/Keyboard.h"
#include "console/Keys.h"
#include "os/Clock.h"
#include "os/Directories.h"
#include "os/Files.h"

namespace test {

// A current directory that lives only in memory, or, with machine set, the
// machine's own directories (a fixture tree made by the test), with a
// failure injected for one directory (CI runs as root, where permission bits
// stop nothing).
class FakeDirectories : public rvx::Directories {
  public:
    std::string cwd = "/home/pilot";
    std::string home = "/home/pilot";
    std::vector<std::string> changes;
    bool machine = false;
    std::string failChangeInto;  // a directory name whose entering fails
    int failChangeError = 75;

    int currentDirectory(std::string& d) override {
        if (machine) return real_.currentDirectory(d);
        d = cwd;
        return 0;
    }
    int changeDirectory(std::string& d) override {
        if (d.size() > 1 && d.back() == '/') d.pop_back();
        changes.push_back(d);
        if (!failChangeInto.empty() && (d == failChangeInto || d.ends_with("/" + failChangeInto)))
            return failChangeError;
        if (machine) return real_.changeDirectory(d);
        cwd = d;
        return 0;
    }
    std::string homeDirectory() override { return home; }
    int readEntries(const std::string& d, std::vector<rvx::DirectoryEntry>& entries) override {
        if (machine) return real_.readEntries(d, entries);
        return 0;
    }

  private:
    rvx::PosixDirectories real_;
};

inline std::string dataFile(const std::string& name) {
    return std::string(SOURCE_DATA_DIR) + "/" + name;
}
inline std::string fixture(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}

inline kt::Settings defaultSettings(const radio::Model& model, bool expert = false) {
    kt::Settings s;
    s.model = &model;
    s.expert = expert;
    s.defaultImagePath = dataFile("Air_usa.INI");
    return s;
}

// The settings of the model of an id (Models.h: the program's or a test model).
inline kt::Settings defaultSettings(std::string_view model = "V30", bool expert = false) {
    return defaultSettings(test::model(model), expert);
}

struct Harness {
    explicit Harness(kt::Settings s = defaultSettings(), int width = 80, int height = 25,
                     bool colour = true)
        : console(width, height, colour),
          platform{files, dirs, clock, nullptr, nullptr, nullptr, {}, {}},
          program(std::make_unique<kt::Program>(std::move(s), console, keys, platform)) {}

    // Start-up; false when it ended (StartupFailure or ProgramEnd).
    bool start() {
        try {
            program->startUp();
            return true;
        } catch (const kt::StartupFailure& f) {
            failure = f.what();
        } catch (const rvx::ProgramEnd& e) {
            ended = true;
            status = e.status;
        }
        return false;
    }

    // Feeds the keys (one batch each) and runs passes until they are used up
    // or the program ends.
    void run(const std::vector<std::string>& k = {}) {
        keys.add(k);
        runScript();
    }
    void type(const std::string& text) {
        keys.type(text);
        runScript();
    }
    void runScript() {
        try {
            for (;;) program->dispatchPass();
        } catch (const rvx::KeysExhausted&) {
        } catch (const rvx::ProgramEnd& e) {
            ended = true;
            status = e.status;
        }
    }

    std::string row(int r) const { return console.rowUtf8(r); }
    // The text of a row from col, n characters.
    std::string text(int r, int col, int n) const {
        return rvx::cp437::toUtf8(console.rowText(r).substr(col - 1, n));
    }
    rvx::Cell cell(int r, int c) const { return *console.cellAt(r, c); }
    std::string screen() const {
        std::string s;
        for (int r = 1; r <= console.height(); ++r) s += row(r) + "\n";
        return s;
    }

    rvx::Console console;
    rvx::ScriptedKeyboard keys;
    FaultyFileSystem files;  // the machine's files, failures injected when asked
    FakeDirectories dirs;
    ManualClock clock;
    kt::Platform platform;
    std::unique_ptr<kt::Program> program;
    bool ended = false;
    int status = -1;
    std::string failure;
};

// Trailing blanks removed.
inline std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace test
