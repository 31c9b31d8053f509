#include "console/KeyDecoder.h"

#include "console/Cp437.h"
#include "console/Keys.h"

namespace rvx {

std::string decodeTerminalKey(const TerminalKey& key, const CursesCodes& codes) {
    if (!key.functionKey) {
        const int c = key.code;
        if (c == 0x7F) return keys::Backspace;  // most terminals send DEL for Backspace
        if (c >= 0 && c < 0x80) return std::string(1, static_cast<char>(c));
        const unsigned char b = cp437::fromUnicode(static_cast<char32_t>(c));
        if (b == '?') return {};
        return std::string(1, static_cast<char>(b));
    }
    const int c = key.code;
    if (c == codes.up) return keys::Up;
    if (c == codes.down) return keys::Down;
    if (c == codes.left) return keys::Left;
    if (c == codes.right) return keys::Right;
    if (c == codes.home) return keys::Home;
    if (c == codes.end) return keys::End;
    if (c == codes.pageUp) return keys::PgUp;
    if (c == codes.pageDown) return keys::PgDn;
    if (c == codes.insert) return keys::Ins;
    if (c == codes.del) return keys::Del;
    if (c == codes.backspace) return keys::Backspace;
    if (c == codes.enter) return keys::Enter;
    if (c == codes.backTab) return keys::ShiftTab;
    if (c == codes.resize) return keys::Resize;
    if (c > codes.f0 && c <= codes.f0 + 12) return keys::F(c - codes.f0);
    // Extended names the terminal description gives to modified arrows.
    if (key.name == "kLFT5") return keys::CtrlLeft;
    if (key.name == "kRIT5") return keys::CtrlRight;
    return {};
}

bool skipControlSequence(const std::function<int()>& next, const std::function<void(int)>& putBack,
                         std::string* key) {
    if (key) key->clear();
    const int introducer = next();
    if (introducer != '[' && introducer != 'O') {
        if (introducer >= 0) putBack(introducer);
        return false;
    }
    // ESC O takes one final character; ESC [ takes parameter and intermediate
    // characters (20h to 3Fh) up to its final one (40h to 7Eh). A sequence
    // cut short is dropped as far as it came; a character that cannot belong
    // to it is handed back.
    constexpr int kLongest = 16;
    std::string parameters;
    for (int i = 0; i < kLongest; ++i) {
        const int c = next();
        if (c < 0) return true;
        if (c >= 0x40 && c <= 0x7E) {
            if (key && introducer == '[' && c == '~') {
                if (parameters == "200") *key = keys::PasteBegin;
                if (parameters == "201") *key = keys::PasteEnd;
            }
            return true;
        }
        if (introducer == '[' && c >= 0x20 && c <= 0x3F) {
            parameters.push_back(static_cast<char>(c));
            continue;
        }
        putBack(c);
        return true;
    }
    return true;
}

}  // namespace rvx
