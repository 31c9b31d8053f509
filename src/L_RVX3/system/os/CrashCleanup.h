// What a signal that ends the program at once must not leave behind, and
// which signals those are.
//
// A crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) runs no destructor, nor
// does any other signal that ends a program without a handler of its own
// (the command-line modes outside a transfer). So what the program holds only
// while it works, the serial devices' lock files and the ports' settings and
// exclusive use, is named here while it lasts, and the handlers put it right
// before the program ends.
//
// The names are kept in fixed tables of kCleanupSlots ports and as many
// files, claimed and freed with atomic operations: any number of ports may
// be open at once (up to that many), from any thread, and the handler reads
// the tables without locks or allocation. A port or file that finds the
// table full is simply not cleaned up after a crash.
//
// Order of calls: install the handlers once at start-up (the full screen
// through the terminal's, the modes through installFatalSignalCleanup); then
// a CleanupPort and a CleanupFile for as long as each port and lock lives.
#pragma once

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

// Names a file a fatal signal removes, for as long as the object lives.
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

// Removes every named file and puts every named port back; safe in a signal
// handler.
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
