// A note kept from one run to the next of the unsaved-changes backups the
// program wrote when it could not ask (a hang-up, a termination signal), so
// that the next start can name them.
//
// The note is the file "unsaved" in the state directory (made with mode
// 0700 where it is missing), one backup's path a line, appended to as each
// backup is written. Taking the notes empties it: each start names only the
// backups written since the start before it.
#pragma once

#include <string>
#include <vector>

namespace rvx {

// Adds the backup to the note; false with the reason in words when the note
// could not be written.
bool noteUnsavedBackup(const std::string& stateDirectory, const std::string& backupPath,
                       std::string& reason);

// The backups noted since the last call, oldest first; the note is gone
// afterwards. Nothing when there is none, or no state directory.
std::vector<std::string> takeUnsavedBackups(const std::string& stateDirectory);

}  // namespace rvx
