// The program's keyboard as the clone transfer sees it (link/LinkKeys.h):
// Esc and Ctrl+C by name, the terminal's resize and termination pseudo-keys
// as the events they are, and every other key as Key::Other.
#pragma once

#include <string_view>

#include "console/Keyboard.h"
#include "link/LinkKeys.h"

namespace kt {

// The transfer's name for a key string; Key::None for no key.
rvx::link::Key transferKey(std::string_view key);

class TransferKeys : public rvx::link::KeySource {
  public:
    explicit TransferKeys(rvx::Keyboard& keyboard) : keyboard_(keyboard) {}

    rvx::link::Key takeKey() override { return transferKey(keyboard_.readKey(0)); }
    int pollFd() const override { return keyboard_.pollFd(); }
    bool hasBufferedKey() override { return keyboard_.hasBufferedKey(); }

  private:
    rvx::Keyboard& keyboard_;
};

}  // namespace kt
