// Which device a serial port is, and whether a UUCP lock file keeps it busy:
// the decisions of the POSIX serial port that need no device, kept apart so
// they can be tested.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rvx {

// The device of a port: the configured one when it is not empty, else the
// first candidate that exists; empty when there is none.
std::string chooseSerialDevice(std::string_view configured,
                               const std::vector<std::string>& candidates,
                               const std::function<bool(const std::string&)>& exists);

// The name of the lock file of a device: "LCK.." and the device's own name
// (/dev/ttyUSB0 gives LCK..ttyUSB0).
std::string uucpLockName(std::string_view devicePath);

// The process number a lock file holds (in ASCII, or as a binary int in the
// old style); 0 when it holds none.
long uucpLockPid(std::string_view content);

}  // namespace rvx
