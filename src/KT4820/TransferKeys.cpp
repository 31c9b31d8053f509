/*
 * Turns key strings into the transfer's key values by exact comparison; an empty string means no
 * key and must not become Key::Other.
 */
#include "TransferKeys.h"

#include "console/Keys.h"

namespace kt {

rvx::link::Key transferKey(std::string_view key) {
    using rvx::link::Key;
    namespace keys = rvx::keys;
    if (key.empty()) return Key::None;
    if (key == keys::Esc) return Key::Esc;
    if (key == keys::CtrlC) return Key::CtrlC;
    if (key == keys::Resize) return Key::Resize;
    if (key == keys::Terminate) return Key::Terminate;
    return Key::Other;
}

}  // namespace kt
