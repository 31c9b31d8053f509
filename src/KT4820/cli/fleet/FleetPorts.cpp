/*
 * Turns the words given with --port into a list of ports to open, asking the system only through
 * the functions in PortLookup. Each word adds its ports to one FleetPorts in the order given, and
 * the first word that finds no device ends the lookup. Checks on the whole list follow, since one
 * word can add several ports and two words can lead to one device. A failure is told by a
 * non-empty error with its status, not by an empty list.
 */
#include "cli/fleet/FleetPorts.h"

#include <limits.h>
#include <stdlib.h>

#include <optional>

#include "cli/fleet/FleetReport.h"
#include "os/CrashCleanup.h"
#include "text/Text.h"

namespace kt::cli {
namespace {

constexpr const char* kByIdDirectory = "/dev/serial/by-id/";

// The serial devices, listed once at the first need.
class DeviceList {
  public:
    explicit DeviceList(const PortLookup& lookup) : lookup_(lookup) {}
    // The by-id name of the device a path leads to; "" when it has none.
    std::string byIdOf(const std::string& path) {
        // An empty optional means not asked yet, so a system without devices is still listed only
        // once, and a run with nothing but "usb" never lists here.
        if (!devices_)
            devices_ = lookup_.devices ? lookup_.devices() : std::vector<rvx::SerialDeviceInfo>{};
        for (const rvx::SerialDeviceInfo& d : *devices_)
            if (!d.byId.empty() && lookup_.same(d.path, path)) return d.byId;
        return {};
    }

  private:
    // Held by reference: the lookup must outlive this list.
    const PortLookup& lookup_;
    std::optional<std::vector<rvx::SerialDeviceInfo>> devices_;
};

FleetPort portOf(const std::string& port, const std::string& open, const std::string& byId,
                 const PortLookup& lookup) {
    // The file name is built from the opened path and the by-id name, not from the word the user
    // gave.
    return {port, lookup.deviceFile ? lookup.deviceFile(open) : open, portName(open, byId), open};
}

// Every usable USB adapter into r; false with the error when there is none.
bool addUsbAdapters(const PortLookup& lookup, FleetPorts& r) {
    const UsbAdapters found = lookup.usbAdapters ? lookup.usbAdapters() : UsbAdapters{};
    for (const std::string& s : found.skipped) r.warnings.push_back("skipped " + s);
    // The skipped adapters are already in the warnings here, so they can be told along with the
    // error.
    if (found.usable.empty()) {
        r.error = "--port usb: no usable USB serial adapter (kt4820 --ports lists the devices)";
        r.status = 1;
        return false;
    }
    for (const rvx::SerialDeviceInfo& d : found.usable) {
        // The by-id name is only what is shown; the transfer opens d.path.
        const std::string port = d.byId.empty() ? d.path : kByIdDirectory + d.byId;
        r.ports.push_back(portOf(port, d.path, d.byId, lookup));
    }
    return true;
}

// Port #1 or #2 into r; false with the error when it has no device.
bool addNumberedPort(int number, const PortLookup& lookup, DeviceList& list, FleetPorts& r) {
    const std::string device = lookup.portDevice ? lookup.portDevice(number) : std::string();
    if (device.empty()) {
        r.error = "no serial device for Port #" + std::to_string(number) + " (set KT4820_COM" +
                  std::to_string(number) + " to the device)";
        r.status = 1;
        return false;
    }
    r.ports.push_back(
        portOf("Port #" + std::to_string(number), device, list.byIdOf(device), lookup));
    return true;
}

// The first two ports that lead to the same device; false when there are none.
bool sameDeviceTwice(const PortLookup& lookup, FleetPorts& r) {
    for (std::size_t i = 0; i < r.ports.size(); ++i)
        for (std::size_t j = i + 1; j < r.ports.size(); ++j)
            if (lookup.same(r.ports[i].open, r.ports[j].open)) {
                const FleetPort &a = r.ports[i], &b = r.ports[j];
                if (a.port == b.port) {
                    r.error = "--port " + a.port + " is named twice";
                } else {
                    r.error = "--port " + a.port + " and --port " + b.port + " are the same device";
                    // The device is added only when neither name shows it: "Port #1" and a by-id
                    // name get " (/dev/ttyUSB0)", "Port #1" and "/dev/ttyUSB0" do not.
                    if (!a.device.empty() && a.device != a.port && a.device != b.port)
                        r.error += " (" + a.device + ")";
                }
                r.status = 2;
                return true;
            }
    return false;
}

}  // namespace

int mostRadios() {
    return rvx::kCleanupSlots;
}

FleetPorts fleetPorts(const std::vector<std::string>& named, const PortLookup& lookup) {
    FleetPorts r;
    DeviceList list(lookup);
    const std::vector<std::string> given = named.empty() ? std::vector<std::string>{"1"} : named;
    for (const std::string& p : given) {
        bool ok = true;
        if (rvx::equalsIgnoringCase(p, "usb"))
            ok = addUsbAdapters(lookup, r);
        else if (p == "1" || p == "2")
            ok = addNumberedPort(p == "1" ? 1 : 2, lookup, list, r);
        else
            r.ports.push_back(portOf(p, p, list.byIdOf(p), lookup));
        // Ports found before the failure stay in r, so callers must look at error first.
        if (!ok) return r;
    }
    if (sameDeviceTwice(lookup, r)) return r;
    // Counted after "usb" is expanded, so a single --port can exceed the limit.
    if (static_cast<int>(r.ports.size()) > mostRadios()) {
        r.error = std::to_string(r.ports.size()) + " radios: at most " +
                  std::to_string(mostRadios()) + " at once";
        r.status = 2;
    }
    return r;
}

std::string systemDeviceFile(const std::string& path) {
    char real[PATH_MAX];
    // realpath needs a buffer of PATH_MAX bytes and gives null for a path that does not resolve,
    // which becomes "".
    return ::realpath(path.c_str(), real) ? std::string(real) : std::string();
}

}  // namespace kt::cli
