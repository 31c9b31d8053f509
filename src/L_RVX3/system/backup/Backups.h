// Automatic backups: copies of images kept in a directory of their own, so
// that nothing read from or written to the radio, and no unsaved edit at a
// hang-up, is ever lost.
//
// The directory is $KT4820_BACKUP_DIR, else $XDG_DATA_HOME/kt4820/backups,
// else ~/.local/share/kt4820/backups; KT4820_BACKUP_DIR set but empty turns
// backups off. Missing directories are made with mode 0700, each backup is a
// new file of mode 0600 that appears whole or not at all (written beside it,
// flushed, then given its name by a rename that never replaces a file). An
// existing file is never replaced, also when several processes make backups
// of the same name at the same moment: each takes the next free name.
//
// After each new backup the oldest are removed, so that the newest `keep`
// (backupKeep, 500 unless the configuration says otherwise; 0 keeps all)
// stay; an "_unsaved_" backup younger than 30 days is never removed. Only
// files named as backups are named are looked at.
//
// Order of calls: backupDirectory() once at start-up; then writeBackup() with
// a name from backupName() for each backup.
#pragma once

#include <cstddef>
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

// The backups kept unless the configuration says otherwise.
inline constexpr std::size_t kDefaultBackupKeep = 500;
// An "_unsaved_" backup younger than this is never removed.
inline constexpr std::time_t kUnsavedBackupDays = 30;

// Writes text as a new file in dir under name (or name with "-2", "-3" ...
// before its extension when that exists already), then removes the oldest
// backups beyond the newest `keep` (pruneBackups).
BackupResult writeBackup(const std::string& dir, const std::string& name, std::string_view text,
                         std::size_t keep = kDefaultBackupKeep);

// Removes the oldest backups of dir (by modification time) beyond the newest
// keep, oldest first, leaving an "_unsaved_" one younger than
// kUnsavedBackupDays at `now`; keep 0 removes none. The number removed.
std::size_t pruneBackups(const std::string& dir, std::size_t keep, std::time_t now);

// Whether a file name is one backupName() makes ("2024-05-01_134502_read_VR40.RVX",
// "..._VR40-2.RVX").
bool isBackupName(std::string_view name);

}  // namespace rvx
