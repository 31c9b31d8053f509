/*
 * Measures, cleans and shortens UTF-8 text for a fixed-pitch layout. Widths and cuts rest on
 * characterCount(), which counts the bytes that start a character, while printableText() checks
 * each sequence in full.
 */
#include "document/Document.h"

namespace rvx {
namespace {

// The length of the well-formed UTF-8 sequence at the start of s, 0 when
// there is none.
std::size_t sequenceLength(std::string_view s) {
    // s must not be empty.
    const auto c = static_cast<unsigned char>(s[0]);
    std::size_t n = 0;
    unsigned min = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, min = 0x10000;
    else
        return 0;
    if (s.size() < n) return 0;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three. C3 A9 gives 3,
    // then 0xE9.
    unsigned value = c & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto k = static_cast<unsigned char>(s[i]);
        if ((k & 0xC0) != 0x80) return 0;
        value = (value << 6) | (k & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), surrogates and values past Unicode's
    // end.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::size_t characterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

double monospaceWidth(std::string_view utf8, double size) {
    // Ten characters at size 10 are about 60.2 points wide.
    return static_cast<double>(characterCount(utf8)) * kMonospaceAdvance * size;
}

std::string printableText(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t n = sequenceLength(text);
        if (n == 0) {
            out.push_back('?');
            // Skips one byte only, so a valid character right behind a broken one survives.
            text.remove_prefix(1);
            continue;
        }
        const auto c = static_cast<unsigned char>(text[0]);
        out.push_back(c < 0x20 || c == 0x7F ? ' ' : text[0]);
        out.append(text.substr(1, n - 1));
        text.remove_prefix(n);
    }
    return out;
}

std::string fitText(std::string_view utf8, std::size_t characters) {
    if (characterCount(utf8) <= characters) return std::string(utf8);
    // A limit of 10 keeps 7 characters and three dots; a limit of 2 keeps none and gives "..".
    const std::size_t keep = characters > 3 ? characters - 3 : 0;
    std::size_t n = 0, at = 0;
    for (; at < utf8.size(); ++at) {
        // Stops at the first byte of the character after the kept ones, so no character is split.
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && n++ == keep) break;
    }
    return std::string(utf8.substr(0, at)) + std::string("...").substr(0, characters - keep);
}

}  // namespace rvx
