// Paths as the program takes them apart and puts them together.
//
// Paths use "/"; there are no drive letters, so the drive part of a path is
// always empty. splitPath gives the directory (everything up to and including
// the last "/") and the name (the rest); makePath joins a directory and a name
// with one "/" ("/" alone for the root).
#pragma once

#include <functional>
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

// A file name as the status line shows it: name alone while the current
// directory is the start directory; otherwise with the current directory
// relative to the start directory in front ("sub/tower3.RVX",
// "../other/tower3.RVX"). An absolute name, or an unknown directory, shows
// as it is. Longer than width: cut from the left, "..." in front.
std::string nameFromStart(const std::string& currentDirectory, const std::string& startDirectory,
                          const std::string& name, std::size_t width);
// The path as seen from the root: a relative one after currentDirectory,
// "." and ".." parts taken out (by their text: links are not followed).
std::string absolutePath(const std::string& currentDirectory, const std::string& path);
// The directory a path lies in, as a path of its own: no "/" at its end
// (except the root "/"), "." for a bare name. Not trimmed.
std::string directoryOf(const std::string& path);
// The last part of a path, after its last "/". Not trimmed.
std::string nameOf(const std::string& path);

// Whether a path names something (of a kind) that exists: how the parts that
// ask only that are given the file system.
using PathTest = std::function<bool(const std::string&)>;

}  // namespace rvx
