// What a signal that ends the program leaves behind: with many serial ports
// open at once, every port gets its settings and its shared use back and
// every lock file goes, whether the signal is a crash or a plain request to
// end; and which signals count as which.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "link/PosixSerialPort.h"
#include "os/CrashCleanup.h"

namespace {

// One pseudo-terminal standing in for a device, its slave side held open
// here in its own (cooked) settings.
struct Pty {
    int master = -1, holder = -1;
    std::string device;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        device = ::ptsname(master);
        holder = ::open(device.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        ::tcgetattr(holder, &t);
        t.c_lflag |= ICANON | ECHO;
        ::tcsetattr(holder, TCSANOW, &t);
    }
    ~Pty() {
        ::close(holder);
        ::close(master);
    }
    bool cooked() const {
        termios t{};
        return ::tcgetattr(holder, &t) == 0 && (t.c_lflag & ICANON) != 0;
    }
    bool shared() const {
#ifdef TIOCGEXCL
        int exclusive = 0;
        return ::ioctl(holder, TIOCGEXCL, &exclusive) == 0 && exclusive == 0;
#else
        return true;
#endif
    }
};

std::vector<std::string> lockFiles(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("LCK..", 0) == 0)
            found.push_back(e.path().filename());
    return found;
}

// A child that opens every device (a lock file each), says so and then meets
// sig: by its own hand for a crash, from here otherwise. Its wait status.
int childOpensAllThenMeets(int sig, const std::vector<std::unique_ptr<Pty>>& ptys,
                           const std::string& locks) {
    const bool crash = std::find(rvx::crashSignals().begin(), rvx::crashSignals().end(), sig) !=
                       rvx::crashSignals().end();
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        rvx::installFatalSignalCleanup();
        std::vector<std::unique_ptr<rvx::PosixSerialPorts>> all;
        std::vector<std::unique_ptr<rvx::SerialPort>> open;
        for (const auto& p : ptys) {
            all.push_back(std::make_unique<rvx::PosixSerialPorts>(p->device));
            all.back()->lockDirectory = locks;
            std::string reason;
            open.emplace_back();
            if (all.back()->open(1, 2400, open.back(), reason) != 0) ::_exit(3);
        }
        (void)!::write(ready[1], "r", 1);
        char c = 0;
        (void)!::read(go[0], &c, 1);  // the signal comes while the child waits here
        ::raise(sig);
        ::_exit(4);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c = 0;
    const bool opened = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (opened) {
        // Every device is raw and locked while the child holds it.
        for (const auto& p : ptys) EXPECT_FALSE(p->cooked()) << p->device;
        EXPECT_EQ(lockFiles(locks).size(), ptys.size());
        if (crash)
            (void)!::write(go[1], "g", 1);
        else
            ::kill(pid, sig);
    }
    ::close(go[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(CrashCleanup, EveryOpenPortAndLockFileIsPutRightBeforeTheProgramEnds) {
    for (int sig : {SIGSEGV, SIGABRT, SIGQUIT, SIGTERM, SIGUSR1}) {
        test::TempDir locks;
        std::vector<std::unique_ptr<Pty>> ptys;
        for (int i = 0; i < 8; ++i) {
            ptys.push_back(std::make_unique<Pty>());
            ASSERT_GE(ptys.back()->holder, 0);
        }
        const int status = childOpensAllThenMeets(sig, ptys, locks.path());
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << sig << ", status " << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        for (const auto& p : ptys) {
            EXPECT_TRUE(p->cooked()) << "signal " << sig << ": " << p->device;
            EXPECT_TRUE(p->shared()) << "signal " << sig << ": " << p->device;
        }
        EXPECT_TRUE(lockFiles(locks.path()).empty()) << "signal " << sig;
    }
}

TEST(CrashCleanup, ATableFullOfEntriesRefusesMoreAndFreesOnesAsTheyGo) {
    test::TempDir dir;
    std::vector<std::unique_ptr<rvx::CleanupFile>> files;
    for (int i = 0; i < rvx::kCleanupSlots; ++i) {
        files.push_back(std::make_unique<rvx::CleanupFile>(dir.file(std::to_string(i))));
        EXPECT_TRUE(files.back()->held()) << i;
    }
    rvx::CleanupFile oneTooMany(dir.file("more"));
    EXPECT_FALSE(oneTooMany.held());
    files.erase(files.begin() + 5);
    rvx::CleanupFile again(dir.file("again"));
    EXPECT_TRUE(again.held());
    EXPECT_FALSE(rvx::CleanupFile("").held());
    EXPECT_FALSE(rvx::CleanupPort(-1, termios{}).held());
}

TEST(CrashCleanup, CrashesAreFewAndEveryOtherEndingSignalIsARequestToEnd) {
    const auto& crash = rvx::crashSignals();
    const auto& end = rvx::terminationSignals();
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        EXPECT_NE(std::find(crash.begin(), crash.end(), sig), crash.end()) << sig;
    EXPECT_EQ(crash.size(), 5u);
    for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU})
        EXPECT_NE(std::find(end.begin(), end.end(), sig), end.end()) << sig;
    for (int sig : {SIGXFSZ, SIGKILL, SIGSTOP, SIGCHLD, SIGWINCH, SIGSEGV})
        EXPECT_EQ(std::find(end.begin(), end.end(), sig), end.end()) << sig;
}

}  // namespace
