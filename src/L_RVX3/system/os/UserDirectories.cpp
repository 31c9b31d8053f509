/*
 * Picks a per-user directory path from the environment and creates such a path on disk, one
 * missing parent at a time.
 */
#include "os/UserDirectories.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace rvx {

std::string userDirectory(const EnvironmentLookup& getenv, const char* variable,
                          const char* underHome) {
    if (const char* dir = getenv(variable); dir && *dir == '/') return dir;
    if (const char* home = getenv("HOME"); home && *home)
        return std::string(home) + "/" + underHome;
    return {};
}

bool makePrivateDirectories(const std::string& dir, std::string& reason) {
    std::size_t at = 0;
    while (at != std::string::npos) {
        // Searching from at + 1 passes over the leading slash: "/a/b" gives "/a", then the whole
        // "/a/b" once find returns npos.
        at = dir.find('/', at + 1);
        const std::string part = dir.substr(0, at);
        struct stat st {};
        if (part.empty() || ::lstat(part.c_str(), &st) == 0) continue;
        // EEXIST is accepted because the part may have appeared since lstat; the final stat
        // decides.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = part + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        reason = dir + ": not a directory";
        return false;
    }
    return true;
}

}  // namespace rvx
