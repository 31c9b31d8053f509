// Child processes: the printer command and the shell.
//
// startProcess runs a program (searched in PATH when its name holds no "/")
// with the given standard input, output and error (-1 keeps the program's
// own), the signals it may have changed put back to their defaults, in the
// program's process group or in a new one of its own (ownGroup: its process
// id is then the group's, so the whole group can be ended). It answers only
// once the program is running, or with the errno that stopped it from
// starting. waitProcess waits for the end, retrying on EINTR; pollProcess
// only looks.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace rvx {

struct ChildFds {
    int in = -1, out = -1, err = -1;
    bool ownGroup = false;
};

// 0 and the process id, or the errno of the failed start (ENOENT when the
// program was not found).
int startProcess(const std::vector<std::string>& argv, const ChildFds& fds, pid_t& pid);

// As startProcess for a child of the program's own process group, but the
// child stops (SIGSTOP) just before it starts the program, and stays stopped
// until SIGCONT: a tracer can attach before the program has done anything.
// Answers once the child has stopped, or with the errno of a failed start
// (fork, or the program not found: ENOENT, once SIGCONT let it try).
int startStoppedProcess(const std::vector<std::string>& argv, pid_t& pid);

// The wait status of the ended process; false when waiting failed.
bool waitProcess(pid_t pid, int& status);

// Whether a program of that name is found in PATH (or exists, for a name
// with a "/").
bool programFound(const std::string& name);

// Whether the process has ended (its wait status then in status), without
// waiting; false when looking failed.
bool pollProcess(pid_t pid, int& status, bool& ended);
// Sleeps about ms milliseconds.
void napMs(int ms);

}  // namespace rvx
