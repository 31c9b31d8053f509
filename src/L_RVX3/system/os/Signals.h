// Signal dispositions changed for a while: a ScopedSignal sets one and puts
// the one it found back when it goes out of scope, so that no early return
// can leave a signal ignored.
#pragma once

#include <signal.h>

namespace rvx {

class ScopedSignal {
  public:
    // Sets handler (SIG_IGN, SIG_DFL or a function) for sig, without
    // SA_RESTART.
    ScopedSignal(int sig, void (*handler)(int)) : sig_(sig) {
        struct sigaction sa {};
        sa.sa_handler = handler;
        sigemptyset(&sa.sa_mask);
        active_ = ::sigaction(sig, &sa, &saved_) == 0;
    }
    ~ScopedSignal() {
        if (active_) ::sigaction(sig_, &saved_, nullptr);
    }
    ScopedSignal(const ScopedSignal&) = delete;
    ScopedSignal& operator=(const ScopedSignal&) = delete;

  private:
    int sig_;
    bool active_ = false;
    struct sigaction saved_ {};
};

}  // namespace rvx
