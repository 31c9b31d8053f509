#include "os/Shell.h"

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "os/Process.h"
#include "os/Signals.h"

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

// Ends a shell the program must not wait for any longer: a hang-up to the
// shell and to its process group when it made one of its own (a job-control
// shell does), then, after a short grace, SIGKILL.
void endShell(pid_t pid, int& status) {
    const bool ownGroup = ::getpgid(pid) == pid;
    const auto signalShell = [&](int sig) {
        if (ownGroup) ::killpg(pid, sig);
        ::kill(pid, sig);
    };
    signalShell(SIGHUP);
    signalShell(SIGCONT);
    if (waitProcessFor(pid, status, 300, [] {})) return;
    signalShell(SIGKILL);
    waitProcess(pid, status);
}

}  // namespace

std::string shellProgram() {
    const char* shell = std::getenv("SHELL");
    if (shell) {
        const std::string s = shell;
        if (s.find_first_not_of(" \t") != std::string::npos) return s;
    }
    return "/bin/sh";
}

bool PosixShell::run(std::string& endDirectory, const std::string& greeting) {
    bool started = false;
    if (!greeting.empty()) {
        const std::string line = greeting + "\n";
        (void)!::write(STDOUT_FILENO, line.data(), line.size());
    }
    {
        const ScopedSignal quietInt(SIGINT, SIG_IGN), quietQuit(SIGQUIT, SIG_IGN);
        pid_t pid = -1;
        started = startProcess({shellProgram()}, {}, pid) == 0;
        if (started) {
            // Polled, because once the shell has ended its directory is gone.
            std::string last;
            int status = 0;
            bool abandoned = false;
            const bool waited = waitProcessFor(pid, status, -1, [&] {
                std::string d;
                if (processDirectory(pid, d)) last = d;
                if (!abandoned && endRequested && endRequested()) {
                    abandoned = true;
                    endShell(pid, status);
                }
            });
            if (!waited && !abandoned) waitProcess(pid, status);
            if (!last.empty()) endDirectory = last;
        }
    }
    reclaimTerminal();
    return started;
}

}  // namespace rvx
