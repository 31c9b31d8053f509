#include "os/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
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
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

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

int startStoppedProcess(const std::vector<std::string>& argv, pid_t& pid) {
    if (argv.empty() || argv[0].empty()) return ENOENT;
    if (!programFound(argv[0])) return ENOENT;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return errno;
    if (child == 0) {
        // Only what is safe between fork and exec: the signals' defaults and
        // an empty mask, as startProcess gives them, then the stop.
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        sigemptyset(&defaults.sa_mask);
        for (int sig : kResetSignals) ::sigaction(sig, &defaults, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::raise(SIGSTOP);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(child, &status, WUNTRACED);
        if (r == child && WIFSTOPPED(status)) break;
        if (r == child) return ECHILD;  // ended before its stop
        if (r < 0 && errno != EINTR) return errno;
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
        const std::string_view dir = dirs.substr(start, colon - start);
        std::string candidate(dir.empty() ? std::string_view(".") : dir);
        candidate.push_back('/');
        candidate.append(name);
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos) return false;
        start = colon + 1;
    }
}

}  // namespace rvx
