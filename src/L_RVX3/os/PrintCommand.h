// The printer as a command that takes the printed text on its standard input
// (KT4820_PRINT_COMMAND, else "lp -s", else "lpr").
//
// The command is split into words on blanks and run without a shell. Its
// standard output and error go to a file of their own, never over the
// screen; the last of it is kept in output(). Failures: the command not
// found or not runnable 68 "Device unavailable"; a broken pipe, a non-zero
// exit or death by a signal 57 "Device I/O error"; a command that neither
// takes its input nor ends within the time limits 24 "Device timeout" (it is
// then killed), so a stuck printer never hangs the program.
//
// Order of calls: begin(), sendLine() for each line, end().
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "printing/PrintSheet.h"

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
    int end() override;

    // What the command wrote on its standard output and error in the last
    // job (its last 4096 bytes).
    const std::string& output() const { return output_; }

  private:
    int writeAll(std::string_view bytes);
    void stop();

    std::vector<std::string> words_;
    int writeTimeoutMs_;
    int endTimeoutMs_;
    pid_t pid_ = -1;
    int input_ = -1;    // the command's standard input
    int capture_ = -1;  // the file its output goes to
    bool pipeIgnored_ = false;
    struct sigaction savedPipe_ {};
    std::string output_;
};

}  // namespace rvx
