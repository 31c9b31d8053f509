// The keys the clone transfer acts on, and where it takes them from.
//
// Between its passes the transfer looks for a key, never waiting for one.
// It needs to know only which of a few keys came: Esc stops a receive;
// Ctrl+C, and Esc during a send, are refused with the reason; any other key
// is ignored. Two events come the same way: the terminal changed size (the
// screen is redrawn and the transfer goes on), and a termination signal
// (the transfer fails). The program hands the transfer its keyboard through
// this interface (the terminal's keys, or the signals of the command-line
// modes); the tests script it.
#pragma once

namespace rvx::link {

enum class Key {
    None,  // no key waiting
    Esc,
    CtrlC,
    Other,      // any other key
    Resize,     // the terminal changed size
    Terminate,  // a termination signal arrived
};

class KeySource {
  public:
    virtual ~KeySource() = default;
    // The key waiting, at once; Key::None when none is.
    virtual Key takeKey() = 0;
    // A file descriptor that turns readable when a key may have arrived (for
    // poll() beside the serial port), or -1.
    virtual int pollFd() const { return -1; }
    // True when a key is already waiting where poll() on pollFd() would not
    // see it.
    virtual bool hasBufferedKey() { return false; }
};

// No keys at all: a transfer that nobody at a keyboard follows.
class NoKeys : public KeySource {
  public:
    Key takeKey() override { return Key::None; }
};

}  // namespace rvx::link
