/*
 * Names a device's lock file and reads the process number out of such a file's content, working on
 * strings alone.
 */
#include "link/SerialDevices.h"

#include <cstring>

#include "os/Paths.h"

namespace rvx {

std::string uucpLockName(std::string_view devicePath) {
    return "LCK.." + nameOf(std::string(devicePath));
}

long uucpLockPid(std::string_view content) {
    // The old binary form: exactly the bytes of an int.
    if (content.size() == sizeof(int)) {
        // An int's worth of bytes can also be ASCII, such as "123" and a new line, so only an
        // unprintable byte marks it as binary.
        bool text = true;
        for (char c : content) text = text && ((c >= ' ' && c < 127) || c == '\n');
        if (!text) {
            int pid = 0;
            std::memcpy(&pid, content.data(), sizeof pid);
            return pid > 0 ? pid : 0;
        }
    }
    std::size_t i = 0;
    while (i < content.size() && (content[i] == ' ' || content[i] == '\t')) ++i;
    long pid = 0;
    bool any = false;
    for (; i < content.size() && content[i] >= '0' && content[i] <= '9'; ++i) {
        any = true;
        // Digits past the ninth significant one are dropped, so a long run cannot overflow.
        if (pid < 100000000) pid = pid * 10 + (content[i] - '0');
    }
    return any ? pid : 0;
}

}  // namespace rvx
