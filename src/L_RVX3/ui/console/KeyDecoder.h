// Turns what the terminal library reports for one key press into a key string.
//
// Pure: no terminal is involved, so it is unit-tested and fuzzed. The curses
// backend passes each result of its key read here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rvx {

struct TerminalKey {
    bool functionKey = false;  // a KEY_* code rather than a character
    int code = 0;              // the KEY_* code or the Unicode character
    std::string_view name;     // the library's name of a function key ("kLFT5"), if any
};

// The numbers the curses library uses for its function keys; given by the
// backend so that this file needs no curses header.
struct CursesCodes {
    int up, down, left, right, home, end, pageUp, pageDown, insert, del;
    int backspace, enter, backTab, resize, f0;
};

// The key string for a key press; empty when the press means nothing to the
// program (a mouse event, an unknown function key, a character that code page
// 437 lacks).
std::string decodeTerminalKey(const TerminalKey& key, const CursesCodes& codes);

// A key whose sequence the terminal description does not list (tmux sends
// Home as ESC [ 1 ~ whatever TERM says; a VT100 description has no PgDn)
// comes from the library as Esc followed by the sequence's characters. Called
// after such an Esc: next() gives the next character that came with it, or -1
// when none is waiting. When they continue a control sequence (ESC [, any
// parameter characters, one final character; or ESC O and one character),
// all of it is taken and the answer is true: the key is dropped whole rather
// than taken as Esc and stray typing. Otherwise the one character looked at
// goes back through putBack() and the answer is false: the Esc is a key.
// The bracketed paste's markers, ESC [ 200 ~ and ESC [ 201 ~, are taken the
// same way and set key (when given) to keys::PasteBegin or keys::PasteEnd;
// for every other sequence key is left empty.
bool skipControlSequence(const std::function<int()>& next, const std::function<void(int)>& putBack,
                         std::string* key = nullptr);

}  // namespace rvx
