// Whether this user may open a serial device now, and the causes of a device
// that cannot be opened, in words a user can act on.
//
// probeSerialDevice() looks without opening the device (opening it can reset
// what hangs on the line): whether it exists, whether a live process holds
// its UUCP lock file or has it open (on Linux, from /proc), and whether this
// user may read and write it, and if not, which group may.
//
// The lock file: UuCpLock writes the conventional LCK..NAME file with this
// process's number (ten digits, right-aligned, and a new line) in the lock
// directory when that is writable, and removes it when it is dropped.
#pragma once

#include <optional>
#include <string>

#include "os/CrashCleanup.h"

namespace rvx {

enum class DeviceState { Ok, Busy, NoPermission, Missing };

struct DeviceAccess {
    DeviceState state = DeviceState::Ok;
    long pid = 0;              // Busy: the process that uses it (0: not known)
    std::string program;       // Busy: its name, where known
    std::string group;         // NoPermission: the group that owns the device
    bool groupMayUse = false;  // NoPermission: that group may read and write it
};

DeviceAccess probeSerialDevice(const std::string& device, const std::string& lockDirectory);

// A live process other than this one that holds the device's lock file or
// has the device open: its number (0: none found) and its name. The process
// at the other end of a pseudo-terminal (holding its master) is not one,
// even when it has the device open too.
long serialDeviceUser(const std::string& device, const std::string& lockDirectory,
                      std::string& program);

// The state as `kt4820 --ports` shows it: "ok", "busy: used by PID 1234
// (picocom)", "no permission: join group dialout (then log in again)",
// "missing".
std::string accessText(const DeviceAccess& access);

// Why the device cannot be used, for the screen: "/dev/ttyUSB0 is in use by
// PID 1234 (picocom)", "/dev/ttyUSB0: no permission: join group dialout (then
// log in again)", "/dev/ttyUSB0: no such device: plug in the cable or set
// KT4820_COM1". remedy: what else the user can do about a missing device
// ("set KT4820_COM1" where the program chose it, "check --port" where the
// user named it).
std::string accessCause(const std::string& device, const DeviceAccess& access,
                        const std::string& remedy);

// Why a device refused as busy (its exclusive mode, TIOCEXCL, is set) that
// no live process holds is refused: the mode is left from a run that ended
// without clearing it, as a killed one does where the device stays open at
// its far end, and what frees it.
std::string exclusiveLeftSet(const std::string& device);

// The lock file of one opened device.
class UucpLock {
  public:
    UucpLock() = default;
    // Writes the lock file; false when another process got there first (a
    // lock directory that cannot be written is no reason to refuse).
    bool take(const std::string& device, const std::string& lockDirectory);
    void release();
    ~UucpLock() { release(); }
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::optional<CleanupFile> cleanup_;  // a crash removes the file meanwhile
};

}  // namespace rvx
