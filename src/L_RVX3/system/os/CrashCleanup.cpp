#include "os/CrashCleanup.h"

#include <limits.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace rvx {
namespace {

// A signal handler can reach nothing but static storage.
char gPath[PATH_MAX + 1];
volatile sig_atomic_t gNamed = 0;
termios gPortSettings;
volatile sig_atomic_t gPortFd = -1;

void onFatal(int sig) {
    fatalSignalCleanup();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

void removeOnFatalSignal(const std::string& path) {
    gNamed = 0;
    if (path.empty() || path.size() > PATH_MAX) return;
    std::memcpy(gPath, path.c_str(), path.size() + 1);
    gNamed = 1;
}

void restoreOnFatalSignal(int fd, const termios& settings) {
    gPortFd = -1;
    if (fd < 0) return;
    gPortSettings = settings;
    gPortFd = fd;
}

void fatalSignalCleanup() {
    if (gPortFd >= 0) {
        ::tcsetattr(gPortFd, TCSANOW, &gPortSettings);
#ifdef TIOCNXCL
        ::ioctl(gPortFd, TIOCNXCL);
#endif
    }
    gPortFd = -1;
    if (gNamed) ::unlink(gPath);
    gNamed = 0;
}

void installFatalSignalHandler(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                    SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGXCPU, SIGPIPE})
        ::sigaction(sig, &sa, nullptr);
#ifdef __linux__
    for (int sig : {SIGIO, SIGPWR, SIGSTKFLT}) ::sigaction(sig, &sa, nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) ::sigaction(sig, &sa, nullptr);
#endif
}

void installFatalSignalCleanup() {
    installFatalSignalHandler(onFatal);
}

}  // namespace rvx
