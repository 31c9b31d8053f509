// Automatic backups: copies of images kept in a directory of their own, so
// that nothing read from or written to the radio, and no unsaved edit at a
// hang-up, is ever lost.
//
// The directory is $KT4820_BACKUP_DIR, else $XDG_DATA_HOME/kt4820/backups,
// else ~/.local/share/kt4820/backups; KT4820_BACKUP_DIR set but empty turns
// backups off. Missing directories are made with mode 0700, each backup is a
// new file of mode 0600 that appears whole or not at all (written beside it,
// flushed, then renamed); an existing file is never replaced.
//
// Order of calls: backupDirectory() once at start-up; then writeBackup() with
// a name from backupName() for each backup.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "os/UserDirectories.h"

namespace rvx {

// The backup directory; empty when backups are off (or no home is known).
std::string backupDirectory(const EnvironmentLookup& getenv);

// "2024-05-01_134502_read_VR40.RVX": the local time, the kind and the model.
std::string backupName(std::time_t when, std::string_view kind, std::string_view model);

struct BackupResult {
    std::string path;    // the file written, when it worked
    std::string reason;  // why not, in words, when it did not
};

// Writes text as a new file in dir under name (or name with "-2", "-3" ...
// before its extension when that exists already).
BackupResult writeBackup(const std::string& dir, const std::string& name, std::string_view text);

}  // namespace rvx
