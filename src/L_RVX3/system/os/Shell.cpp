#include "os/Shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "os/Clock.h"
#include "os/CrashCleanup.h"
#include "os/Process.h"
#include "os/ShellHook.h"
#include "os/Signals.h"
#include "text/Text.h"

extern char** environ;

namespace rvx {
namespace {

constexpr std::int64_t kHangUpGraceMs = 300;  // after the hang-up, until SIGKILL
constexpr std::size_t kLongestEndFile = 65536;

std::string failureText(const std::string& program, int e) {
    return "cannot start the shell " + shownValue(program, 60) + ": " + std::strerror(e);
}

// The directory of one run of the shell, made private (mode 0700), with the
// hook's files; it and everything in it go with the object, and with a crash.
class PrivateDirectory {
  public:
    PrivateDirectory() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = makePath(tmp && tmp[0] == '/' ? tmp : "/tmp", "kt4820-shell.XXXXXX");
        if (!::mkdtemp(pattern.data())) return;
        path_ = pattern;
        cleanups_.push_back(std::make_unique<CleanupFile>(path_));
    }
    ~PrivateDirectory() {
        if (path_.empty()) return;
        for (const std::string& name : names_) ::unlink(makePath(path_, name).c_str());
        ::rmdir(path_.c_str());
    }
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;

    const std::string& path() const { return path_; }
    // A name that may come to be in the directory (the shell writes it).
    void expect(const std::string& name) {
        names_.push_back(name);
        cleanups_.push_back(std::make_unique<CleanupFile>(makePath(path_, name)));
    }
    // A new file of the directory; false when it could not be written whole.
    bool write(const std::string& name, const std::string& text) {
        if (path_.empty()) return false;
        expect(name);
        const int fd = ::open(makePath(path_, name).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const bool whole =
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        return ::close(fd) == 0 && whole;
    }
    std::string read(const std::string& name) const {
        std::string text;
        const int fd = ::open(makePath(path_, name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return text;
        char buf[4096];
        ssize_t n;
        while (text.size() < kLongestEndFile && (n = ::read(fd, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        return text;
    }

  private:
    std::string path_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<CleanupFile>> cleanups_;
};

// The program's environment with the hook's variables set.
std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& set) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : set) replaced = replaced || entry.starts_with(name + "=");
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [name, value] : set) env.push_back(name + "=" + value);
    return env;
}

void onChild(int) {}

// SIGCHLD and every signal that ends the program, held back while the shell
// runs, so that they come only while the wait sleeps (none is lost between
// a look and the sleep).
class HeldSignals {
  public:
    HeldSignals() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGCHLD);
        for (int sig : terminationSignals()) sigaddset(&held, sig);
        ::pthread_sigmask(SIG_BLOCK, &held, &saved_);
    }
    ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    // The mask as it was: what the sleep lets through.
    const sigset_t& saved() const { return saved_; }

  private:
    sigset_t saved_{};
};

// Sleeps until a signal comes (SIGCHLD among them), the terminal fd hangs up
// (-1: none looked at) or ms pass (-1: no limit), with mask while it sleeps;
// true when fd hung up.
bool sleepForEvent(int fd, std::int64_t ms, const sigset_t& mask) {
    const timespec limit{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
#ifdef __linux__
    struct pollfd p {
        fd, 0, 0
    };
    const int r =
        ::ppoll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, ms >= 0 ? &limit : nullptr, &mask);
    return r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    // Elsewhere a hang-up is seen when the shell ends with it.
    (void)fd;
    ::pselect(0, nullptr, nullptr, nullptr, ms >= 0 ? &limit : nullptr, &mask);
    return false;
#endif
}

// The shell while it runs: named for the crash clean-up, and hung up on any
// way out of the wait that did not see it end.
class RunningShell {
  public:
    RunningShell(pid_t pid, const sigset_t& mask) : pid_(pid), mask_(mask), crash_(pid) {}
    ~RunningShell() {
        if (!ended_) end();
    }
    RunningShell(const RunningShell&) = delete;
    RunningShell& operator=(const RunningShell&) = delete;

    // Whether the shell has ended (it is then reaped).
    bool ended() {
        int status = 0;
        for (;;) {
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r < 0 && errno == EINTR) continue;
            ended_ = ended_ || r == pid_ || (r < 0 && errno == ECHILD);
            return ended_;
        }
    }
    // Hang-up, a moment to end, then SIGKILL for what is left.
    void end() {
        hangUpShell(pid_, SIGHUP);
        SteadyClock clock;
        const std::int64_t killAt = clock.nowMs() + kHangUpGraceMs;
        while (!ended()) {
            const std::int64_t left = killAt - clock.nowMs();
            if (left <= 0) {
                hangUpShell(pid_, SIGKILL);
                int status = 0;
                waitProcess(pid_, status);
                ended_ = true;
                return;
            }
            sleepForEvent(-1, left, mask_);
        }
    }
    const sigset_t& mask() const { return mask_; }

  private:
    pid_t pid_;
    const sigset_t& mask_;
    CleanupShell crash_;
    bool ended_ = false;
};

// Until the shell ends, or until endRequested asks the program to end and
// the shell has been ended.
void waitForShell(RunningShell& shell, int watchFd, const std::function<bool()>& endRequested) {
    int fd = watchFd;
    for (;;) {
        if (shell.ended()) return;
        if (endRequested && endRequested()) return shell.end();
        // A hang-up is looked at once: endRequested says what it means.
        if (sleepForEvent(fd, -1, shell.mask())) fd = -1;
    }
}

// The hook's files in a private directory; null, and no hook, when they
// could not be made (the shell then runs without it).
std::unique_ptr<PrivateDirectory> preparedHook(ShellHookKind kind, ShellHook& hook) {
    if (kind == ShellHookKind::None) return nullptr;
    auto dir = std::make_unique<PrivateDirectory>();
    if (dir->path().empty()) return nullptr;
    hook = makeShellHook(kind, dir->path(), [](const char* name) { return std::getenv(name); });
    for (const auto& [name, text] : hook.files) {
        if (!dir->write(name, text)) {
            hook = {};
            return nullptr;
        }
    }
    dir->expect(kShellEndFile);
    return dir;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> shellCommandLine() {
    return shellCommand(std::getenv("SHELL"), isRegularFile);
}

std::string PosixShell::cannotStart() {
    const std::vector<std::string> words = shellCommandLine();
    std::string path;
    const int e = findProgram(words.front(), path);
    return e == 0 ? std::string() : failureText(words.front(), e);
}

ShellRun PosixShell::run(std::string& endDirectory, const std::string& greeting) {
    const std::vector<std::string> words = shellCommandLine();
    ShellRun result;
    result.program = words.front();
    std::string path;
    if (const int e = findProgram(words.front(), path)) {
        result.failure = failureText(words.front(), e);
        return result;
    }
    // The hook, where the shell has one and its files could be made.
    const ShellHookKind kind = shellHookKind(words.front());
    result.unfollowed = kind == ShellHookKind::None;
    ShellHook hook;
    const std::unique_ptr<PrivateDirectory> dir = preparedHook(kind, hook);
    std::vector<std::string> argv = {words.front()};
    argv.insert(argv.end(), hook.arguments.begin(), hook.arguments.end());
    argv.insert(argv.end(), words.begin() + 1, words.end());

    if (!greeting.empty()) {
        const std::string line = greeting + "\n";
        (void)!::write(STDOUT_FILENO, line.data(), line.size());
    }
    {
        const ScopedSignal quietInt(SIGINT, SIG_IGN), quietQuit(SIGQUIT, SIG_IGN);
        const HeldSignals held;
        const ScopedSignal childNoted(SIGCHLD, onChild);
        pid_t pid = -1;
        if (const int e =
                startTerminalProcess(path, argv, environmentWith(hook.environment), pid)) {
            result.failure = failureText(words.front(), e);
        } else {
            RunningShell shell(pid, held.saved());
            waitForShell(shell, watchFd, endRequested);
        }
    }
    takeTerminalBack();
    if (dir) {
        const std::string ended = shellEndDirectory(dir->read(kShellEndFile));
        if (!ended.empty()) endDirectory = ended;
    }
    return result;
}

}  // namespace rvx
