// Serial ports for tests: the simulated radio (tools/radio/RadioSim.h) on the
// far end of a line that lives in memory, on the tests' manual clock. A wait
// moves the clock on to the radio's next byte (or to the end of the wait), so
// a whole transfer runs in no real time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RadioSim.h"
#include "errors/ErrorState.h"
#include "link/SerialPort.h"
#include "os/Clock.h"

namespace test {

class SimulatedPorts : public rvx::SerialPorts {
  public:
    SimulatedPorts(rvx::Clock& clock, radiosim::Radio& radio) : clock_(clock), radio_(radio) {}

    // When not 0, open() fails with this number.
    int openError = 0;
    // When not 0, reads fail with this number from this many ms after opening.
    int readError = 0;
    std::int64_t readErrorAfterMs = 0;
    // Ports opened, and what the PC wrote.
    std::vector<int> opened;
    std::string written;
    // Called on every wait, to look at the screen during a transfer.
    std::function<void()> onWait;
    // What to do when the radio is on another device: empty as for a device
    // the user named.
    std::string advice;

    int open(int portNumber, int, std::unique_ptr<rvx::SerialPort>& port,
             std::string& reason) override {
        opened.push_back(portNumber);
        if (openError) {
            reason = "the test's device is missing";
            return openError;
        }
        port = std::make_unique<Port>(*this, clock_.nowMs());
        return 0;
    }
    std::string deviceName(int portNumber) override {
        return "/dev/simulated" + std::to_string(portNumber);
    }
    std::string otherDeviceAdvice(int) override { return advice; }

  private:
    class Port : public rvx::SerialPort {
      public:
        Port(SimulatedPorts& ports, std::int64_t openedMs) : p_(ports), openedMs_(openedMs) {}
        int readWaiting(rvx::Bytes& bytes) override {
            const std::int64_t now = p_.clock_.nowMs();
            if (p_.readError && now - openedMs_ >= p_.readErrorAfterMs) {
                failure_ = "the test's line failed";
                return p_.readError;
            }
            bytes += p_.radio_.takeDue(now * 1'000'000);
            if (p_.radio_.dropDue(now * 1'000'000)) {
                failure_ = "the line was dropped (hang-up)";
                return rvx::err::kDeviceIo;
            }
            return 0;
        }
        int discardWaiting() override {
            rvx::Bytes ignored;
            return readWaiting(ignored);
        }
        int write(std::string_view bytes) override {
            p_.written.append(bytes);
            p_.radio_.fromPc(bytes, p_.clock_.nowMs() * 1'000'000);
            return 0;
        }
        rvx::SerialWait wait(int, int timeoutMs, bool watchPort) override {
            if (p_.onWait) p_.onWait();
            const std::int64_t now = p_.clock_.nowMs();
            const std::int64_t next = p_.radio_.nextEventNs();
            std::int64_t until = now + timeoutMs;
            if (next >= 0 && watchPort)
                until = std::min(until, std::max(now, (next + 999'999) / 1'000'000));
            p_.clock_.sleepMs(static_cast<int>(until - now));
            return {true, false, false};
        }
        std::string failure() const override { return failure_; }

      private:
        SimulatedPorts& p_;
        std::int64_t openedMs_;
        std::string failure_;
    };

    rvx::Clock& clock_;
    radiosim::Radio& radio_;
};

// The ports of a test, lent to each mode that opens them (a mode owns the
// ports it opens).
class LentPorts : public rvx::SerialPorts {
  public:
    explicit LentPorts(rvx::SerialPorts& ports) : ports_(ports) {}
    int open(int n, int baud, std::unique_ptr<rvx::SerialPort>& port,
             std::string& reason) override {
        return ports_.open(n, baud, port, reason);
    }
    std::string deviceName(int n) override { return ports_.deviceName(n); }

  private:
    rvx::SerialPorts& ports_;
};

}  // namespace test
