/*
 * Builds one table of key names and key strings and searches it both ways. The table is made on
 * the first call and shared afterwards by both lookups. Going from name to key takes the first
 * match, going from key to name the last, so the order of the entries matters.
 */
#include "console/Keys.h"

namespace rvx::keys {

const std::vector<KeyCode>& keyCodeTable() {
    static const std::vector<KeyCode> table = [] {
        std::vector<KeyCode> t;
        t.push_back({"NUL", std::string(1, '\0')});
        for (char c = 'A'; c <= 'Z'; ++c) t.push_back({std::string("^") + c, ctrl(c)});
        // clang-format off
        const std::pair<const char*, std::string> named[] = {
            {"Enter", Enter},     {"Backspace", Backspace}, {"Tab", Tab},
            {"LineFeed", LineFeed}, {"Esc", Esc},           {"Space", Space},
            {"ShiftTab", ShiftTab}, {"Up", Up},             {"Down", Down},
            {"Left", Left},       {"Right", Right},         {"End", End},
            {"PgDn", PgDn},       {"PgUp", PgUp},           {"Home", Home},
            {"Ins", Ins},         {"Del", Del},             {"CtrlLeft", CtrlLeft},
            {"CtrlRight", CtrlRight},
        };
        // clang-format on
        for (const auto& [name, key] : named) t.push_back({name, key});
        // The scan code jumps after F10: F(10) gives 58 + 10 = 68, F(11) gives 122 + 11 = 133.
        for (int n = 1; n <= 12; ++n) t.push_back({"F" + std::to_string(n), F(n)});
        return t;
    }();
    return table;
}

std::string keyByName(std::string_view name) {
    for (const auto& k : keyCodeTable())
        if (k.name == name) return k.key;
    if (name.size() == 1) return std::string(name);
    return {};
}

std::string keyName(std::string_view key) {
    if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7F) return std::string(key);
    // Prefer the readable names over the ^ names for Enter, Backspace, Tab and Esc.
    std::string found;
    // The loop runs on after a match so that a later entry wins: "\r" first finds "^M", then
    // "Enter".
    for (const auto& k : keyCodeTable())
        if (k.key == key) found = k.name;
    if (!found.empty()) return found;
    std::string out;
    // Going through unsigned char keeps high bytes positive: Resize, which has no entry, comes out
    // as "<0,254>".
    for (unsigned char c : key) out += (out.empty() ? "<" : ",") + std::to_string(c);
    return out + ">";
}

}  // namespace rvx::keys
