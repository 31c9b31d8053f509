#include "text/Text.h"

namespace rvx {
namespace {

void appendHex(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
}

// The bytes of the UTF-8 character at the start of s (1 for a byte that
// starts none, and where the bytes that should follow it do not).
std::size_t characterLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    const std::size_t n = c >= 0xF8 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

std::string shownValue(std::string_view value, std::size_t most) {
    std::string out;
    std::size_t i = 0;
    for (std::size_t shown = 0; i < value.size() && shown < most; ++shown) {
        const auto c = static_cast<unsigned char>(value[i]);
        const std::size_t n = characterLength(value.substr(i));
        // U+0080 to U+009F, the second set of control characters.
        const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(value[i + 1]) < 0xA0;
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, c);
        } else if (c1) {
            appendHex(out, c);
            appendHex(out, static_cast<unsigned char>(value[i + 1]));
        } else {
            out.append(value.substr(i, n));
        }
        i += n;
    }
    if (i < value.size()) out += "...";
    return out;
}

}  // namespace rvx
