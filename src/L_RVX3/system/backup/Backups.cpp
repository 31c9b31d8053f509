#include "backup/Backups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rvx {
namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string freeName(const std::string& dir, const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot),
                      ext = dot == std::string::npos ? "" : name.substr(dot);
    std::string path = dir + "/" + name;
    for (int n = 2; exists(path); ++n) path = dir + "/" + stem + "-" + std::to_string(n) + ext;
    return path;
}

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

std::string backupDirectory(const EnvironmentLookup& getenv) {
    if (const char* dir = getenv("KT4820_BACKUP_DIR")) return dir;
    if (const char* data = getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/kt4820/backups";
    if (const char* home = getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/kt4820/backups";
    return {};
}

std::string backupName(std::time_t when, std::string_view kind, std::string_view model) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
    return std::string(stamp) + "_" + std::string(kind) + "_" + std::string(model) + ".RVX";
}

BackupResult writeBackup(const std::string& dir, const std::string& name, std::string_view text) {
    BackupResult result;
    if (dir.empty()) {
        result.reason = "backups are off";
        return result;
    }
    if (!makePrivateDirectories(dir, result.reason)) return result;
    std::string temp = dir + "/.kt4820-backup.XXXXXX";
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) {
        result.reason = dir + ": " + std::strerror(errno);
        return result;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    const std::string path = freeName(dir, name);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        result.reason = path + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(temp.c_str());
        return result;
    }
    result.path = path;
    return result;
}

}  // namespace rvx
