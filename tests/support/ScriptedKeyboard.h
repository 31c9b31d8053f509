// The scripted keyboard of the tests: keys in batches, as a test script
// gives them.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/Keyboard.h"
#include "console/Keys.h"

namespace rvx {

// Thrown by the scripted keyboard when a wait finds the script used up: the
// test's key sequence is over.
struct KeysExhausted : std::runtime_error {
    KeysExhausted() : std::runtime_error("scripted keys exhausted") {}
};

// Keys for tests, in batches. Each wait for a key lets the next batch arrive;
// the keys of a batch after its first one arrived with it (a burst in one
// read) and are waiting: the next key wait takes them in order, unless the
// program worked longer than a moment since (by the Ui's clock), which makes
// them keys typed ahead, discarded. A quick look at the keyboard (time-out 0)
// sees only keys that arrived. A wait with a time-out when no batch is left
// gives no key; a wait without one throws KeysExhausted.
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

inline void ScriptedKeyboard::add(const std::vector<std::string>& keys) {
    for (const auto& k : keys) batches_.push_back({k});
}

inline void ScriptedKeyboard::addTogether(const std::vector<std::string>& keys) {
    if (!keys.empty()) batches_.push_back(keys);
}

inline void ScriptedKeyboard::type(const std::string& text) {
    for (char c : text) batches_.push_back({std::string(1, c)});
}

inline void ScriptedKeyboard::paste(const std::string& text) {
    std::vector<std::string> batch{keys::PasteBegin};
    for (char c : text) batch.push_back(std::string(1, c));
    batch.push_back(keys::PasteEnd);
    batches_.push_back(std::move(batch));
}

inline std::string ScriptedKeyboard::readKey(int timeoutMs) {
    if (arrived_.empty() && timeoutMs != 0) {
        if (batches_.empty()) {
            if (timeoutMs < 0) throw KeysExhausted();
            return {};
        }
        for (auto& k : batches_.front()) arrived_.push_back(std::move(k));
        batches_.pop_front();
    }
    if (arrived_.empty()) return {};
    std::string k = std::move(arrived_.front());
    arrived_.pop_front();
    ++keysRead_;
    if (onKey) onKey(k);
    return k;
}

}  // namespace rvx
