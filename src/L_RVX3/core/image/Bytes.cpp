/*
 * Converts between bytes and hexadecimal text, and tests for packed decimal; hexToBytes() reads
 * each pair through hexFieldValue(), so both treat bad digits alike.
 */
#include "image/Bytes.h"

namespace rvx {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

unsigned hexFieldValue(std::string_view text) {
    unsigned v = 0;
    for (char c : text) {
        const int d = hexDigit(c);
        if (d < 0) break;
        // "3F" gives 3, then 3 * 16 + 15 = 63; digits beyond the width of unsigned push the
        // highest ones out.
        v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
}

Bytes hexToBytes(std::string_view text) {
    Bytes out;
    out.reserve(text.size() / 2);
    for (std::size_t p = 0; p + 1 < text.size(); p += 2)
        out.push_back(static_cast<char>(hexFieldValue(text.substr(p, 2))));
    return out;
}

std::string bytesToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

bool isPackedBcd(std::string_view bytes) {
    // A0h fails on its high digit, 1Ah on its low one.
    for (unsigned char b : bytes)
        if (b > 0x99 || (b & 15) > 9) return false;
    return true;
}

}  // namespace rvx
