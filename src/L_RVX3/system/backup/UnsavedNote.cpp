#include "backup/UnsavedNote.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "os/UserDirectories.h"

namespace rvx {
namespace {

std::string notePath(const std::string& stateDirectory) {
    return stateDirectory + "/unsaved";
}

// A note longer than this is no note of ours: it is not read.
constexpr std::streamsize kLongestNote = 64 * 1024;

}  // namespace

bool noteUnsavedBackup(const std::string& stateDirectory, const std::string& backupPath,
                       std::string& reason) {
    if (stateDirectory.empty()) {
        reason = "no state directory";
        return false;
    }
    if (!makePrivateDirectories(stateDirectory, reason)) return false;
    const std::string path = notePath(stateDirectory);
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        reason = path + ": " + std::strerror(errno);
        return false;
    }
    // One write, so that two programs noting at once keep whole lines.
    const std::string line = backupPath + "\n";
    const ssize_t n = ::write(fd, line.data(), line.size());
    const int e = errno;
    ::close(fd);
    if (n != static_cast<ssize_t>(line.size())) {
        reason = path + ": " + std::strerror(n < 0 ? e : EIO);
        return false;
    }
    return true;
}

std::vector<std::string> takeUnsavedBackups(const std::string& stateDirectory) {
    std::vector<std::string> backups;
    if (stateDirectory.empty()) return backups;
    // Moved aside first: a note written meanwhile goes to a new file, for
    // the next start.
    const std::string path = notePath(stateDirectory);
    const std::string taken = path + ".taken." + std::to_string(::getpid());
    if (std::rename(path.c_str(), taken.c_str()) != 0) return backups;
    std::ifstream in(taken, std::ios::binary);
    std::string line;
    std::streamsize read = 0;
    while (read < kLongestNote && std::getline(in, line)) {
        read += static_cast<std::streamsize>(line.size()) + 1;
        if (!line.empty()) backups.push_back(line);
    }
    std::remove(taken.c_str());
    return backups;
}

}  // namespace rvx
