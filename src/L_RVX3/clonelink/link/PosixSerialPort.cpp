#include "link/PosixSerialPort.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "errors/ErrorState.h"
#include "link/SerialAccess.h"
#include "link/SerialDevices.h"
#include "os/CrashCleanup.h"
#include "os/Files.h"

namespace rvx {
namespace {

// Reads stop after this much in one call, so a flood cannot hold the loop.
constexpr std::size_t kMaxReadPerCall = 64 * 1024;
constexpr int kWriteWaitMs = 1000;

std::string errnoText(int e) {
    return std::strerror(e);
}

speed_t speedFor(int baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        default:
            return 0;
    }
}

// Why a device cannot be opened; for a device the user may not open, the
// group that owns it.
std::string openFailure(const std::string& device, int e) {
    if (e == EBUSY) return device + " is in use by another program (" + errnoText(e) + ")";
    std::string text = device + ": " + errnoText(e);
    if (e == EACCES || e == EPERM) {
        struct stat st {};
        if (::stat(device.c_str(), &st) == 0) {
            const struct group* g = ::getgrgid(st.st_gid);
            const std::string group = g ? g->gr_name : std::to_string(st.st_gid);
            if ((st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
                text += " (the device belongs to group " + group +
                        "; add your user to that group and log in again)";
            else
                text += " (the device belongs to group " + group +
                        ", which may not use it either; only its owner may)";
        }
    }
    return text;
}

class PosixSerialPort : public SerialPort {
  public:
    PosixSerialPort(int fd, std::string device, const termios& original,
                    std::unique_ptr<UucpLock> lock)
        : fd_(fd), device_(std::move(device)), original_(original), lock_(std::move(lock)) {
        cleanup_.emplace(fd_, original_);
    }

    ~PosixSerialPort() override {
        cleanup_.reset();
        // What is still queued would go out at the old settings: drop it.
        ::tcflush(fd_, TCIOFLUSH);
        ::tcsetattr(fd_, TCSANOW, &original_);
#ifdef TIOCNXCL
        ::ioctl(fd_, TIOCNXCL);
#endif
        ::close(fd_);
    }

    int readWaiting(Bytes& bytes) override {
        char buffer[4096];
        std::size_t total = 0;
        bool emptyWhileReadable = false;
        while (total < kMaxReadPerCall) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                bytes.append(buffer, static_cast<std::size_t>(n));
                total += static_cast<std::size_t>(n);
                emptyWhileReadable = false;
                // A read that did not fill the buffer took all there was:
                // what comes after it wakes the next wait.
                if (static_cast<std::size_t>(n) < sizeof buffer) return 0;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
            if (n < 0) return fail(errno, "reading");
            // Raw mode without a minimum reads 0 bytes when none are waiting.
            // It is a hang-up when the line says so, or when it still says
            // readable after a second read gave nothing (a byte that came
            // between the read and the look is read on the next round).
            struct pollfd p {
                fd_, POLLIN, 0
            };
            if (::poll(&p, 1, 0) <= 0) return 0;
            if ((p.revents & (POLLHUP | POLLERR)) || emptyWhileReadable) {
                failure_ = device_ + ": the line was dropped (hang-up)";
                return err::kDeviceIo;
            }
            if (!(p.revents & POLLIN)) return 0;
            emptyWhileReadable = true;
        }
        return 0;
    }

    int discardWaiting() override {
        ::tcflush(fd_, TCIFLUSH);
        Bytes ignored;
        return readWaiting(ignored);
    }

    int write(std::string_view bytes) override {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteWaitMs);
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return fail(errno, "writing");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) {
                failure_ =
                    device_ + ": the port took no data for " + std::to_string(kWriteWaitMs) + " ms";
                return err::kDeviceTimeout;
            }
            struct pollfd p {
                fd_, POLLOUT, 0
            };
            if (::poll(&p, 1, static_cast<int>(left)) > 0 && (p.revents & (POLLHUP | POLLERR))) {
                failure_ = device_ + ": the line was dropped (hang-up)";
                return err::kDeviceIo;
            }
        }
        return 0;
    }

    SerialWait wait(int otherFd, int timeoutMs, bool watchPort) override {
        // A negative descriptor is left out by poll().
        struct pollfd p[2] = {{watchPort ? fd_ : -1, POLLIN, 0}, {otherFd, POLLIN, 0}};
        const nfds_t count = otherFd >= 0 ? 2 : 1;
        SerialWait w;
        if (::poll(p, count, timeoutMs) <= 0) return w;  // time-out or a signal
        w.port = watchPort && (p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (count == 2) {
            w.other = (p[1].revents & POLLIN) != 0;
            w.otherGone = !w.other && (p[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        }
        return w;
    }

    std::string failure() const override {
        return failure_;
    }

  private:
    int fail(int e, const char* doing) {
        failure_ = device_ + ": " + errnoText(e) + " while " + doing;
        if (e == EIO) failure_ += " (the line was dropped or the adapter unplugged)";
        return errnoToError(e);
    }

    int fd_;
    std::string device_;
    termios original_;
    std::unique_ptr<UucpLock> lock_;      // removed once the device is closed
    std::optional<CleanupPort> cleanup_;  // a crash puts the settings back meanwhile
    std::string failure_;
};

}  // namespace

PosixSerialPorts::PosixSerialPorts(std::string device1, std::string device2)
    : devices_{std::move(device1), std::move(device2)} {}

namespace {

// The variable that names the device of a port.
std::string portVariable(int portNumber) {
    return portNumber == 2 ? "KT4820_COM2" : "KT4820_COM1";
}

}  // namespace

void PosixSerialPorts::namedDevices(std::string devices[2], std::string namedBy[2]) const {
    for (int i = 0; i < 2; ++i) {
        const char* env = std::getenv(portVariable(i + 1).c_str());
        if (!devices_[i].empty()) {
            devices[i] = devices_[i];
            namedBy[i] = givenBy;
        } else if (env && *env) {
            devices[i] = env;
            namedBy[i] = portVariable(i + 1);
        } else if (!configured[i].empty()) {
            devices[i] = configured[i];
            namedBy[i] = configuredBy[i];
        }
    }
}

std::string PosixSerialPorts::deviceName(int portNumber) {
    const int index = portNumber == 2 ? 1 : 0;
    std::string named[2], namedBy[2];
    namedDevices(named, namedBy);
    // A port someone named needs no listing.
    if (!named[index].empty()) return named[index];
    SerialEnumerator& list = enumerator ? *enumerator : systemEnumerator_;
    return assignPorts(named[0], named[1], list.devices())[index];
}

std::string PosixSerialPorts::deviceNamedBy(int portNumber) {
    std::string named[2], namedBy[2];
    namedDevices(named, namedBy);
    return namedBy[portNumber == 2 ? 1 : 0];
}

std::string PosixSerialPorts::otherDeviceAdvice(int portNumber) {
    if (!deviceNamedBy(portNumber).empty()) return {};
    return "set " + portVariable(portNumber) + " if the cable is on another device";
}

std::string PosixSerialPorts::deviceLabel(int portNumber) {
    std::string device = deviceName(portNumber);
    if (device.empty()) return device;
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0) return device + " (not found)";
    SerialEnumerator& list = enumerator ? *enumerator : systemEnumerator_;
    return rvx::deviceLabel(device, list.devices());
}

namespace {

// Raw 8N1 at the speed, no flow control, reads that never wait; read back,
// since a device may quietly refuse settings. The original settings are put
// back on a failure. 0, or the error number with the reason in words.
int configureRaw(int fd, const termios& original, speed_t speed, int baudRate,
                 const std::string& device, std::string& reason) {
    termios raw = original;
    ::cfmakeraw(&raw);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
#ifdef CRTSCTS
    raw.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
#endif
    raw.c_cflag |= CS8 | CLOCAL | CREAD;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::cfsetispeed(&raw, speed);
    ::cfsetospeed(&raw, speed);
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        const int e = errno;
        ::tcsetattr(fd, TCSANOW, &original);
        reason = device + ": cannot set 8N1 at " + std::to_string(baudRate) + " bit/s (" +
                 errnoText(e) + ")";
        return errnoToError(e);
    }
    // Read the settings back: a device that quietly refused them is no use.
    termios now{};
    if (::tcgetattr(fd, &now) != 0 || (now.c_cflag & CSIZE) != CS8 ||
        ::cfgetospeed(&now) != speed) {
        ::tcsetattr(fd, TCSANOW, &original);
        reason = device + " did not take 8N1 at " + std::to_string(baudRate) + " bit/s";
        return err::kDeviceIo;
    }
    return 0;
}

// Why opening the device failed (other than its being busy), for the user.
std::string refusedOpenCause(const std::string& device, int e, const DeviceAccess& access,
                             const std::string& remedy) {
    if (e == ENOENT) {
        DeviceAccess missing;
        missing.state = DeviceState::Missing;
        return accessCause(device, missing, remedy);
    }
    if (e == EACCES || e == EPERM) {
        DeviceAccess denied = access;
        if (denied.state != DeviceState::NoPermission) {
            denied.state = DeviceState::NoPermission;
            denied.group.clear();
        }
        return denied.group.empty() ? device + ": no permission to open it"
                                    : accessCause(device, denied, remedy);
    }
    return device + ": " + errnoText(e);
}

// One opening of a device: its name, the variable that sets it, what the
// user can do about a device that is not there ("set KT4820_COM1", "check
// --port"), where lock files live, and where the reason and the cause for
// the user go.
struct Opening {
    const std::string& device;
    const std::string& variable;
    const std::string& remedy;
    const std::string& lockDirectory;
    std::string& reason;
    std::string& cause;

    // The device's users, once it turned out to be taken. One refused by
    // its exclusive mode (exclusive) that no live process holds still has
    // the mode of a run that ended without clearing it.
    std::string inUse(bool exclusive = false) const {
        DeviceAccess busy;
        busy.state = DeviceState::Busy;
        busy.pid = serialDeviceUser(device, lockDirectory, busy.program);
        if (busy.pid == 0 && exclusive) return exclusiveLeftSet(device);
        return accessCause(device, busy, remedy);
    }

    // Closes the device after a failure; why becomes the reason, and the
    // cause too unless one is set already. Returns the error number e.
    int giveUp(int fd, int e, const std::string& why) {
        reason = why;
        if (cause.empty()) cause = why;
        ::close(fd);
        return e;
    }
};

// Refuses a port without a device, a rate the port cannot be set to and a
// device whose lock another process holds: the error number, or 0 with the
// device's access as the probe found it.
int refuseUnusable(Opening& o, int portNumber, int baudRate, DeviceAccess& access) {
    if (o.device.empty()) {
        o.reason = "no serial device for Port #" + std::to_string(portNumber == 2 ? 2 : 1) +
                   " (set " + o.variable + " to the device)";
        o.cause = "no serial device found: plug in the cable or set " + o.variable;
        return err::kDeviceUnavailable;
    }
    if (speedFor(baudRate) == 0) {
        o.reason = std::to_string(baudRate) + " bit/s is not a rate the port can be set to";
        return err::kDeviceUnavailable;
    }
    access = probeSerialDevice(o.device, o.lockDirectory);
    if (access.state == DeviceState::Busy) {
        o.reason = o.device + " is in use: process " + std::to_string(access.pid) +
                   " holds its lock (in " + o.lockDirectory + " or a flock)";
        o.cause = accessCause(o.device, access, o.remedy);
        return err::kPathAccess;
    }
    return 0;
}

// Opens the device and claims it: a serial device that no other program
// holds by a flock or for its own use. 0 with the descriptor and its
// settings, or the error number with the device closed again.
int openAndClaim(Opening& o, const DeviceAccess& access, int& fd, termios& original) {
    fd = ::open(o.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        o.reason = openFailure(o.device, e);
        o.cause = e == EBUSY ? o.inUse(true) : refusedOpenCause(o.device, e, access, o.remedy);
        return e == ENOENT ? err::kDeviceUnavailable : errnoToError(e);
    }
    if (::tcgetattr(fd, &original) != 0) {
        const int e = errno;
        return o.giveUp(fd, e == ENOTTY ? err::kDeviceUnavailable : errnoToError(e),
                        o.device + " is not a serial device (" + errnoText(e) + ")");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) {
            o.cause = o.inUse();
            return o.giveUp(fd, err::kPathAccess, o.device + " is in use by another program");
        }
        // A file system without locks: the other checks still hold.
    }
#ifdef TIOCGEXCL
    // Another program holds the device for its own use: root opens it all
    // the same, and our close would clear the mark that program set.
    int exclusive = 0;
    if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        o.cause = o.inUse(true);
        return o.giveUp(fd, err::kPathAccess,
                        o.device + " is in use: another program holds it exclusively");
    }
#endif
    return 0;
}

}  // namespace

int PosixSerialPorts::open(int portNumber, int baudRate, std::unique_ptr<SerialPort>& port,
                           std::string& reason) {
    port.reset();
    openCause_.clear();
    const std::string device = deviceName(portNumber);
    const std::string variable = portVariable(portNumber);
    const std::string namedBy = deviceNamedBy(portNumber);
    const std::string remedy = namedBy.empty() ? "set " + variable : "check " + namedBy;
    Opening o{device, variable, remedy, lockDirectory, reason, openCause_};
    DeviceAccess access;
    if (const int e = refuseUnusable(o, portNumber, baudRate, access); e != 0) return e;
    int fd = -1;
    termios original{};
    if (const int e = openAndClaim(o, access, fd, original); e != 0) return e;
    const speed_t speed = speedFor(baudRate);
    if (const int e = configureRaw(fd, original, speed, baudRate, device, reason); e != 0)
        return o.giveUp(fd, e, reason);
    auto lock = std::make_unique<UucpLock>();
    if (!lock->take(device, lockDirectory)) {
        ::tcsetattr(fd, TCSANOW, &original);
        openCause_ = o.inUse();
        return o.giveUp(fd, err::kPathAccess, device + " is in use: another process took its lock");
    }
    ::tcflush(fd, TCIOFLUSH);
#ifdef TIOCEXCL
    // No further opens of the device until we close it (the port clears it).
    ::ioctl(fd, TIOCEXCL);
#endif
    port = std::make_unique<PosixSerialPort>(fd, device, original, std::move(lock));
    return 0;
}

}  // namespace rvx
