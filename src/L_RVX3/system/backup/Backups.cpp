#include "backup/Backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "os/Files.h"

namespace rvx {
namespace {

// Gives the written temporary file its name in dir: name, or the first of
// name-2, name-3 ... that no file has, never replacing one (another process
// may take a name at any moment). The path, or empty with errno set.
std::string placeBackup(const std::string& temp, const std::string& dir, const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot),
                      ext = dot == std::string::npos ? "" : name.substr(dot);
    constexpr int kMostNames = 10000;
    for (int n = 1; n <= kMostNames; ++n) {
        std::string path = dir + "/" + (n == 1 ? name : stem + "-" + std::to_string(n) + ext);
        const int e = renameWithoutReplacing(temp, path);
        if (e == 0) return path;
        if (e != EEXIST) {
            errno = e;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct BackupFile {
    std::string name;
    timespec modified;
};

// Newest first; of two of the same time, the later name first.
bool newerThan(const BackupFile& a, const BackupFile& b) {
    if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec > b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec) return a.modified.tv_nsec > b.modified.tv_nsec;
    return a.name > b.name;
}

// The names in dir that backups have.
std::vector<std::string> backupNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d))
        if (isBackupName(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
}

// The backups among those names: the regular files, with their times.
std::vector<BackupFile> backupFiles(const std::string& dir, const std::vector<std::string>& names) {
    std::vector<BackupFile> found;
    for (const std::string& name : names) {
        struct stat st {};
        if (::lstat((dir + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
#ifdef __APPLE__
        found.push_back({name, st.st_mtimespec});
#else
        found.push_back({name, st.st_mtim});
#endif
    }
    return found;
}

// One write may take only part of the text, so it goes on with what is left; an interrupted call
// is repeated.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// A set variable wins even when empty, and an empty directory makes writeBackup answer that
// backups are off.
std::string backupDirectory(const EnvironmentLookup& getenv) {
    if (const char* dir = getenv("KT4820_BACKUP_DIR")) return dir;
    const std::string data = userDirectory(getenv, "XDG_DATA_HOME", ".local/share");
    return data.empty() ? data : data + "/kt4820/backups";
}

std::string backupName(std::time_t when, std::string_view kind, std::string_view model) {
    std::tm local{};
    ::localtime_r(&when, &local);
    // The stamp has a fixed 17 characters; with the underscore after it, it makes the 18 that
    // isBackupName examines.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    return std::string(stamp) + "_" + std::string(kind) + "_" + std::string(model) + ".RVX";
}

bool isBackupName(std::string_view name) {
    // "2024-05-01_134502_" then the kind, the model and ".RVX".
    constexpr std::string_view kExt = ".RVX";
    // The shortest name has 25 characters: 18 of stamp, 3 for a kind, an underscore and a model of
    // one character each, and 4 of extension. A "-2" from placeBackup still fits, so such files
    // are pruned too.
    if (name.size() < 18 + kExt.size() + 3 || !name.ends_with(kExt)) return false;
    const std::string_view stamp = name.substr(0, 18);
    return allDigits(stamp.substr(0, 4)) && stamp[4] == '-' && allDigits(stamp.substr(5, 2)) &&
           stamp[7] == '-' && allDigits(stamp.substr(8, 2)) && stamp[10] == '_' &&
           allDigits(stamp.substr(11, 6)) && stamp[17] == '_' &&
           name.substr(18, name.size() - 18 - kExt.size()).find('_') != std::string_view::npos;
}

std::size_t pruneBackups(const std::string& dir, std::size_t keep, std::time_t now) {
    if (keep == 0) return 0;
    // Each file looked at only when there are more names than are kept:
    // every backup prunes, and the directory may hold hundreds.
    const std::vector<std::string> names = backupNames(dir);
    if (names.size() <= keep) return 0;
    std::vector<BackupFile> backups = backupFiles(dir, names);
    if (backups.size() <= keep) return 0;
    std::sort(backups.begin(), backups.end(), newerThan);
    std::size_t removed = 0;
    // Oldest first.
    for (std::size_t i = backups.size(); i-- > keep;) {
        const BackupFile& b = backups[i];
        const bool young = now - b.modified.tv_sec < kUnsavedBackupDays * 24 * 60 * 60;
        if (young && b.name.find("_unsaved_") != std::string::npos) continue;
        // Another process may have removed it first.
        if (::unlink((dir + "/" + b.name).c_str()) == 0) ++removed;
    }
    return removed;
}

BackupResult writeBackup(const std::string& dir, const std::string& name, std::string_view text,
                         std::size_t keep) {
    BackupResult result;
    if (dir.empty()) {
        result.reason = "backups are off";
        return result;
    }
    if (!makePrivateDirectories(dir, result.reason)) return result;
    // In the target directory itself, so the rename stays within one file system; the leading dot
    // keeps isBackupName from matching it.
    std::string temp = dir + "/.kt4820-backup.XXXXXX";
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) {
        result.reason = dir + ": " + std::strerror(errno);
        return result;
    }
    // Synced before the rename, so a final name is given only to data already handed to the disk.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink may change errno.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        result.reason = dir + "/" + name + ": " + std::strerror(writeErrno);
        ::unlink(temp.c_str());
        return result;
    }
    result.path = placeBackup(temp, dir, name);
    if (result.path.empty()) {
        result.reason = dir + "/" + name + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return result;
    }
    // Runs after the new file has its name, so that file counts towards keep.
    pruneBackups(dir, keep, std::time(nullptr));
    return result;
}

}  // namespace rvx
