// A Ui over an 80 x 25 colour console and a scripted keyboard, for tests of
// what draws and reads keys through it. Fixtures derive from it to get
// console, keys, errors, table, clock and ui by those names.
#pragma once

#include <string>
#include <vector>

#include "ManualClock.h"
#include "ScriptedKeyboard.h"
#include "console/Console.h"
#include "console/Keyboard.h"
#include "errors/ErrorState.h"
#include "status/Ui.h"

namespace test {

struct UiRig {
    UiRig() = default;
    explicit UiRig(const std::vector<std::string>& script) : keys(script) {}
    UiRig(const UiRig&) = delete;
    UiRig& operator=(const UiRig&) = delete;

    rvx::Console console{80, 25, true};
    rvx::ScriptedKeyboard keys;
    rvx::ErrorState errors;
    rvx::ErrorTable table;
    ManualClock clock;
    rvx::Ui ui{console, keys, errors, table, clock};
};

// Trailing blanks removed.
inline std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace test
