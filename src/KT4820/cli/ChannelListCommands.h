// The channel list from the shell, without the full screen:
//
//   kt4820 --export FILE.RVX [--output OUT.csv]
//   kt4820 --import LIST.csv --into FILE.RVX [--output OUT.RVX] [--airport IDENT]...
//
// with /V30 or /V40 (either case, "/" or "-") for the model. Export writes
// the CSV text on standard output, or into OUT. Import loads FILE, imports
// the list into it (all or nothing, KT4820_R/ChannelList.h) and saves the
// result safely into FILE, or into OUT leaving FILE as it was. Errors go to
// standard error, one a line, and no file changes. Exit status: 0 done, 1 an
// error, 2 a bad command line (with the usage on standard error).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "os/Files.h"

namespace kt {

// True when the words ask for a channel-list command (--export or --import).
bool isChannelListCommand(const std::vector<std::string>& args);

int runChannelListCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err);
int runChannelListCommand(const std::vector<std::string>& args, rvx::FileSystem& files,
                          std::ostream& out, std::ostream& err);

}  // namespace kt
