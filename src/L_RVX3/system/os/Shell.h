// The user's shell, run interactively from the program and waited for.
//
// run() starts $SHELL (or /bin/sh) in the current directory, with the
// terminal as the program has it (the caller hands the terminal back in its
// normal mode first and takes it again afterwards). While the shell runs the
// program ignores SIGINT and SIGQUIT, so Ctrl+C reaches only the shell. The
// directory the shell was last in is given back when it ends, so the next
// shell can start there. On Linux the program traces the shell from before
// it starts (ptrace, as a debugger would, with a stop as it exits), so that
// its directory is read from /proc/PID/cwd as it exits, however quickly a
// "cd DIR; exit" came; where it cannot trace it (elsewhere, or where the
// system forbids it) the directory is looked at about every 20 ms while the
// shell runs. The tracing changes nothing else the shell does: its signals
// reach it, and a stop of its own lasts until a SIGCONT.
// When the terminal's foreground process group was left to another group,
// it is taken back. When endRequested() turns true while the shell runs (the
// terminal hung up, a termination signal came), the shell is ended (a
// hang-up to it and its process group, then SIGKILL) and run() returns.
#pragma once

#include <functional>
#include <string>

namespace rvx {

class CommandProcessor {
  public:
    virtual ~CommandProcessor() = default;
    // Runs the shell until it ends, with greeting (when not empty) on a line
    // of its own before the shell's first prompt. endDirectory: where the
    // shell ended, left unchanged when that cannot be known. False when no
    // shell could start.
    virtual bool run(std::string& endDirectory, const std::string& greeting) = 0;
};

class PosixShell : public CommandProcessor {
  public:
    bool run(std::string& endDirectory, const std::string& greeting) override;
    // Looked at about every 20 ms while the shell runs; may be empty.
    std::function<bool()> endRequested;
};

// The shell to start: $SHELL when set and not blank, else /bin/sh.
std::string shellProgram();

}  // namespace rvx
