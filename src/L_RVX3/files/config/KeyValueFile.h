// Files of "key = value" lines (INI files without sections), read with
// libinih: blank lines and lines beginning with "#" or ";" are comments, and
// so is the rest of a line from " ;" on. Each line read is kept with its
// number, so that a setting that is wrong can be named where it stands.
#pragma once

#include <cstdint>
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
    // each with its text, in the order of the file.
    struct BadLine {
        int line = 0;
        std::string text;
    };
    std::vector<BadLine> badLines;
    // A line too long to be read (the file is not read beyond it): its number.
    int tooLongLine = 0;
    // The file is larger than the most it may be, and nothing of it is kept;
    // its size in bytes where the file system knows it (else 0).
    bool tooLarge = false;
    std::uint64_t size = 0;
};

// Reads the file at path; one larger than maxBytes (0: any size) is refused
// as a whole, unread where its size is known. The error number of opening or
// reading it (53 when it does not exist), 0 when it was read or refused.
int readKeyValueFile(FileSystem& files, const std::string& path, KeyValueFile& out,
                     std::uint64_t maxBytes = 0);

}  // namespace rvx
