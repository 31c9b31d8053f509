// Printing the sheet: the table on the screen, every row of it, as plain
// text on the printer.
//
// The lines go to a PrintSpooler (os/PrintSpooler.h: the printer command,
// or a fake in tests). printSheet opens one job, sends sheet lines 1 to the
// last (line 0 is always empty) with their box characters replaced and
// trailing blanks removed, then one empty line, and closes the job. The
// first failure ends the printout; its error number is the answer and stays
// in the error state for the status line. The sheet is not changed.
#pragma once

#include <string>
#include <vector>

#include "errors/ErrorState.h"
#include "os/PrintSpooler.h"

namespace rvx {

// With no printer at all the answer is 68 "Device unavailable".
int printSheet(const std::vector<std::string>& sheet, PrintSpooler* printer, ErrorState& errors);

}  // namespace rvx
