// The user's own directories, placed as the XDG base directory rules place
// them: a variable that names an absolute path, else a directory under the
// home directory.
#pragma once

#include <functional>
#include <string>

namespace rvx {

// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// $variable when it holds an absolute path, else $HOME/underHome; empty when
// neither is known. userDirectory(getenv, "XDG_CONFIG_HOME", ".config")
std::string userDirectory(const EnvironmentLookup& getenv, const char* variable,
                          const char* underHome);

// Makes dir and its missing parents, each new one with mode 0700 (for the
// user alone); false with the reason in words when dir is no directory
// afterwards.
bool makePrivateDirectories(const std::string& dir, std::string& reason);

}  // namespace rvx
