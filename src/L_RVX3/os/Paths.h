// Paths as the program takes them apart and puts them together.
//
// Paths use "/"; there are no drive letters, so the drive part of a path is
// always empty. splitPath gives the directory (everything up to and including
// the last "/") and the name (the rest); makePath joins a directory and a name
// with one "/" ("/" alone for the root).
#pragma once

#include <string>

namespace rvx {

struct PathParts {
    std::string drive;
    std::string directory;
    std::string name;
};

// An empty path, or one ending in "/", gets the name "*.*". All three parts
// are trimmed of blanks.
PathParts splitPath(const std::string& path);

std::string makePath(const std::string& directory, const std::string& name);

}  // namespace rvx
