// Code page 437, the character set of every text the program holds.
//
// Texts inside the program are byte strings in code page 437, one byte per
// character, so lengths and columns are what the screen shows. The console
// backend turns each byte into the Unicode glyph it stands for; built-in
// tables written in UTF-8 are turned into code page 437 when they are read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rvx::cp437 {

// The Unicode code point that code page 437 byte b stands for.
char32_t toUnicode(unsigned char b);

// The code page 437 byte for a Unicode code point, or '?' when it has none.
unsigned char fromUnicode(char32_t cp);

// A UTF-8 text as code page 437 bytes, one for each character (characters
// without a byte, and bytes that are no UTF-8, become '?').
std::string fromUtf8(std::string_view utf8);

// Code page 437 bytes as UTF-8.
std::string toUtf8(std::string_view text);

// A text from outside the program (UTF-8: a file or device name, a value of
// a file, a message that quotes them) as the screen shows it: its control
// characters and the bytes that are not UTF-8 written out (rvx::shownText),
// then in code page 437.
std::string shown(std::string_view utf8);

}  // namespace rvx::cp437
