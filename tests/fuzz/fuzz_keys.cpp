// Key streams: the terminal key decoder on any input, and the whole program
// on the in-memory console driven by any sequence of keys.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "MemoryFiles.h"
#include "console/KeyDecoder.h"
#include "console/Keys.h"

namespace {

// The keys a byte can stand for; Ctrl+C is left out so that a run goes on.
const std::vector<std::string>& keyAlphabet() {
    using namespace rvx::keys;
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {
            Up,        Down,      Left,      Right,     PgUp,   PgDn,       Home,
            End,       Ins,       Del,       Enter,     Esc,    Space,      Backspace,
            Tab,       ShiftTab,  CtrlLeft,  CtrlRight, Resize, PasteBegin, PasteEnd,
            ctrl('E'), ctrl('X'), ctrl('S'), ctrl('D'), "\n",   "-",        ".",
            "_",       "*",       "?",       "/",       "[",    "<",        ">"};
        for (int n = 1; n <= 12; ++n) k.push_back(F(n));
        for (char c = '0'; c <= '9'; ++c) k.push_back(std::string(1, c));
        for (char c = 'A'; c <= 'Z'; ++c) k.push_back(std::string(1, c));
        for (char c = 'a'; c <= 'z'; ++c) k.push_back(std::string(1, c));
        return k;
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rvx::CursesCodes codes{259, 258, 260, 261, 262, 360, 339, 338,
                                 331, 330, 263, 343, 353, 410, 264};
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        rvx::TerminalKey key{(data[i] & 1) != 0, data[i + 1] | ((data[i] >> 1) << 8), ""};
        const std::string k = rvx::decodeTerminalKey(key, codes);
        if (k.size() > 2) std::abort();
    }
    // The characters after an Esc, as a sequence the terminal description lacks.
    {
        std::size_t at = 0;
        int pushedBack = -1;
        const auto next = [&]() -> int {
            if (pushedBack >= 0) return std::exchange(pushedBack, -1);
            return at < size ? data[at++] : -1;
        };
        const auto putBack = [&](int c) {
            if (pushedBack >= 0) std::abort();  // one character at most goes back
            pushedBack = c;
        };
        while (at < size) {
            std::string marker;
            rvx::skipControlSequence(next, putBack, &marker);
            if (!marker.empty() && marker != rvx::keys::PasteBegin && marker != rvx::keys::PasteEnd)
                std::abort();
            pushedBack = -1;  // taken as a key of its own
        }
    }
    if (size < 1) return 0;
    // The first byte picks the model, expert mode and screen size.
    auto settings = test::defaultSettings(radio::models()[data[0] & 1], (data[0] & 2) != 0);
    test::Harness h(settings, 80 + (data[0] >> 4), (data[0] & 4) ? 24 : 25, (data[0] & 8) != 0);
    if (!h.start()) std::abort();
    const auto& alphabet = keyAlphabet();
    std::vector<std::string> keys;
    for (std::size_t i = 1; i < size && keys.size() < 4000; ++i)
        keys.push_back(alphabet[data[i] % alphabet.size()]);
    h.keys.onKey = [&](const std::string& k) {
        if (k == rvx::keys::Resize) h.console.resize(h.console.width() == 80 ? 100 : 80, 25);
    };
    h.run(keys);
    if (h.program->image().size() != 880) std::abort();
    return 0;
}
