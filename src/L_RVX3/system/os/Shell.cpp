#include "os/Shell.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "os/Clock.h"
#include "os/Process.h"
#include "os/Signals.h"

#ifdef __linux__
#include <pthread.h>
#include <sys/ptrace.h>
#endif
#ifdef __APPLE__
#include <libproc.h>
#include <sys/proc_info.h>
#endif

namespace rvx {
namespace {

// The current directory of a running process; false when it cannot be read.
bool processDirectory(pid_t pid, std::string& directory) {
#ifdef __APPLE__
    struct proc_vnodepathinfo info {};
    if (proc_pidinfo(pid, PROC_PIDVNODEPATHINFO, 0, &info, sizeof info) != sizeof info)
        return false;
    directory = info.pvi_cdir.vip_path;
    return !directory.empty();
#else
    const std::string link = "/proc/" + std::to_string(pid) + "/cwd";
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) return false;
    directory.assign(buf.data(), static_cast<std::size_t>(n));
    // A directory removed while the shell stood in it reads " (deleted)".
    return directory[0] == '/' && !directory.ends_with(" (deleted)");
#endif
}

// Takes the terminal back when the shell left another process group in the
// foreground (a job-control shell may).
void reclaimTerminal() {
    if (!::isatty(STDIN_FILENO)) return;
    const pid_t group = ::getpgrp();
    if (::tcgetpgrp(STDIN_FILENO) == group) return;
    const ScopedSignal quietTtou(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(STDIN_FILENO, group);
}

// A hang-up to the shell and to its process group when it made one of its
// own (a job-control shell does), and a SIGCONT in case it was stopped.
void hangUpShell(pid_t pid, int sig) {
    const bool ownGroup = ::getpgid(pid) == pid;
    for (int s : {sig, SIGCONT}) {
        if (ownGroup) ::killpg(pid, s);
        ::kill(pid, s);
    }
}

constexpr int kLookMs = 20;          // how often the shell's state is looked at
constexpr int kHangUpGraceMs = 300;  // after the hang-up, until SIGKILL

#ifdef __linux__
// The shell is traced from before it starts (it is its parent that traces
// it, as a debugger does), with a stop as it exits: then, and only then, its
// last directory can be read for certain (once it has exited, it is gone),
// also after a "cd DIR; exit" quicker than any look in between.
constexpr int kWaitTraced = __WALL;

bool traceShell(pid_t pid) {
    return ::ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACEEXIT) == 0;
}

// A stop of the traced shell, and the shell let go on as it would have
// without the tracing: its exit (the directory read first), a stop of its
// own (kept until a SIGCONT comes), or a signal on its way to it.
void resumeTraced(pid_t pid, int status, std::string& directory) {
    const int event = status >> 16, sig = WSTOPSIG(status);
    if (event == PTRACE_EVENT_EXIT) {
        processDirectory(pid, directory);
        ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    } else if (event == PTRACE_EVENT_STOP) {
        const bool stopped = sig == SIGSTOP || sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU;
        ::ptrace(stopped ? PTRACE_LISTEN : PTRACE_CONT, pid, nullptr, nullptr);
    } else {
        ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(sig)));
    }
}

// SIGCHLD blocked for as long as the shell runs, so that the wait below
// wakes at once for each stop and the end of the shell.
class ChildSignalBlocked {
  public:
    ChildSignalBlocked() {
        sigset_t child;
        sigemptyset(&child);
        sigaddset(&child, SIGCHLD);
        ::pthread_sigmask(SIG_BLOCK, &child, &saved_);
    }
    ~ChildSignalBlocked() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    ChildSignalBlocked(const ChildSignalBlocked&) = delete;
    ChildSignalBlocked& operator=(const ChildSignalBlocked&) = delete;

  private:
    sigset_t saved_{};
};

// Until something happens to a child (or a signal comes), at most ms.
void waitForChild(int ms) {
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    const timespec limit{0, ms * 1000000L};
    ::sigtimedwait(&child, nullptr, &limit);
}
#else
// Elsewhere the shell's directory is only looked at while it runs.
constexpr int kWaitTraced = 0;
bool traceShell(pid_t) {
    return false;
}
void resumeTraced(pid_t, int, std::string&) {}
struct ChildSignalBlocked {};
void waitForChild(int ms) {
    napMs(ms);
}
#endif

}  // namespace

std::string shellProgram() {
    const char* shell = std::getenv("SHELL");
    if (shell) {
        std::string s = shell;
        if (s.find_first_not_of(" \t") != std::string::npos) return s;
    }
    return "/bin/sh";
}

bool PosixShell::run(std::string& endDirectory, const std::string& greeting) {
    if (!greeting.empty()) {
        const std::string line = greeting + "\n";
        (void)!::write(STDOUT_FILENO, line.data(), line.size());
    }
    {
        const ScopedSignal quietInt(SIGINT, SIG_IGN), quietQuit(SIGQUIT, SIG_IGN);
        const ChildSignalBlocked blocked;
        pid_t pid = -1;
        if (startStoppedProcess({shellProgram()}, pid) != 0) return false;
        const bool traced = traceShell(pid);
        ::kill(pid, SIGCONT);
        std::string last;
        SteadyClock clock;
        std::int64_t killAt = -1;
        for (;;) {
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG | (traced ? kWaitTraced : 0));
            if (r == pid && (WIFEXITED(status) || WIFSIGNALED(status))) break;
            if (r == pid && WIFSTOPPED(status) && traced) {
                resumeTraced(pid, status, last);
                continue;
            }
            if (r < 0 && errno != EINTR) break;
            // Looked at meanwhile too, for a shell that could not be traced
            // (or is killed before its exit stop).
            std::string d;
            if (processDirectory(pid, d)) last = d;
            if (killAt < 0 && endRequested && endRequested()) {
                hangUpShell(pid, SIGHUP);
                killAt = clock.nowMs() + kHangUpGraceMs;
            } else if (killAt >= 0 && clock.nowMs() >= killAt) {
                hangUpShell(pid, SIGKILL);
            }
            waitForChild(kLookMs);
        }
        if (!last.empty()) endDirectory = last;
    }
    reclaimTerminal();
    return true;
}

}  // namespace rvx
