// A clock that moves only when the program sleeps, or when a test says so.
#pragma once

#include <cstdint>

#include "os/Clock.h"

namespace test {

class ManualClock : public rvx::Clock {
  public:
    std::int64_t now = 1000;
    std::int64_t nowMs() override { return now; }
    void sleepMs(int ms) override { now += ms; }
};

}  // namespace test
