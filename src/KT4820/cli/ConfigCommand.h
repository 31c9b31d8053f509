// What the configuration file holds, as the program runs with it:
//
//   kt4820 --config [/V30 | /V40] [/EXPERT] [/USA | /OTHER]
//
// On standard output: the file read (or that there is none, and where it
// would be), each key's value in force and where it comes from (the file
// and its line, an environment variable, the command line's switches, the
// default; Configuration.h), and every line left out, with why. Exit
// status: 0, or 1 when a line (or the file) was left out.
#pragma once

#include "cli/Modes.h"

namespace kt::cli {

int runConfig(CliContext& ctx, const Invocation& inv);

}  // namespace kt::cli
