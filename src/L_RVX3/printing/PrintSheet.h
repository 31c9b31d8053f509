// Printing the sheet: the table on the screen, every row of it, as plain
// text on the printer.
//
// A PrintSpooler is where printed lines go (the printer command,
// os/PrintCommand.h; a fake in tests). printSheet opens one job, sends sheet
// lines 1 to the last (line 0 is always empty) with their box characters
// replaced and trailing blanks removed, then one empty line, and closes the
// job. The first failure ends the printout; its error number is the answer
// and stays in the error state for the status line. The sheet is not changed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/ErrorState.h"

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

// With no printer at all the answer is 68 "Device unavailable".
int printSheet(const std::vector<std::string>& sheet, PrintSpooler* printer, ErrorState& errors);

}  // namespace rvx
