// The keyboard: key strings as the program sees them (console/Keys.h).
//
// The terminal's keyboard and the scripted keyboard of the tests both give
// keys through this interface. A key that was pressed while the program was
// busy is "waiting"; the key wait discards those before it waits, so a
// keyboard must tell a waiting key (readKey with time-out 0) from one that
// arrives during a wait.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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

// Thrown by the scripted keyboard when a wait finds the script used up: the
// test's key sequence is over.
struct KeysExhausted : std::runtime_error {
    KeysExhausted() : std::runtime_error("scripted keys exhausted") {}
};

// Keys for tests, in batches. Each wait for a key lets the next batch arrive;
// the keys of a batch after its first one count as typed ahead (a key wait
// discards them). A wait with a time-out when no batch is left gives no key; a
// wait without one throws KeysExhausted.
class ScriptedKeyboard : public Keyboard {
public:
    ScriptedKeyboard() = default;
    explicit ScriptedKeyboard(const std::vector<std::string>& keys) { add(keys); }

    // One batch per key.
    void add(const std::vector<std::string>& keys);
    void add(const std::string& key) { batches_.push_back({key}); }
    // One batch whose keys arrive together.
    void addTogether(const std::vector<std::string>& keys);
    // Plain text, one batch per character.
    void type(const std::string& text);
    // Text pasted in one go: one batch, between the paste markers.
    void paste(const std::string& text);

    std::string readKey(int timeoutMs) override;
    // Called with each key as it is given out (a test can change the world
    // at that moment, for instance resize the console for keys::Resize).
    std::function<void(const std::string&)> onKey;
    bool empty() const { return batches_.empty() && arrived_.empty(); }
    std::size_t keysRead() const { return keysRead_; }

private:
    std::deque<std::vector<std::string>> batches_;
    std::deque<std::string> arrived_;
    std::size_t keysRead_ = 0;
};

}  // namespace rvx
