// Key strings and the key-code table.
//
// A key string is what one key press gives: one character for ordinary keys
// and control characters (Ctrl+A = 1 ... Ctrl+Z = 26, Enter 13, Backspace 8,
// Tab 9, Esc 27), two characters, NUL and the scan code, for extended keys
// (arrows, page keys, function keys), and empty when no key is waiting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rvx::keys {

inline std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}
inline bool isExtended(std::string_view key) {
    return key.size() == 2 && key[0] == '\0';
}
inline std::string ctrl(char letter) {
    return std::string(1, static_cast<char>(letter & 0x1F));
}

inline const std::string Enter = "\r";
inline const std::string Backspace = "\b";
inline const std::string Tab = "\t";
inline const std::string LineFeed = "\n";
inline const std::string Esc = "\x1b";
inline const std::string Space = " ";
inline const std::string CtrlC = "\x03";
inline const std::string ShiftTab = extended(15);
inline const std::string Up = extended(72);
inline const std::string Down = extended(80);
inline const std::string Left = extended(75);
inline const std::string Right = extended(77);
inline const std::string Home = extended(71);
inline const std::string End = extended(79);
inline const std::string PgUp = extended(73);
inline const std::string PgDn = extended(81);
inline const std::string Ins = extended(82);
inline const std::string Del = extended(83);
inline const std::string CtrlLeft = extended(115);
inline const std::string CtrlRight = extended(116);
inline std::string F(int n) {
    return extended(n <= 10 ? 58 + n : 122 + n);
}  // F1..F12

// Pseudo-keys the terminal hands the key wait (and the clone transfer, which
// reads the keyboard itself); of the rest of the program only a caller of
// Ui::waitKeyOrResize sees Resize.
inline const std::string Resize = extended(0xFE);     // the terminal changed size
inline const std::string Terminate = extended(0xFF);  // a termination signal arrived
// The terminal's bracketed paste: what comes between them was pasted, not
// typed. Only the key wait sees them (Ui.h).
inline const std::string PasteBegin = extended(0xFC);
inline const std::string PasteEnd = extended(0xFD);

// One entry of the key-code table: a name and its key string.
struct KeyCode {
    std::string name;
    std::string key;
};

// The key-code table, built from its built-in list.
const std::vector<KeyCode>& keyCodeTable();

// The key string for a name of the table ("Up", "PgDn", "F1", "^C", "Enter", "a"),
// or the name itself when it is one character; empty for an unknown name.
std::string keyByName(std::string_view name);

// A readable name for a key string, for traces and test messages.
std::string keyName(std::string_view key);

}  // namespace rvx::keys
