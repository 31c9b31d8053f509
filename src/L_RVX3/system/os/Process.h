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

// The program a name runs, found as exec finds it: a name with a "/" as it
// is, otherwise the first executable file of that name in PATH. 0 and its
// path, or the errno that keeps it from starting: ENOENT (not found), EISDIR
// (a directory), EACCES (no permission to run it).
int findProgram(const std::string& name, std::string& path);

// A child that takes over the terminal, as a terminal emulator starts a
// shell: the program at path with argv and env, in a process group of its
// own, which is given the terminal's foreground when the program's group
// has it, with the signals at their defaults. It answers only once the
// program is running, or with the errno of the failed start.
int startTerminalProcess(const std::string& path, const std::vector<std::string>& argv,
                         const std::vector<std::string>& env, pid_t& pid);

// The wait status of the ended process; false when waiting failed.
bool waitProcess(pid_t pid, int& status);

// Whether a program of that name is found (findProgram).
bool programFound(const std::string& name);

// Whether the process has ended (its wait status then in status), without
// waiting; false when looking failed.
bool pollProcess(pid_t pid, int& status, bool& ended);

}  // namespace rvx
