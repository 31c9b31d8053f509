#include "os/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace rvx {
namespace {

// The signals the program may ignore or catch for a while; the child gets
// their defaults (a caught one gets its default at exec anyway, an ignored
// one would stay ignored).
constexpr int kResetSignals[] = {SIGINT,  SIGQUIT, SIGPIPE, SIGTERM, SIGHUP,
                                 SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ};

// The pointers exec takes, over strings that outlive them.
std::vector<char*> execList(const std::vector<std::string>& words) {
    std::vector<char*> list;
    for (const std::string& w : words) list.push_back(const_cast<char*>(w.c_str()));
    list.push_back(nullptr);
    return list;
}

// Frees the spawn attributes and file actions on every path out.
struct SpawnSetup {
    posix_spawnattr_t attr{};
    posix_spawn_file_actions_t actions{};
    bool haveAttr = false, haveActions = false;
    ~SpawnSetup() {
        if (haveActions) posix_spawn_file_actions_destroy(&actions);
        if (haveAttr) posix_spawnattr_destroy(&attr);
    }
};

}  // namespace

// posix_spawnp gives everything the program needs of a child: the search in
// PATH, the process group (POSIX_SPAWN_SETPGROUP), signal defaults and an
// empty mask, the standard descriptors (dup2 file actions; every other
// descriptor of the program is close-on-exec), and the errno of a failed
// exec as its answer.
int startProcess(const std::vector<std::string>& argv, const ChildFds& fds, pid_t& pid) {
    if (argv.empty() || argv[0].empty()) return ENOENT;
    std::vector<char*> args = execList(argv);

    SpawnSetup s;
    if (int e = posix_spawnattr_init(&s.attr)) return e;
    s.haveAttr = true;
    if (int e = posix_spawn_file_actions_init(&s.actions)) return e;
    s.haveActions = true;

    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : kResetSignals) sigaddset(&defaults, sig);
    sigemptyset(&none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (fds.ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&s.attr, 0);
    }
    posix_spawnattr_setsigdefault(&s.attr, &defaults);
    posix_spawnattr_setsigmask(&s.attr, &none);
    posix_spawnattr_setflags(&s.attr, flags);
    const int targets[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    const int sources[] = {fds.in, fds.out, fds.err};
    for (int i = 0; i < 3; ++i)
        if (sources[i] >= 0) posix_spawn_file_actions_adddup2(&s.actions, sources[i], targets[i]);

    pid_t child = -1;
    const int e = posix_spawnp(&child, args[0], &s.actions, &s.attr, args.data(), environ);
    if (e != 0) return e;
    pid = child;
    return 0;
}

namespace {

// The signals' defaults and an empty mask, as startProcess gives them; safe
// between fork and exec.
void defaultSignals() {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int sig : kResetSignals) ::sigaction(sig, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

int startTerminalProcess(const std::string& path, const std::vector<std::string>& argv,
                         const std::vector<std::string>& env, pid_t& pid) {
    std::vector<char*> args = execList(argv), envp = execList(env);
    // The terminal goes to the child only when the program holds it.
    const bool foreground = ::isatty(STDIN_FILENO) && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
    // The exec's errno comes back through a pipe that the exec closes.
    int report[2];
    if (::pipe(report) != 0) return errno;
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);
    const pid_t child = ::fork();
    if (child < 0) {
        const int e = errno;
        ::close(report[0]);
        ::close(report[1]);
        return e;
    }
    if (child == 0) {
        // Only what is safe between fork and exec.
        ::setpgid(0, 0);
        if (foreground) {
            ::signal(SIGTTOU, SIG_IGN);  // the group is not in the foreground yet
            ::tcsetpgrp(STDIN_FILENO, ::getpid());
        }
        defaultSignals();
        ::execve(path.c_str(), args.data(), envp.data());
        const int e = errno;
        (void)!::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::setpgid(child, child);  // whichever of the two comes first
    ::close(report[1]);
    int e = 0;
    ssize_t n;
    while ((n = ::read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof e)) {
        int status = 0;
        waitProcess(child, status);
        return e;
    }
    pid = child;
    return 0;
}

bool waitProcess(pid_t pid, int& status) {
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, 0);
        if (r == pid) return true;
        if (r < 0 && errno == EINTR) continue;
        return false;
    }
}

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

namespace {

// 0 when path can be run; else why not.
int runnable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0) return EACCES;
    return 0;
}

}  // namespace

int findProgram(const std::string& name, std::string& path) {
    if (name.empty()) return ENOENT;
    if (name.find('/') != std::string::npos) {
        const int e = runnable(name);
        if (e == 0) path = name;
        return e;
    }
    const char* setting = std::getenv("PATH");
    const std::string_view dirs = setting ? setting : "/usr/bin:/bin";
    // As exec: the first that runs; failing that, "no permission" wins
    // over "not found".
    int found = ENOENT;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = dirs.find(':', start);
        const std::string_view dir = dirs.substr(start, colon - start);
        std::string candidate(dir.empty() ? std::string_view(".") : dir);
        candidate.push_back('/');
        candidate.append(name);
        const int e = runnable(candidate);
        if (e == 0) {
            path = candidate;
            return 0;
        }
        if (e == EACCES) found = EACCES;
        if (colon == std::string_view::npos) return found;
        start = colon + 1;
    }
}

bool programFound(const std::string& name) {
    std::string path;
    return findProgram(name, path) == 0;
}

}  // namespace rvx
