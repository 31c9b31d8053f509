/*
 * Turns text of unknown content into something that can be shown, wraps text to a width and folds
 * numbers into ranges. The display functions build on each other: whole texts are split at line
 * feeds, each line goes through the value routine without a limit, and that one steps by UTF-8
 * character, escaping control characters and invalid bytes.
 */
#include "text/Text.h"

#include <algorithm>

namespace rvx {
namespace {

void appendHex(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
}

// The bytes of the valid UTF-8 character at the start of s; 0 for a byte
// that starts none (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, a character cut short).
std::size_t characterLength(std::string_view s) {
    // Reads the first byte unchecked, so s must not be empty.
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) return 1;
    // C0 and C1 could only start overlong forms of ASCII, and F5 upward would pass U+10FFFF, so
    // they count as invalid.
    const std::size_t n = c >= 0xC2 && c < 0xE0   ? 2
                          : c >= 0xE0 && c < 0xF0 ? 3
                          : c >= 0xF0 && c < 0xF5 ? 4
                                                  : 0;
    if (n == 0 || n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 0;
    const auto second = static_cast<unsigned char>(s[1]);
    // These lead bytes allow only part of the continuation range: E0 and F0 exclude overlong
    // forms, ED the surrogates, F4 what lies past U+10FFFF.
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) ||
        (c == 0xF0 && second < 0x90) || (c == 0xF4 && second >= 0x90))
        return 0;
    return n;
}

// The escape of one control character, or empty for none.
std::string controlEscape(unsigned char c) {
    switch (c) {
        case '\r':
            return "\\r";
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case 0x1B:
            return "\\e";
        default:
            break;
    }
    std::string out;
    if (c < 0x20 || c == 0x7F) appendHex(out, c);
    return out;
}

}  // namespace

std::size_t utf8Length(std::string_view s) {
    if (s.empty()) return 0;
    // An invalid byte counts as 1, so a caller stepping through text by this length still moves
    // on.
    return std::max<std::size_t>(characterLength(s), 1);
}

std::string shownValue(std::string_view value, std::size_t most) {
    std::string out;
    std::size_t i = 0;
    // The limit counts characters of the value, not of the output: an escape such as \x1F uses up
    // one.
    for (std::size_t shown = 0; i < value.size() && shown < most; ++shown) {
        const auto c = static_cast<unsigned char>(value[i]);
        const std::size_t n = characterLength(value.substr(i));
        // U+0080 to U+009F, the second set of control characters.
        const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(value[i + 1]) < 0xA0;
        if (const std::string escape = controlEscape(c); !escape.empty()) {
            out += escape;
        } else if (n == 0) {
            appendHex(out, c);  // not UTF-8: the byte as it is
        } else if (c1) {
            appendHex(out, c);
            appendHex(out, static_cast<unsigned char>(value[i + 1]));
        } else {
            out.append(value.substr(i, n));
        }
        // After an invalid byte only that byte is passed, so a valid character right behind it is
        // still recognised.
        i += n == 0 ? 1 : n;
    }
    if (i < value.size()) out += "...";
    return out;
}

std::vector<std::string> wrapText(std::string_view text, std::size_t width, std::size_t most,
                                  std::string_view indent) {
    std::vector<std::string> lines;
    if (width == 0 || most == 0) return lines;
    std::string rest(trimBlanks(text));
    while (!rest.empty() && lines.size() < most) {
        std::size_t cut = rest.size();
        if (cut > width) {
            // Searching from width itself finds a space just after a full line: "hello world" at
            // width 5 cuts at 5 and keeps "hello" whole.
            cut = rest.rfind(' ', width);
            // A space within the indent is no place to cut: the line would be blank and the rest
            // no shorter.
            if (cut == std::string::npos || cut <= indent.size()) cut = width;
        }
        lines.push_back(std::string(trimTrailingBlanks(rest.substr(0, cut))));
        rest = std::string(trimBlanks(std::string_view(rest).substr(cut)));
        // An indent as wide as the line would leave no room for text, so it is left out then.
        if (!rest.empty() && indent.size() < width) rest = std::string(indent) + rest;
    }
    if (!rest.empty() && !lines.empty()) {
        // The last line makes room for "...": words go before a character is cut.
        std::string& last = lines.back();
        // At width 10, "abc defg" plus the dots would take 11; room is 7, the last space is at 3,
        // and the line becomes "abc...".
        if (last.size() + 3 > width) {
            const std::size_t room = width > 3 ? width - 3 : 0;
            std::size_t cut = last.rfind(' ', room);
            if (cut == std::string::npos || cut <= indent.size()) cut = room;
            last = std::string(trimTrailingBlanks(last.substr(0, cut)));
        }
        last += "...";
    }
    return lines;
}

std::vector<std::string> numberRanges(std::vector<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    // Duplicates must go, as an equal neighbour would break a run: 5, 3, 4, 4, 9 gives "3-5" and
    // "9".
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        runs.push_back(std::to_string(numbers[i]) +
                       (j > i ? "-" + std::to_string(numbers[j]) : ""));
        i = j + 1;
    }
    return runs;
}

std::string shownText(std::string_view text) {
    return shownValue(text, std::string_view::npos);
}

std::string shownLines(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // With no line feed left, find gives npos and min turns it into the end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        out += shownText(text.substr(at, end - at));
        // Only line feeds stay real; a CR before one is shown as \r.
        if (end < text.size()) out += '\n';
        at = end + 1;
    }
    return out;
}

}  // namespace rvx
