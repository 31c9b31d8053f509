// Where printed lines go: a print job of lines of text, as the printer
// command (os/PrintCommand.h) takes them, or a fake in tests. A job may
// send a file's bytes instead (a PDF), which a spooler of lines takes line
// by line.
//
// Order of calls: begin(), sendLine() for each line (or sendBytes()),
// end(); failureText() after a job that failed.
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
    // Sends bytes as they are; the error number. Here as lines: each up to
    // its LF, and the rest after the last one.
    virtual int sendBytes(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            if (const int e = sendLine(bytes.substr(0, end)); e != 0) return e;
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        }
        return 0;
    }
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
