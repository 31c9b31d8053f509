#include "cli/Interrupts.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "link/LinkKeys.h"
#include "os/CrashCleanup.h"

namespace kt::cli {
namespace {

// A signal handler can reach nothing but a variable of static storage: the
// write end of the pipe of the one Interrupts that exists.
volatile sig_atomic_t gPipeWrite = -1;

void onSignal(int sig) {
    const int saved = errno;
    const unsigned char c = static_cast<unsigned char>(sig);
    if (gPipeWrite >= 0) (void)!::write(gPipeWrite, &c, 1);
    errno = saved;
}

// Every signal that asks the program to end, but SIGPIPE: a closed pipe ends
// the program quietly, as it ends cat.
std::vector<int> caughtSignals() {
    std::vector<int> signals;
    for (int sig : rvx::terminationSignals())
        if (sig != SIGPIPE) signals.push_back(sig);
    return signals;
}

std::vector<struct sigaction> gPrevious;

}  // namespace

bool openPipe(int fds[2]) {
    if (::pipe(fds) != 0) {
        fds[0] = fds[1] = -1;
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        ::fcntl(fds[i], F_SETFL, ::fcntl(fds[i], F_GETFL) | O_NONBLOCK);
        ::fcntl(fds[i], F_SETFD, FD_CLOEXEC);
    }
    return true;
}

Interrupts::Interrupts() {
    if (!openPipe(fds_)) return;
    gPipeWrite = fds_[1];
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    const std::vector<int> signals = caughtSignals();
    gPrevious.assign(signals.size(), {});
    for (std::size_t i = 0; i < signals.size(); ++i) sigaction(signals[i], &sa, &gPrevious[i]);
}

Interrupts::~Interrupts() {
    if (fds_[0] < 0) return;
    const std::vector<int> signals = caughtSignals();
    for (std::size_t i = 0; i < signals.size() && i < gPrevious.size(); ++i)
        sigaction(signals[i], &gPrevious[i], nullptr);
    gPipeWrite = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

rvx::link::Key Interrupts::takeKey() {
    if (fds_[0] < 0) return rvx::link::Key::None;
    unsigned char c = 0;
    if (::read(fds_[0], &c, 1) != 1) return rvx::link::Key::None;
    if (c == SIGINT) {
        interrupted_ = true;
        if (onInterrupt) onInterrupt();
        return rvx::link::Key::Esc;
    }
    terminatedBy_ = c;
    return rvx::link::Key::Terminate;
}

}  // namespace kt::cli
