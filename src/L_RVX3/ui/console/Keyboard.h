// The keyboard: key strings as the program sees them (console/Keys.h).
//
// The terminal's keyboard and the scripted keyboard of the tests
// (tests/support/ScriptedKeyboard.h) both give keys through this interface.
// A key that arrived before the program asks for one is "waiting"; after the
// program was busy for a while, the key wait discards those (Ui.h), so a
// keyboard must give a waiting key to a quick look (readKey with time-out 0)
// and keep a key that has not arrived for a wait.
#pragma once

#include <string>

namespace rvx {

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // The next key string, waiting up to timeoutMs milliseconds (negative: as
    // long as it takes); empty when none came in time.
    virtual std::string readKey(int timeoutMs) = 0;
    // A file descriptor that turns readable when a key may have arrived (for
    // poll() beside the serial port), or -1.
    virtual int pollFd() const { return -1; }
    // True when a key is already decoded and waiting, so poll() on pollFd()
    // would not see it.
    virtual bool hasBufferedKey() { return false; }
};

// A keyboard that never gives a key: for a run without a terminal (the
// command-line modes), where nothing may wait for one.
class NoKeyboard : public Keyboard {
  public:
    std::string readKey(int) override { return {}; }
};

}  // namespace rvx
