// Where the running program lives, and where its default image files are.
#pragma once

#include <string>

#include "os/Paths.h"

namespace rvx {

// The directory of the running executable, ending in "/"; empty if unknown.
std::string programDirectory();

// The path of a data file that comes with the program: in the program
// directory, or else in PREFIX/share/kt4820/ for a program in PREFIX/bin/
// (the installed layout). When neither exists, the share/kt4820 path for a
// program in a bin directory, else the program-directory path.
std::string dataFilePath(const std::string& programDir, const std::string& name,
                         const PathTest& exists);

}  // namespace rvx
