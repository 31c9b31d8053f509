/*
 * Reads the standard library's monotonic clock in whole milliseconds and blocks the calling
 * thread, keeping no state between calls.
 */
#include "os/Clock.h"

#include <chrono>
#include <thread>

namespace rvx {

std::int64_t SteadyClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace rvx
