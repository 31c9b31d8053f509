// Whether a UUCP lock file keeps a serial device busy: the decisions of the
// POSIX serial port that need no device, kept apart so they can be tested.
// Which device a port is comes from the device listing (SerialEnumeration.h).
#pragma once

#include <string>
#include <string_view>

namespace rvx {

// The name of the lock file of a device: "LCK.." and the device's own name
// (/dev/ttyUSB0 gives LCK..ttyUSB0).
std::string uucpLockName(std::string_view devicePath);

// The process number a lock file holds (in ASCII, or as a binary int in the
// old style); 0 when it holds none.
long uucpLockPid(std::string_view content);

}  // namespace rvx
