// Small text routines the whole program shares: blanks trimmed, capitals of
// A to Z, the printable set, comparison without regard to case, words joined.
// Other characters are left alone (texts are code page 437).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rvx {

// The text without the blanks (spaces) at both ends.
inline std::string_view trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The text without the blanks at its end.
inline std::string_view trimTrailingBlanks(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

inline char toCapital(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

inline std::string toCapitals(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = toCapital(c);
    return out;
}

// The printable characters, blank to "~" (20h to 7Eh): what a typed text may hold.
inline std::string printableCharacters() {
    std::string set;
    for (char c = ' '; c <= '~'; ++c) set.push_back(c);
    return set;
}

// A value from outside (a field of a file) as a message quotes it: at most
// most characters of it, then "..." when there is more, and each control
// character written out ("\r", "\n", "\t", "\x1B", "\xC2\x9B"), so
// that a message stays one short line of plain text whatever it quotes.
std::string shownValue(std::string_view value, std::size_t most = 40);

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toCapital(a[i]) != toCapital(b[i])) return false;
    return true;
}

// The words one after another, between each two ("KSFO, KOAK").
inline std::string joined(const std::vector<std::string>& words, std::string_view between) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : std::string(between)) + w;
    return out;
}

// The words as a sentence lists them: "ANL, BEEP and KEY LOCK" (with "and"),
// "V40 or V30" (with "or").
inline std::string listed(const std::vector<std::string>& words, std::string_view conjunction) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i)
        out += (i == 0                  ? ""
                : i + 1 == words.size() ? " " + std::string(conjunction) + " "
                                        : ", ") +
               words[i];
    return out;
}

}  // namespace rvx
