// The clock: a monotonic count of milliseconds, and sleeping.
#pragma once

#include <cstdint>

namespace rvx {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since some fixed point; never goes back.
    virtual std::int64_t nowMs() = 0;
    // Returns after about ms milliseconds.
    virtual void sleepMs(int ms) = 0;
};

class SteadyClock : public Clock {
  public:
    std::int64_t nowMs() override;
    void sleepMs(int ms) override;
};

}  // namespace rvx
