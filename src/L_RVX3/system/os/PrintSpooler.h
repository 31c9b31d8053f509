// Where printed lines go: a print job of lines of text, as the printer
// command (os/PrintCommand.h) takes them, or a fake in tests.
//
// Order of calls: begin(), sendLine() for each line, end(); failureText()
// after a job that failed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rvx {

class PrintSpooler {
  public:
    virtual ~PrintSpooler() = default;
    // Starts a print job; the error number.
    virtual int begin() = 0;
    // Sends one line and its line end; the error number.
    virtual int sendLine(std::string_view line) = 0;
    // Ends the job (the printer has taken or refused it); the error number.
    virtual int end() = 0;
    // After a failed job: what the printer said about it (for the status
    // line), or nothing.
    virtual std::string failureText() const { return {}; }

    // Looked at about every 20 ms while the printer is waited for (to take
    // a line, or to end the job); false stops the waiting, and the job then
    // fails with 24 "Device timeout". May be empty.
    std::function<bool()> keepWaiting;
};

}  // namespace rvx
