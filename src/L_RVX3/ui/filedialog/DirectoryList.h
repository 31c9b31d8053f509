// The rows of the file dialog's list: what a directory holds, laid out in
// three columns.
//
// readDirectory fills the list in four groups, each sorted by name without
// regard to case: the files that match the pattern, ".." (not in the root),
// the subdirectories, and the drives of the drive table ([-/-], [-~-]). At
// most kMaxEntries rows are kept; the drives are the first to be left out,
// and total says how many there were in all. A row is the name column (13
// characters, or as wide as the caller has room for), the date or "  <DIR>"
// (8), a blank and the time (8): 30 characters with the name column of 13.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/Directories.h"

namespace rvx {

inline constexpr std::size_t kMaxEntries = 100;
inline constexpr std::size_t kNameColumn = 13;

struct ListEntry {
    enum class Kind { File, Parent, Directory, Drive };
    Kind kind = Kind::File;
    std::string name;  // the whole file or directory name, "..", or the drive's mark
    std::string item;  // the row as the list shows it
};

struct DirectoryListing {
    std::vector<ListEntry> entries;
    std::size_t total = 0;  // rows there would have been without the limit
    int readError = 0;      // the directory could not be read (its error number)
};

DirectoryListing readDirectory(Directories& directories, const DriveTable& drives,
                               const std::string& pattern, const std::string& currentDirectory,
                               std::size_t nameWidth = kNameColumn);

// Whether name matches a pattern of "*" and "?" without regard to case;
// "X.*" also matches "X", so "*.*" matches every name.
bool matchesPattern(std::string_view pattern, std::string_view name);

// The name column: a short name with a point in 8.3 layout (AB.RVX shows as
// AB, six blanks and .RVX), any other name as it is, each UTF-8 character
// as the status line shows it; a name longer than width is cut with "~" as
// its last character. Not padded.
std::string nameColumn(const std::string& name, std::size_t width = kNameColumn);

// The text with every blank removed.
std::string removeBlanks(std::string_view text);

}  // namespace rvx
