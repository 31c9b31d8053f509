// Keys for the clone transfer in tests (link/LinkKeys.h): keys already
// waiting when it looks, and Esc once the clock reaches a time.
#pragma once

#include <cstdint>
#include <deque>

#include "link/LinkKeys.h"
#include "os/Clock.h"

namespace test {

// Gives the keys waiting, one per look, in order.
class WaitingKeys : public rvx::link::KeySource {
  public:
    rvx::link::Key takeKey() override {
        if (waiting.empty()) return rvx::link::Key::None;
        const rvx::link::Key k = waiting.front();
        waiting.pop_front();
        return k;
    }
    std::deque<rvx::link::Key> waiting;
};

// Gives Esc once, at the first look after the clock has reached a time.
class EscAt : public rvx::link::KeySource {
  public:
    EscAt(rvx::Clock& clock, std::int64_t at) : clock_(clock), at_(at) {}
    rvx::link::Key takeKey() override {
        if (given_ || clock_.nowMs() < at_) return rvx::link::Key::None;
        given_ = true;
        return rvx::link::Key::Esc;
    }

  private:
    rvx::Clock& clock_;
    std::int64_t at_;
    bool given_ = false;
};

}  // namespace test
