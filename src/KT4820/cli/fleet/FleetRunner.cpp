#include "cli/fleet/FleetRunner.h"

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cli/Interrupts.h"
#include "os/CrashCleanup.h"

namespace kt::cli {
namespace {

void closePipe(int fds[2]) {
    for (int i = 0; i < 2; ++i)
        if (fds[i] >= 0) ::close(fds[i]);
}

// A byte into the pipe; a full pipe is readable already.
void poke(int fd) {
    const char c = 0;
    (void)!::write(fd, &c, 1);
}

// Reads every byte waiting.
void drain(int fd) {
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

// The signals that end the program blocked on this thread (and on the
// threads it starts) while it lives.
class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : rvx::terminationSignals()) sigaddset(&set, sig);
        ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t saved_{};
};

// This thread, and the threads it starts meanwhile, on the one processor it
// runs on (the threads stay there). The jobs wait nearly all the time and wake a few times a
// block; moving them from one processor to another at each wake costs more
// than all their work. A system without the call leaves them where they are.
class OneProcessor {
  public:
    OneProcessor() {
#ifdef __linux__
        const int cpu = ::sched_getcpu();
        if (cpu < 0 || ::sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
#endif
    }
    ~OneProcessor() {
#ifdef __linux__
        if (pinned_) ::sched_setaffinity(0, sizeof saved_, &saved_);
#endif
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

  private:
#ifdef __linux__
    cpu_set_t saved_{};
#endif
    bool pinned_ = false;
};

}  // namespace

PostedKeys::PostedKeys() {
    openPipe(fds_);
}

PostedKeys::~PostedKeys() {
    closePipe(fds_);
}

void PostedKeys::post(rvx::link::Key key) {
    // Under the lock, so that the pipe holds a byte for each key waiting and
    // never one without a key.
    const std::lock_guard<std::mutex> lock(mutex_);
    keys_.push_back(key);
    if (fds_[1] >= 0) poke(fds_[1]);
}

rvx::link::Key PostedKeys::takeKey() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (keys_.empty()) return rvx::link::Key::None;
    // The pipe stays readable while keys wait, and falls quiet with the last.
    if (fds_[0] >= 0) {
        char c;
        (void)!::read(fds_[0], &c, 1);
    }
    const rvx::link::Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool PostedKeys::hasBufferedKey() {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Without a pipe, a key is only ever seen by looking.
    return fds_[0] < 0 && !keys_.empty();
}

FleetRunner::FleetRunner(std::size_t count, const Job& job) {
    openPipe(wake_);
    for (std::size_t i = 0; i < count; ++i) keys_.push_back(std::make_unique<PostedKeys>());
    running_ = count;
    // The jobs' threads inherit the mask and the processor.
    const SignalsBlocked blocked;
    const OneProcessor one;
    threads_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        try {
            threads_.emplace_back([this, i, job] {
                try {
                    job(i, *keys_[i], *this);
                } catch (...) {
                    // What the job leaves unset says it ended without a result.
                }
                --running_;
                changed();
            });
        } catch (const std::system_error&) {
            // No more threads to be had: the jobs not started never run.
            running_ -= count - i;
            break;
        }
    }
}

FleetRunner::~FleetRunner() {
    for (std::thread& t : threads_) t.join();
    closePipe(wake_);
}

void FleetRunner::changed() {
    if (wake_[1] >= 0) poke(wake_[1]);
}

bool FleetRunner::wait(int otherFd, int timeoutMs) {
    // Without the pipe, the end of a job is only seen by looking again.
    constexpr int kLookAgainMs = 100;
    if (wake_[0] < 0 && (timeoutMs < 0 || timeoutMs > kLookAgainMs)) timeoutMs = kLookAgainMs;
    pollfd p[2] = {{wake_[0], POLLIN, 0}, {otherFd, POLLIN, 0}};
    if (::poll(p, 2, timeoutMs) <= 0) return false;
    if (p[0].revents & POLLIN) drain(wake_[0]);
    return otherFd >= 0 && (p[1].revents & POLLIN) != 0;
}

void FleetRunner::post(std::size_t index, rvx::link::Key key) {
    if (index < keys_.size()) keys_[index]->post(key);
}

}  // namespace kt::cli
