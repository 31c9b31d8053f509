// Small text routines the whole program shares: blanks trimmed, capitals of
// A to Z, the printable set, comparison without regard to case, words split
// and joined.
// Other characters are left alone (texts are code page 437).
#pragma once

#include <algorithm>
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
// character of either set and each byte that is not UTF-8 written out
// ("\r", "\n", "\t", "\e", "\x07", "\xC2\x9B", "\xFF"), so that a
// message stays one short line of plain text whatever it quotes, and no
// terminal takes a part of it for a command.
std::string shownValue(std::string_view value, std::size_t most = 40);
// The same of a whole text, however long: what every message to a terminal
// goes through (standard error, the status line, boxes).
std::string shownText(std::string_view text);
// The same line by line: the line ends kept, all else as shownText.
std::string shownLines(std::string_view text);

// The bytes of the UTF-8 character at the start of s: 1 for a byte that
// starts none, and for one whose following bytes are not those it needs
// (so a text that is not UTF-8 goes byte by byte); 0 for an empty text.
std::size_t utf8Length(std::string_view s);

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toCapital(a[i]) != toCapital(b[i])) return false;
    return true;
}

// A text in lines of at most width characters, broken at the last blank
// that fits (a word longer than a line is cut), the blanks at a break left
// out and each line after the first begun with indent; at most `most`
// lines: a text that needs more ends the last with "..." (its last words
// making room for it).
std::vector<std::string> wrapText(std::string_view text, std::size_t width,
                                  std::size_t most = static_cast<std::size_t>(-1),
                                  std::string_view indent = {});

// Numbers as runs, ascending, each once: {9, 3, 4, 5} gives "3-5" and "9".
std::vector<std::string> numberRanges(std::vector<int> numbers);

// The words of a text split on blanks and tabs ("lp -s": "lp", "-s").
inline std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t end = 0;
    for (;;) {
        const std::size_t start = text.find_first_not_of(" \t", end);
        if (start == std::string_view::npos) return words;
        end = std::min(text.find_first_of(" \t", start), text.size());
        words.emplace_back(text.substr(start, end - start));
    }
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
