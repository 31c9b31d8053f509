// The program when the command line asks for a mode (Modes.h): the
// machine's files, clock, serial ports and signals, and the mode run on
// them. KT4820_COM1, KT4820_COM2 and KT4820_TRACE mean what they mean to
// the full screen.
#pragma once

#include <string>
#include <vector>

namespace kt::cli {

// The exit status.
int runModeProgram(const std::vector<std::string>& words);

}  // namespace kt::cli
