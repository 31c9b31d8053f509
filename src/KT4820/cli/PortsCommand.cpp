/*
 * Lists the serial devices with their port and access, and sorts the USB ones into usable and
 * skipped. Both jobs start from eachDeviceOnce() and ask the context's probe about each device, so
 * they agree on what is there. The context carries all that depends on the system;
 * withSystemPorts() builds the real one and lends it to the job for one call.
 */
#include "cli/PortsCommand.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "cli/Columns.h"

namespace kt {
namespace {

// An unset variable reads as empty, since a std::string cannot be made from null.
const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The enumerator's devices, each once, under the first path that names it.
std::vector<rvx::SerialDeviceInfo> eachDeviceOnce(PortsContext& context) {
    std::vector<rvx::SerialDeviceInfo> devices;
    // Each device is compared with those already kept, before it is moved: of A, B and a second
    // path to A, the first two stay.
    for (rvx::SerialDeviceInfo& d : context.enumerator.devices())
        if (std::none_of(devices.begin(), devices.end(), [&](const rvx::SerialDeviceInfo& e) {
                return context.same(e.path, d.path);
            }))
            devices.push_back(std::move(d));
    return devices;
}

// The context of the system's devices, the variables of the environment
// and, where they are not set, the devices of the configuration file, for
// run to use.
template <typename Run>
auto withSystemPorts(const std::string& configured1, const std::string& configured2, Run run) {
    // The context holds a reference to this enumerator, so run must not keep the context past its
    // return.
    rvx::SystemSerialEnumerator system;
    const char* lockVariable = std::getenv("KT4820_LOCK_DIR");
    // Only an unset variable gives /var/lock; one set to nothing stays empty, unlike the port
    // variables below.
    const std::string lockDirectory = lockVariable ? lockVariable : "/var/lock";
    auto named = [](const char* variable, const std::string& configured) {
        const std::string set = env(variable);
        return set.empty() ? configured : set;
    };
    PortsContext context{system, named("KT4820_COM1", configured1),
                         named("KT4820_COM2", configured2),
                         [lockDirectory](const std::string& device) {
                             return rvx::probeSerialDevice(device, lockDirectory);
                         }};
    return run(context);
}

}  // namespace

int runPortsCommand(std::ostream& out, PortsContext& context) {
    std::vector<rvx::SerialDeviceInfo> devices = eachDeviceOnce(context);
    const std::array<std::string, 2> ports =
        rvx::assignPorts(context.com1, context.com2, devices, context.same);
    // A device set by a variable is shown even when the listing lacks it (a
    // pseudo-terminal, a device that is gone).
    for (const std::string& p : ports) {
        if (p.empty()) continue;
        // Compared as devices, not as text, so another path to a listed device adds no second row.
        // Where both ports name one unlisted device, the first pass adds it and the second finds
        // it.
        const bool listed =
            std::any_of(devices.begin(), devices.end(),
                        [&](const rvx::SerialDeviceInfo& d) { return context.same(d.path, p); });
        if (!listed) devices.push_back(rvx::SerialDeviceInfo{p, {}, {}, {}, -1, -1, false});
    }
    // Tested after the named ports are added, so one of those alone is enough for status 0.
    if (devices.empty()) {
        out << "no serial device found: plug in the cable or set KT4820_COM1\n";
        return 1;
    }

    std::vector<std::vector<std::string>> rows{
        {"DEVICE", "BY-ID", "DESCRIPTION", "USB ID", "PORT", "ACCESS"}};
    auto orDash = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
    for (const rvx::SerialDeviceInfo& d : devices) {
        std::string port;
        // A device that serves both ports shows them in one cell: "Port #1" after the first pass,
        // "Port #1,#2" after the second.
        for (int i = 0; i < 2; ++i)
            if (!ports[i].empty() && context.same(ports[i], d.path))
                port += (port.empty() ? "Port #" : ",#") + std::to_string(i + 1);
        const rvx::DeviceAccess access =
            context.probe ? context.probe(d.path) : rvx::DeviceAccess{};
        rows.push_back({d.path, orDash(d.byId), orDash(d.description), orDash(rvx::usbIds(d)),
                        orDash(port), rvx::accessText(access)});
    }
    out << cli::alignColumns(rows);
    return 0;
}

int runPortsCommand(std::ostream& out, const std::string& configured1,
                    const std::string& configured2) {
    return withSystemPorts(configured1, configured2,
                           [&out](PortsContext& context) { return runPortsCommand(out, context); });
}

// The ports' own names, com1 and com2, play no part here: a device that only they name is not
// found. A USB device in any state but Ok goes to skipped with its reason.
UsbAdapters usbAdapters(PortsContext& context) {
    UsbAdapters found;
    for (const rvx::SerialDeviceInfo& d : eachDeviceOnce(context)) {
        if (!d.usb) continue;
        const rvx::DeviceAccess access =
            context.probe ? context.probe(d.path) : rvx::DeviceAccess{};
        if (access.state == rvx::DeviceState::Ok)
            found.usable.push_back(d);
        else
            found.skipped.push_back(d.path + ": " + rvx::accessText(access));
    }
    return found;
}

UsbAdapters systemUsbAdapters() {
    return withSystemPorts({}, {}, [](PortsContext& context) { return usbAdapters(context); });
}

}  // namespace kt
