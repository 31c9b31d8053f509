// Byte routines shared by the codecs, the clone file and the clone link.
#pragma once

#include <string>
#include <string_view>

namespace rvx {

// Byte strings: one char per byte (values 0 to 255).
using Bytes = std::string;

// Pairs of hexadecimal digits (either case) to bytes; an odd last character is
// ignored; a pair that is not a number gives the value of its leading digits,
// or 0 ("1G" gives 01h, "ZZ" 00h).
Bytes hexToBytes(std::string_view text);
// Two upper-case hexadecimal digits per byte, leading zero kept.
std::string bytesToHex(std::string_view bytes);
// True when every byte holds two decimal digits (true for no bytes).
bool isPackedBcd(std::string_view bytes);
// The value of a hexadecimal field read as hexToBytes reads a pair: the value
// of its leading hexadecimal digits, 0 when it has none.
unsigned hexFieldValue(std::string_view text);

inline unsigned char byteAt(const Bytes& b, std::size_t i) {
    return static_cast<unsigned char>(b[i]);
}

}  // namespace rvx
