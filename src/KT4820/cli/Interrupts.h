// The keyboard of the command-line modes: no key is read from the terminal
// (standard input stays the script's); Ctrl+C (SIGINT) comes to the clone
// transfer as Esc, which stops a read and which a write ignores, and SIGTERM,
// SIGHUP and the other signals that ask the program to end (SIGQUIT, SIGUSR1,
// ...; SIGPIPE aside) as Key::Terminate, which ends the transfer as failed.
//
// The signal handlers write the signal's number into a pipe whose read end
// is pollFd(), so the transfer's wait wakes at once. The handlers are
// installed by the constructor and the previous ones put back by the
// destructor; one Interrupts exists at a time.
#pragma once

#include <functional>

#include "link/LinkKeys.h"

namespace kt::cli {

// A pipe whose ends never block and are not inherited (how a signal or
// another thread wakes a wait); false, both ends -1, when there is none.
bool openPipe(int fds[2]);

class Interrupts : public rvx::link::KeySource {
  public:
    Interrupts();
    ~Interrupts() override;
    Interrupts(const Interrupts&) = delete;
    Interrupts& operator=(const Interrupts&) = delete;

    rvx::link::Key takeKey() override;
    int pollFd() const override { return fds_[0]; }

    // Called with each Ctrl+C as it is taken.
    std::function<void()> onInterrupt;
    // The termination signal that came (SIGTERM, SIGHUP, ...), or 0.
    int terminatedBy() const { return terminatedBy_; }
    bool interrupted() const { return interrupted_; }

  private:
    int fds_[2] = {-1, -1};
    int terminatedBy_ = 0;
    bool interrupted_ = false;
};

}  // namespace kt::cli
