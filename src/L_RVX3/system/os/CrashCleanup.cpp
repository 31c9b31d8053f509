#include "os/CrashCleanup.h"

#include <limits.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace rvx {
namespace {

// A slot is free, being filled (the handler leaves it alone), or live.
enum SlotState : int { kFree = 0, kFilling = 1, kLive = 2 };
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free atomics");

// A signal handler can reach nothing but static storage.
struct PortSlot {
    std::atomic<int> state{kFree};
    int fd = -1;
    termios settings{};
};
struct FileSlot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX + 1] = {};
};
PortSlot gPorts[kCleanupSlots];
FileSlot gFiles[kCleanupSlots];
std::atomic<pid_t> gShell{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the handler needs lock-free atomics");

// How long a crashed program gives its hung-up shell to end before SIGKILL.
constexpr int kShellGraceMs = 300;

// The shell hung up; still there after the grace (a shell that ignores the
// hang-up), it is killed: never left running as an orphan.
void endShell(pid_t shell) {
    hangUpShell(shell, SIGHUP);
    const timespec slice{0, 10 * 1000000L};
    for (int waited = 0; waited < kShellGraceMs; waited += 10) {
        if (::waitpid(shell, nullptr, WNOHANG) == shell) return;
        ::nanosleep(&slice, nullptr);
    }
    hangUpShell(shell, SIGKILL);
}

// A free slot, now being filled; -1 when every slot is taken.
template <typename Slot>
int claimSlot(Slot (&slots)[kCleanupSlots]) {
    for (int i = 0; i < kCleanupSlots; ++i) {
        // A failed exchange writes the slot's real state into expected, so it is set anew for each
        // slot. Otherwise, after a live slot 0, expected would be kLive and a live slot 1 would
        // match and be taken from its owner.
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling)) return i;
    }
    return -1;
}

void onFatal(int sig) {
    // Cleanup comes first, because the raised signal then meets the default action and ends the
    // program as that signal does.
    fatalSignalCleanup();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

CleanupPort::CleanupPort(int fd, const termios& settings) {
    // A negative fd is tested first and claims no slot; slot_ then stays -1 and the destructor
    // frees nothing.
    if (fd < 0 || (slot_ = claimSlot(gPorts)) < 0) return;
    PortSlot& s = gPorts[slot_];
    s.fd = fd;
    s.settings = settings;
    // Stored last, with release order: a handler that loads kLive also sees the fd and settings
    // written before it.
    s.state.store(kLive, std::memory_order_release);
}

CleanupPort::~CleanupPort() {
    if (slot_ >= 0) gPorts[slot_].state.store(kFree, std::memory_order_release);
}

CleanupFile::CleanupFile(const std::string& path) {
    // A path of exactly PATH_MAX bytes fits, as the array has one more for the terminating null.
    if (path.empty() || path.size() > PATH_MAX || (slot_ = claimSlot(gFiles)) < 0) return;
    FileSlot& s = gFiles[slot_];
    std::memcpy(s.path, path.c_str(), path.size() + 1);
    s.state.store(kLive, std::memory_order_release);
}

CleanupFile::~CleanupFile() {
    if (slot_ >= 0) gFiles[slot_].state.store(kFree, std::memory_order_release);
}

void takeTerminalBack() {
    if (!::isatty(STDIN_FILENO)) return;
    const pid_t own = ::getpgrp();
    if (::tcgetpgrp(STDIN_FILENO) == own) return;
    // Asked from the background, which would otherwise stop the program.
    struct sigaction ignore {
    }, kept{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGTTOU, &ignore, &kept);
    ::tcsetpgrp(STDIN_FILENO, own);
    ::sigaction(SIGTTOU, &kept, nullptr);
}

CleanupShell::CleanupShell(pid_t shell) {
    gShell.store(shell, std::memory_order_release);
}

CleanupShell::~CleanupShell() {
    gShell.store(0, std::memory_order_release);
}

void hangUpShell(pid_t shell, int sig) {
    // The foreground group is asked before the shell goes, which may give
    // the terminal back.
    const pid_t foreground = ::isatty(STDIN_FILENO) ? ::tcgetpgrp(STDIN_FILENO) : -1;
    const pid_t own = ::getpgrp();
    for (int s : {sig, SIGCONT}) {
        if (foreground > 0 && foreground != own) ::kill(-foreground, s);
        if (shell != own) ::kill(-shell, s);
        ::kill(shell, s);
    }
}

void fatalSignalCleanup() {
    for (PortSlot& s : gPorts) {
        if (s.state.load(std::memory_order_acquire) != kLive) continue;
        ::tcsetattr(s.fd, TCSANOW, &s.settings);
#ifdef TIOCNXCL
        ::ioctl(s.fd, TIOCNXCL);
#endif
    }
    // Files first, then the directories they were in.
    for (FileSlot& s : gFiles)
        if (s.state.load(std::memory_order_acquire) == kLive) ::unlink(s.path);
    for (FileSlot& s : gFiles)
        if (s.state.load(std::memory_order_acquire) == kLive) ::rmdir(s.path);
    if (const pid_t shell = gShell.exchange(0)) {
        endShell(shell);
        takeTerminalBack();
    }
}

const std::vector<int>& crashSignals() {
    static const std::vector<int> signals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
    return signals;
}

const std::vector<int>& terminationSignals() {
    static const std::vector<int> signals = [] {
        std::vector<int> s = {SIGHUP,  SIGINT,    SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                              SIGPIPE, SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP, SIGXCPU};
#ifdef __linux__
        for (int sig : {SIGIO, SIGPWR, SIGSTKFLT}) s.push_back(sig);
        // The real-time bounds may be known only at run time, so they are walked in a loop.
        for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) s.push_back(sig);
#endif
        return s;
    }();
    return signals;
}

void installSignalHandler(const std::vector<int>& signals, void (*handler)(int), bool resetHand) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = resetHand ? SA_RESETHAND : 0;
    for (int sig : signals) ::sigaction(sig, &sa, nullptr);
}

void installFatalSignalCleanup() {
    installSignalHandler(crashSignals(), onFatal, true);
    installSignalHandler(terminationSignals(), onFatal, true);
}

void ignoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace rvx
