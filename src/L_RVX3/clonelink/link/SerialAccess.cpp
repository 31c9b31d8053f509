#include "link/SerialAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "link/SerialDevices.h"
#include "os/CrashCleanup.h"

namespace rvx {
namespace {

// Resolves symbolic links, so that an alias of a device leads to the same lock name and compares
// equal to the targets in /proc. A path that cannot be resolved comes back unchanged.
std::string realPath(const std::string& path) {
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

// Signal 0 only tests that the process exists; EPERM means it does, under another user. Zero and
// negative numbers are refused first, since kill() takes them for process groups.
bool alive(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::string programName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The live process that holds the device's lock file (not this one), else 0.
long lockFileHolder(const std::string& device, const std::string& lockDirectory) {
    if (lockDirectory.empty()) return 0;  // lock files are not used
    const std::string path = lockDirectory + "/" + uucpLockName(realPath(device));
    // O_NONBLOCK keeps a FIFO under that name from stalling the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0) return 0;
    const long pid = uucpLockPid(std::string_view(buffer, static_cast<std::size_t>(n)));
    return pid != ::getpid() && alive(pid) ? pid : 0;
}

// A process that holds a flock on the file (Linux: /proc/locks), else 0.
long flockHolder(const struct stat& st) {
    std::ifstream locks("/proc/locks");
    std::string line;
    char wanted[64];
    // The key is the file system's device number in hex and the inode in decimal, as /proc/locks
    // prints them: major 0, minor 6, inode 123 gives "00:06:123".
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    while (std::getline(locks, line)) {
        std::istringstream words(line);
        std::string number, kind, mode, access, where;
        long pid = 0;
        // A "->" line is a process still waiting for a lock, not one holding it.
        if (!(words >> number >> kind) || kind == "->" || kind != "FLOCK") continue;
        if (!(words >> mode >> access >> pid >> where)) continue;
        if (where == wanted && pid != ::getpid() && alive(pid)) return pid;
    }
    return 0;
}

// The number of the pseudo-terminal a path names ("/dev/pts/3": 3), else -1.
long ptyIndex(const std::string& real) {
    constexpr std::string_view kPts = "/dev/pts/";
    if (real.rfind(kPts, 0) != 0 || real.size() == kPts.size()) return -1;
    char* end = nullptr;
    const long n = std::strtol(real.c_str() + kPts.size(), &end, 10);
    return *end == '\0' ? n : -1;
}

// Whether descriptor fd of process pid is the master of pseudo-terminal
// index (Linux: /proc/PID/fdinfo/FD says "tty-index").
bool isMasterOf(const std::string& pid, const std::string& fd, long index) {
    std::ifstream info("/proc/" + pid + "/fdinfo/" + fd);
    std::string key;
    long value = -1;
    while (info >> key)
        if (key == "tty-index:" && info >> value) return value == index;
    return false;
}

// What process pid has open of the file: the file itself, and (for a
// pseudo-terminal) its master, the other end.
struct Holding {
    bool file = false, otherEnd = false;
};

Holding holding(const std::string& pid, const std::string& real, long pty) {
    Holding h;
    const std::string fdDir = "/proc/" + pid + "/fd";
    DIR* fds = ::opendir(fdDir.c_str());
    if (!fds) return h;
    while (const dirent* f = ::readdir(fds)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink((fdDir + "/" + f->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        const std::string path(target, static_cast<std::size_t>(n));
        h.file = h.file || path == real;
        if (pty >= 0 && (path == "/dev/ptmx" || path == "/dev/pts/ptmx"))
            h.otherEnd = h.otherEnd || isMasterOf(pid, f->d_name, pty);
    }
    ::closedir(fds);
    return h;
}

// A process other than this one with the file open (Linux: /proc/*/fd), else
// 0. The process at the other end of a pseudo-terminal (the one that holds
// its master, as a simulated radio does) is no user of it, even with the
// device open too.
long openedBy(const std::string& real) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return 0;
    const long pty = ptyIndex(real);
    long found = 0;
    while (const dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == ::getpid()) continue;
        const Holding h = holding(e->d_name, real, pty);
        if (h.file && !h.otherEnd) {
            found = pid;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

}  // namespace

// Goes further than the probe: a process that merely has the device open is named as well. With
// nobody found it returns 0 and an empty program.
long serialDeviceUser(const std::string& device, const std::string& lockDirectory,
                      std::string& program) {
    long pid = lockFileHolder(device, lockDirectory);
    struct stat st {};
    if (pid == 0 && ::stat(device.c_str(), &st) == 0) pid = flockHolder(st);
    if (pid == 0) pid = openedBy(realPath(device));
    program = pid ? programName(pid) : std::string();
    return pid;
}

DeviceAccess probeSerialDevice(const std::string& device, const std::string& lockDirectory) {
    DeviceAccess a;
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0) {
        a.state = DeviceState::Missing;
        return a;
    }
    // Only what keeps our open from succeeding counts as busy: a lock file or
    // a flock (a process that merely has the device open does not).
    a.pid = lockFileHolder(device, lockDirectory);
    if (a.pid == 0) a.pid = flockHolder(st);
    if (a.pid != 0) {
        a.state = DeviceState::Busy;
        a.program = programName(a.pid);
        return a;
    }
    if (::access(device.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM)) {
        a.state = DeviceState::NoPermission;
        const struct group* g = ::getgrgid(st.st_gid);
        a.group = g ? g->gr_name : std::to_string(st.st_gid);
        // Both bits are needed: mode 0660 gives true, 0640 false.
        a.groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    }
    return a;
}

std::string accessText(const DeviceAccess& a) {
    switch (a.state) {
        case DeviceState::Ok:
            return "ok";
        case DeviceState::Missing:
            return "missing";
        case DeviceState::Busy: {
            // Happens when opening failed as busy but the search found no process.
            if (a.pid == 0) return "busy: used by another program";
            std::string text = "busy: used by PID " + std::to_string(a.pid);
            if (!a.program.empty()) text += " (" + a.program + ")";
            return text;
        }
        case DeviceState::NoPermission:
            if (a.groupMayUse)
                return "no permission: join group " + a.group + " (then log in again)";
            return "no permission: only the device's owner may open it";
    }
    return {};
}

std::string exclusiveLeftSet(const std::string& device) {
    return device +
           " is held for exclusive use, but no running program holds it: a run that ended "
           "without clearing it left it so (unplug the adapter and plug it in again; for a "
           "simulated radio, start it again)";
}

std::string accessCause(const std::string& device, const DeviceAccess& a,
                        const std::string& remedy) {
    switch (a.state) {
        case DeviceState::Busy: {
            if (a.pid == 0) return device + " is in use by another program";
            std::string text = device + " is in use by PID " + std::to_string(a.pid);
            if (!a.program.empty()) text += " (" + a.program + ")";
            return text;
        }
        case DeviceState::Missing:
            return device + ": no such device: plug in the cable or " + remedy;
        case DeviceState::NoPermission:
            return device + ": " + accessText(a);
        case DeviceState::Ok:
            break;
    }
    return {};
}

bool UucpLock::take(const std::string& device, const std::string& lockDirectory) {
    release();
    if (lockDirectory.empty()) return true;
    const std::string path = lockDirectory + "/" + uucpLockName(realPath(device));
    char content[16];
    std::snprintf(content, sizeof content, "%10ld\n", static_cast<long>(::getpid()));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            // Readable by every user, as UUCP locks are meant to be, whatever the umask.
            ::fchmod(fd, 0644);
            const std::size_t length = std::char_traits<char>::length(content);
            const bool written = ::write(fd, content, length) == static_cast<ssize_t>(length);
            ::close(fd);
            if (!written) {
                ::unlink(path.c_str());
                return true;
            }
            path_ = path;
            cleanup_.emplace(path_);
            return true;
        }
        if (errno != EEXIST) return true;  // no lock directory we may write: go on without
        // A lock left by a process that is gone is stale: take its place.
        if (lockFileHolder(device, lockDirectory) != 0) return false;
        ::unlink(path.c_str());
    }
    return false;
}

void UucpLock::release() {
    if (path_.empty()) return;
    // Dropped before the unlink, so the crash cleanup no longer covers the name once another
    // process can create its own lock there.
    cleanup_.reset();
    ::unlink(path_.c_str());
    path_.clear();
}

}  // namespace rvx
