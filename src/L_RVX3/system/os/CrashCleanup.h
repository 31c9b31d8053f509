// What a signal that ends the program at once must not leave behind, and
// which signals those are.
//
// A crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) runs no destructor, nor
// does any other signal that ends a program without a handler of its own
// (the command-line modes outside a transfer). So what the program holds only
// while it works, the serial devices' lock files and the ports' settings and
// exclusive use, the shell's private files and the shell itself, is named
// here while it lasts, and the handlers put it right before the program
// ends: the files removed, the ports put back, and the shell hung up as a
// terminal emulator closing its window does.
//
// The names are kept in fixed tables of kCleanupSlots ports and as many
// files, claimed and freed with atomic operations: any number of ports may
// be open at once (up to that many), from any thread, and the handler reads
// the tables without locks or allocation. A port or file that finds the
// table full is simply not cleaned up after a crash.
//
// Order of calls: install the handlers once at start-up (the full screen
// through the terminal's, the modes through installFatalSignalCleanup); then
// a CleanupPort and a CleanupFile for as long as each port and lock lives,
// and a CleanupShell while the shell runs.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace rvx {

inline constexpr int kCleanupSlots = 64;

// Names an open serial port whose settings a fatal signal puts back (and
// whose exclusive use it ends), for as long as the object lives.
class CleanupPort {
  public:
    CleanupPort(int fd, const termios& settings);
    ~CleanupPort();
    CleanupPort(const CleanupPort&) = delete;
    CleanupPort& operator=(const CleanupPort&) = delete;
    // False when the table was full (or fd was -1).
    bool held() const { return slot_ >= 0; }

  private:
    int slot_ = -1;
};

// Names a file (or an empty directory) a fatal signal removes, for as long
// as the object lives; directories go after the files.
class CleanupFile {
  public:
    explicit CleanupFile(const std::string& path);
    ~CleanupFile();
    CleanupFile(const CleanupFile&) = delete;
    CleanupFile& operator=(const CleanupFile&) = delete;
    // False when the table was full or the path empty or too long.
    bool held() const { return slot_ >= 0; }

  private:
    int slot_ = -1;
};

// Names the shell that runs, for as long as the object lives: a fatal signal
// hangs up the terminal's foreground process group, the shell's group and
// the shell (hangUpShell), and ends the shell if it is still there a moment
// later. One shell at a time.
class CleanupShell {
  public:
    explicit CleanupShell(pid_t shell);
    ~CleanupShell();
    CleanupShell(const CleanupShell&) = delete;
    CleanupShell& operator=(const CleanupShell&) = delete;
};

// SIGHUP (or sig), then SIGCONT, to the terminal's foreground process group
// (unless it is the program's own), to the shell's process group and to the
// shell: what a terminal that closes sends. Safe in a signal handler.
void hangUpShell(pid_t shell, int sig);

// Makes the program's process group the terminal's foreground again when a
// shell left another there; safe in a signal handler.
void takeTerminalBack();

// Removes every named file, puts every named port back and hangs up the
// named shell; safe in a signal handler.
void fatalSignalCleanup();

// The signals that mean the program crashed: SIGSEGV, SIGBUS, SIGILL,
// SIGFPE and SIGABRT.
const std::vector<int>& crashSignals();
// Every other signal that ends the program by default and can be caught:
// SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, the
// real-time signals and the rest; SIGXFSZ aside (ignoreFileSizeSignal).
const std::vector<int>& terminationSignals();

// Sets handler for each of signals; resetHand: once (SA_RESETHAND). Never
// SA_RESTART, so that a wait the signal interrupts returns.
void installSignalHandler(const std::vector<int>& signals, void (*handler)(int), bool resetHand);

// For a program without a full screen (whose terminal handlers do this
// too): every signal that ends the program by default and can be caught
// removes the files and puts the ports back first and then ends the program
// as it would have.
void installFatalSignalCleanup();

// SIGXFSZ ignored: writing past the file size limit (ulimit -f) then fails
// with EFBIG, which the writer reports, instead of killing the program.
void ignoreFileSizeSignal();

}  // namespace rvx
