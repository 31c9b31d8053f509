/*
 * Sorts a list of serial devices, fills the ports the user left unset from it, and words a device
 * for display. assignPorts() takes the first device the other port does not use, so it relies on
 * the order orderSerialDevices() gives. Whether two paths lead to one device is left to the
 * callback same.
 */
#include "link/SerialEnumeration.h"

#include <algorithm>
#include <cstdio>

namespace rvx {
namespace {

// Compares text with runs of digits taken as numbers: ttyS2 < ttyS10.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a[i] >= '0' && a[i] <= '9', db = b[j] >= '0' && b[j] <= '9';
        if (da && db) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9') ++ei;
            while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9') ++ej;
            // Leading zeros aside, the longer run is the larger number.
            std::string_view na(a.data() + i, ei - i), nb(b.data() + j, ej - j);
            while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
            // The digits are compared as text, so a run of any length cannot overflow: "2" is
            // shorter than "10", hence ttyS2 comes first.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // At least one text is used up here, and the one with nothing left comes first. Texts that
    // differ only in leading zeros, such as tty01 and tty1, count as equal.
    return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<SerialDeviceInfo> orderSerialDevices(std::vector<SerialDeviceInfo> devices) {
    auto key = [](const SerialDeviceInfo& d) -> const std::string& {
        return d.usb && !d.byId.empty() ? d.byId : d.path;
    };
    std::stable_sort(devices.begin(), devices.end(),
                     [&](const SerialDeviceInfo& a, const SerialDeviceInfo& b) {
                         if (a.usb != b.usb) return a.usb;
                         // Adapters with a by-id name before those without.
                         if (a.usb && a.byId.empty() != b.byId.empty()) return !a.byId.empty();
                         // Both devices are keyed alike by now: by-id name against by-id name, or
                         // path against path.
                         return naturalLess(key(a), key(b));
                     });
    return devices;
}

std::array<std::string, 2> assignPorts(std::string_view com1, std::string_view com2,
                                       const std::vector<SerialDeviceInfo>& ordered,
                                       const SameDevice& same) {
    std::array<std::string, 2> ports{std::string(com1), std::string(com2)};
    for (int i = 0; i < 2; ++i) {
        if (!ports[i].empty()) continue;
        // In the first round this is com2 as given, in the second the outcome of the first: with
        // com1 empty and com2 /dev/ttyUSB0, ports[0] skips ttyUSB0 and takes the next device.
        const std::string& other = ports[1 - i];
        for (const SerialDeviceInfo& d : ordered) {
            if (!other.empty() && same(d.path, other)) continue;  // the other port's device
            ports[i] = d.path;
            break;
        }
    }
    return ports;
}

std::string deviceLabel(const std::string& path, const std::vector<SerialDeviceInfo>& devices,
                        const SameDevice& same) {
    for (const SerialDeviceInfo& d : devices)
        if (!d.description.empty() && d.description != path && same(d.path, path))
            return path + " (" + d.description + ")";
    return path;
}

std::string usbIds(const SerialDeviceInfo& device) {
    if (device.vendorId < 0 || device.productId < 0) return {};
    char text[16];
    // The masks keep each id to four digits, so the text fits.
    std::snprintf(text, sizeof text, "%04x:%04x", device.vendorId & 0xFFFF,
                  device.productId & 0xFFFF);
    return text;
}

}  // namespace rvx
