/*
 * Wraps the system's directory calls, turning errno values into error table numbers, and builds
 * the drive table on top of them. The drive functions reach the system only through the
 * Directories interface, so another implementation can stand in for the POSIX one. Selecting a
 * drive looks up its mark and then changes directory to the stored path.
 */
#include "os/Directories.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "errors/ErrorState.h"
#include "os/Files.h"

namespace rvx {

int PosixDirectories::currentDirectory(std::string& directory) {
    std::vector<char> buf(PATH_MAX + 1);
    if (!::getcwd(buf.data(), buf.size())) return errnoToError(errno);
    directory = buf.data();
    return 0;
}

int PosixDirectories::changeDirectory(std::string& directory) {
    // Only one slash is dropped, so "/home/" becomes "/home", while the size test keeps the root
    // "/" whole.
    if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    if (directory.empty()) return errnoToError(ENOENT);
    if (::chdir(directory.c_str()) != 0) {
        const int e = errno;
        // What is missing here is a directory, so ENOENT is reported as a path not found rather
        // than a file not found.
        return errnoToError(e, e == ENOENT);
    }
    return 0;
}

std::string PosixDirectories::homeDirectory() {
    // HOME set but empty counts as unset, and the password database is asked instead.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

int PosixDirectories::readEntries(const std::string& directory,
                                  std::vector<DirectoryEntry>& entries) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return errnoToError(errno);
    const int dirFd = ::dirfd(dir);
    int result = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d) {
            if (errno != 0) result = errnoToError(errno);
            break;
        }
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        DirectoryEntry entry;
        entry.name = name;
        // A symbolic link counts as what it points to; a broken one as a file.
        struct stat st {};
        // The second call looks at the link itself when its target cannot be reached. An entry
        // that fails both, such as one deleted since it was listed, is left out without an error.
        if (::fstatat(dirFd, d->d_name, &st, 0) != 0 &&
            ::fstatat(dirFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entry.isDirectory = S_ISDIR(st.st_mode);
        std::tm local{};
        const std::time_t t = st.st_mtime;
        if (::localtime_r(&t, &local)) {
            // tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 4 give 2024 and
            // 5.
            entry.year = local.tm_year + 1900;
            entry.month = local.tm_mon + 1;
            entry.day = local.tm_mday;
            entry.hour = local.tm_hour;
            entry.minute = local.tm_min;
            entry.second = local.tm_sec;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return result;
}

const Drive* DriveTable::find(char mark) const {
    for (const Drive& d : drives)
        if (d.mark == mark) return &d;
    return nullptr;
}

DriveTable buildDriveTable(Directories& directories) {
    DriveTable table;
    table.drives.push_back({'/', "/"});
    std::string home = directories.homeDirectory();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // A home of "/" would only repeat the root entry.
    if (!home.empty() && home != "/") table.drives.push_back({'~', home});
    return table;
}

int selectDrive(Directories& directories, const DriveTable& table, char mark) {
    const Drive* drive = table.find(mark);
    if (!drive) return err::kPathNotFound;
    // A copy, because changeDirectory may shorten the text it is given and the table must stay as
    // it is.
    std::string path = drive->path;
    return directories.changeDirectory(path);
}

}  // namespace rvx
