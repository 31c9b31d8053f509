// The whole program on the in-memory console, driven by scripted keys, with
// the outside world replaced by fakes: what screen tests start from. Tests of
// a part alone (the library, an action through its context) take the fakes
// from their own headers and need not build the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FakeDirectories.h"
#include "FaultyFiles.h"
#include "ManualClock.h"
#include "Models.h"
#include "Program.h"
#include "ScriptedKeyboard.h"
#include "TestData.h"
#include "UiRig.h"
#include "console/Console.h"
#include "console/Cp437.h"
#include "console/Keyboard.h"
#include "console/Keys.h"
#include "os/Clock.h"
#include "os/Directories.h"
#include "os/Files.h"

namespace test {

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

    // A program of these settings in place of the one there, not yet started.
    void restart(kt::Settings s) {
        program = std::make_unique<kt::Program>(std::move(s), console, keys, platform);
    }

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

}  // namespace test
