/*
 * Starts child processes, waits for them and finds programs on the search path. startProcess()
 * forks, and the child either becomes the program or sends its errno back through a pipe, so the
 * caller learns of a failed exec as an ordinary error number. After a successful start the caller
 * owns the child and has to reap it with one of the waiting functions.
 */
#include "os/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace rvx {
namespace {

void closeQuietly(int fd) {
    if (fd >= 0) ::close(fd);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void execChild(char* const argv[], const ChildFds& fds, int report) {
    // Ignored signals and the signal mask survive exec, so both are reset; the print command, for
    // one, is started while SIGPIPE is ignored.
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU})
        ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (fds.in >= 0) ::dup2(fds.in, STDIN_FILENO);
    if (fds.out >= 0) ::dup2(fds.out, STDOUT_FILENO);
    if (fds.err >= 0) ::dup2(fds.err, STDERR_FILENO);
    // Closed only after all three copies are made, since out and err may be the same descriptor;
    // the second close then just fails.
    for (int fd : {fds.in, fds.out, fds.err})
        if (fd > STDERR_FILENO) ::close(fd);
    ::execvp(argv[0], argv);
    const int e = errno;
    ssize_t ignored = ::write(report, &e, sizeof e);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

int startProcess(const std::vector<std::string>& argv, const ChildFds& fds, pid_t& pid) {
    if (argv.empty() || argv[0].empty()) return ENOENT;
    std::vector<char*> args;
    // The array is built before the fork because allocating memory is not async-signal-safe in the
    // child. Its pointers refer to the caller's strings.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec), so the parent reads nothing.
    int report[2];
    if (::pipe(report) != 0) return errno;
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);

    const pid_t child = ::fork();
    if (child < 0) {
        const int e = errno;
        closeQuietly(report[0]);
        closeQuietly(report[1]);
        return e;
    }
    if (child == 0) execChild(args.data(), fds, report[1]);

    ::close(report[1]);
    int childErrno = 0;
    ssize_t n;
    do {
        // Blocks until the child execs or reports. End of file can arrive only because the parent
        // has closed its own writing end.
        n = ::read(report[0], &childErrno, sizeof childErrno);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    // A whole number means that exec failed: the child is reaped here and pid stays unset.
    if (n == static_cast<ssize_t>(sizeof childErrno)) {
        int status = 0;
        waitProcess(child, status);
        return childErrno != 0 ? childErrno : ENOENT;
    }
    pid = child;
    return 0;
}

// False means that waitpid failed for a reason other than an interruption, such as no such child.
bool waitProcess(pid_t pid, int& status) {
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, 0);
        if (r == pid) return true;
        if (r < 0 && errno == EINTR) continue;
        return false;
    }
}

// The result tells whether the question could be answered, ended what the answer is. Once ended is
// true the child is reaped and must not be waited for again.
bool pollProcess(pid_t pid, int& status, bool& ended) {
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            ended = true;
            return true;
        }
        if (r == 0) {
            ended = false;
            return true;
        }
        if (errno == EINTR) continue;
        return false;
    }
}

// 1500 gives 1 s and 500000000 ns. A signal can cut the nap short, as the rest is not slept.
void napMs(int ms) {
    struct timespec ts {
        ms / 1000, (ms % 1000) * 1000000L
    };
    ::nanosleep(&ts, nullptr);
}

bool programFound(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    const std::string_view dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = dirs.find(':', start);
        // In the last entry colon is npos, and substr cuts the oversized length to what remains.
        // An empty entry means the current directory.
        const std::string_view dir = dirs.substr(start, colon - start);
        std::string candidate(dir.empty() ? std::string_view(".") : dir);
        candidate.push_back('/');
        candidate.append(name);
        struct stat st {};
        // Directories usually pass the X_OK test too, hence the check for a regular file.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos) return false;
        start = colon + 1;
    }
}

}  // namespace rvx
