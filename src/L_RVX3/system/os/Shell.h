// The user's shell, run interactively from the program and waited for.
//
// run() starts the shell SHELL names (shellCommand: /bin/sh when unset; a
// value with blanks is a command line, "/bin/sh -x") in the current
// directory, with the terminal as the program has it (the caller hands the
// terminal back in its normal mode first and takes it again afterwards).
// The shell gets a process group of its own and the terminal's foreground,
// as a terminal emulator's shell has them. While it runs the program ignores
// SIGINT and SIGQUIT, so Ctrl+C reaches only the shell.
//
// Where the shell ended comes from the shell itself, through the hook of
// ShellHook.h (a private start-up file that sources the user's own and
// writes pwd as the shell exits); a shell without a hook there leaves it
// unknown, and ShellRun says so. The private files are removed when the
// shell has ended (a crash removes them too).
//
// The wait sleeps until the shell ends, a signal comes or (watchFd) the
// terminal hangs up: no tracing, no polling, no wake-ups while the shell
// idles. When endRequested() turns true (a termination signal came, the
// terminal hung up), the terminal's foreground process group, the shell's
// group and the shell are hung up (SIGHUP, SIGCONT), as a terminal emulator
// closing its window does; a shell still there after a moment is killed.
// The same happens on every other way out of run() and, through the crash
// clean-up, at a crash: no job of the shell's is left on the user's
// terminal, and the shell never outlives the program. When the shell left
// another process group in the terminal's foreground, it is taken back.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rvx {

// What became of a run of the shell.
struct ShellRun {
    // Not empty: no shell ran, and why ("cannot start the shell
    // /nonexistent: No such file or directory").
    std::string failure;
    // The shell ran, but it has no hook that says where it ended (a shell
    // other than bash, zsh and the POSIX sh): the directory stays.
    bool unfollowed = false;
    std::string program;  // the shell's program, as SHELL names it
};

class CommandProcessor {
  public:
    virtual ~CommandProcessor() = default;
    // Why the shell cannot start, before anything is done; empty when it
    // can be tried.
    virtual std::string cannotStart() = 0;
    // Runs the shell until it ends, with greeting (when not empty) on a line
    // of its own before the shell's first prompt. endDirectory: where the
    // shell ended, left unchanged when that is not known.
    virtual ShellRun run(std::string& endDirectory, const std::string& greeting) = 0;
};

class PosixShell : public CommandProcessor {
  public:
    std::string cannotStart() override;
    ShellRun run(std::string& endDirectory, const std::string& greeting) override;
    // Asked each time the wait wakes (a signal, the terminal's hang-up);
    // may be empty.
    std::function<bool()> endRequested;
    // The terminal whose hang-up wakes the wait; -1: none.
    int watchFd = -1;
};

// The shell's command line, from SHELL (shellCommand).
std::vector<std::string> shellCommandLine();

}  // namespace rvx
