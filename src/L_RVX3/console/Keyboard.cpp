/*
 * Plays back a script of keys: a wait moves one batch from batches_ to arrived_, and readKey()
 * hands out arrived_ key by key before it touches the next batch.
 */
#include "console/Keyboard.h"

#include "console/Keys.h"

namespace rvx {

void ScriptedKeyboard::add(const std::vector<std::string>& keys) {
    for (const auto& k : keys) batches_.push_back({k});
}

void ScriptedKeyboard::addTogether(const std::vector<std::string>& keys) {
    // An empty batch would make an endless wait return without a key.
    if (!keys.empty()) batches_.push_back(keys);
}

void ScriptedKeyboard::type(const std::string& text) {
    for (char c : text) batches_.push_back({std::string(1, c)});
}

void ScriptedKeyboard::paste(const std::string& text) {
    std::vector<std::string> batch{keys::PasteBegin};
    for (char c : text) batch.push_back(std::string(1, c));
    batch.push_back(keys::PasteEnd);
    batches_.push_back(std::move(batch));
}

std::string ScriptedKeyboard::readKey(int timeoutMs) {
    // Time-out 0 sees only the rest of a batch already begun, never a new one.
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
