// Files of "key = value" lines (INI files without sections), read with
// libinih: blank lines and lines beginning with "#" or ";" are comments, and
// so is the rest of a line from " ;" on. Each line read is kept with its
// number, so that a setting that is wrong can be named where it stands.
#pragma once

#include <string>
#include <vector>

#include "os/Files.h"

namespace rvx {

struct KeyValueLine {
    int line = 0;
    std::string section;  // the [section] it stands under; empty before any
    std::string key;
    std::string value;  // blanks around it removed
};

struct KeyValueFile {
    std::vector<KeyValueLine> settings;  // in the order of the file
    // The lines that are neither a setting, a [section], a comment nor blank,
    // with their text (the first one, as libinih reports it).
    struct BadLine {
        int line = 0;
        std::string text;
    };
    std::vector<BadLine> badLines;
    // A line too long to be read (the file is not read beyond it): its number.
    int tooLongLine = 0;
};

// Reads the file at path. The error number of opening or reading it (53 when
// it does not exist), 0 when it was read.
int readKeyValueFile(FileSystem& files, const std::string& path, KeyValueFile& out);

}  // namespace rvx
