#include "cli/PortsCommand.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace kt {
namespace {

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int runPortsCommand(std::ostream& out, PortsContext& context) {
    // Each device once, under the first path that names it.
    std::vector<rvx::SerialDeviceInfo> devices;
    for (rvx::SerialDeviceInfo& d : context.enumerator.devices())
        if (std::none_of(devices.begin(), devices.end(), [&](const rvx::SerialDeviceInfo& e) {
                return context.same(e.path, d.path);
            }))
            devices.push_back(std::move(d));
    const std::array<std::string, 2> ports =
        rvx::assignPorts(context.com1, context.com2, devices, context.same);
    // A device set by a variable is shown even when the listing lacks it (a
    // pseudo-terminal, a device that is gone).
    for (const std::string& p : ports) {
        if (p.empty()) continue;
        const bool listed =
            std::any_of(devices.begin(), devices.end(),
                        [&](const rvx::SerialDeviceInfo& d) { return context.same(d.path, p); });
        if (!listed) devices.push_back(rvx::SerialDeviceInfo{p, {}, {}, {}, -1, -1, false});
    }
    if (devices.empty()) {
        out << "no serial device found: plug in the cable or set KT4820_COM1\n";
        return 1;
    }

    using Row = std::array<std::string, 6>;
    std::vector<Row> rows{{"DEVICE", "BY-ID", "DESCRIPTION", "USB ID", "PORT", "ACCESS"}};
    auto orDash = [](std::string s) { return s.empty() ? std::string("-") : s; };
    for (const rvx::SerialDeviceInfo& d : devices) {
        std::string port;
        for (int i = 0; i < 2; ++i)
            if (!ports[i].empty() && context.same(ports[i], d.path))
                port += (port.empty() ? "Port #" : ",#") + std::to_string(i + 1);
        const rvx::DeviceAccess access =
            context.probe ? context.probe(d.path) : rvx::DeviceAccess{};
        rows.push_back({d.path, orDash(d.byId), orDash(d.description), orDash(rvx::usbIds(d)),
                        orDash(port), rvx::accessText(access)});
    }
    std::array<std::size_t, 6> width{};
    for (const Row& r : rows)
        for (std::size_t i = 0; i < r.size(); ++i) width[i] = std::max(width[i], r[i].size());
    for (const Row& r : rows) {
        std::string line;
        for (std::size_t i = 0; i < r.size(); ++i) {
            line += r[i];
            if (i + 1 < r.size()) line += std::string(width[i] - r[i].size() + 2, ' ');
        }
        out << line << '\n';
    }
    return 0;
}

int runPortsCommand(std::ostream& out, const std::string& configured1,
                    const std::string& configured2) {
    rvx::SystemSerialEnumerator system;
    const char* lockVariable = std::getenv("KT4820_LOCK_DIR");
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
    return runPortsCommand(out, context);
}

}  // namespace kt
