// The printer as a command that takes the printed text on its standard input
// (KT4820_PRINT_COMMAND, else "lp -s", else "lpr").
//
// The command is split into words on blanks and run without a shell, in a
// process group of its own. Its standard output goes to /dev/null and its
// standard error is read as it comes: the first line is kept
// (failureText()), the rest dropped, and nothing of it reaches the screen.
// Failures: the command not found or not runnable 68 "Device unavailable";
// a broken pipe, a non-zero exit or death by a signal 57 "Device I/O error";
// a command that neither takes its input nor ends within the time limits, or
// that the user stopped waiting for (keepWaiting), 24 "Device timeout": the
// command's whole process group is then killed, so a stuck printer never
// hangs the program and leaves nothing running.
//
// Order of calls: begin(), sendLine() for each line (or sendBytes() of a
// file), end().
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/PrintSpooler.h"
#include "os/Signals.h"

namespace rvx {

// The command's words: the setting split on blanks; when it is unset or
// blank, "lp -s" where lp is found, else "lpr".
std::vector<std::string> printCommandWords(const char* setting);

class CommandPrinter : public PrintSpooler {
  public:
    explicit CommandPrinter(std::vector<std::string> words, int writeTimeoutMs = 10000,
                            int endTimeoutMs = 30000);
    ~CommandPrinter() override;
    CommandPrinter(const CommandPrinter&) = delete;
    CommandPrinter& operator=(const CommandPrinter&) = delete;

    int begin() override;
    int sendLine(std::string_view line) override;
    int sendBytes(std::string_view bytes) override;
    int end() override;

    // The first line the command wrote on its standard error in the last
    // job (at most 512 bytes of it).
    std::string failureText() const override;

  private:
    int writeAll(std::string_view bytes);
    void stop();
    void drainErrors();
    // Waits up to ms for events on fd (-1: none), reading standard error
    // meanwhile and asking keepWaiting; true when fd has its events.
    bool waitSlice(int fd, short events, int ms);

    std::vector<std::string> words_;
    int writeTimeoutMs_;
    int endTimeoutMs_;
    pid_t pid_ = -1;
    int input_ = -1;                         // the command's standard input
    int errors_ = -1;                        // its standard error
    bool stopped_ = false;                   // keepWaiting said no
    std::optional<ScopedSignal> quietPipe_;  // SIGPIPE ignored for a job
    std::string error_;
    bool errorComplete_ = false;
};

}  // namespace rvx
