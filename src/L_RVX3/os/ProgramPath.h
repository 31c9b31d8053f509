// Where the running program lives, and where its default image files are.
#pragma once

#include <string>

#include "os/Paths.h"

namespace rvx {

// The directory of the running executable, ending in "/"; empty if unknown.
std::string programDirectory();

// The path of a data file that comes with the program: in the program
// directory, or else in ../share/kt4820/ beside it (the installed layout).
// When neither exists, the program-directory path.
std::string dataFilePath(const std::string& programDir, const std::string& name,
                         const PathTest& exists);

}  // namespace rvx
