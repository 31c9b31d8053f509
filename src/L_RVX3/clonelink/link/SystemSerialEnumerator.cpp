// The system's serial devices through libserialport (sysfs on Linux, IOKit on
// macOS). Only the listing uses the library; the port I/O stays with
// PosixSerialPort.
#include <dirent.h>
#include <libserialport.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "link/SerialEnumeration.h"
#include "os/Paths.h"

namespace rvx {
namespace {

std::string text(const char* s) {
    return s ? s : "";
}

// The by-id names of the devices their links point to, by the devices' real paths.
std::map<std::string, std::string> byIdNames(const std::string& directory) {
    std::map<std::string, std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        char real[PATH_MAX];
        if (::realpath((directory + "/" + name).c_str(), real)) names.emplace(real, name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

bool sameDeviceFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    const bool foundA = ::stat(a.c_str(), &sa) == 0, foundB = ::stat(b.c_str(), &sb) == 0;
    // Two paths of one missing device: by their text, "." and "//" aside.
    if (!foundA && !foundB)
        return std::filesystem::path(a).lexically_normal() ==
               std::filesystem::path(b).lexically_normal();
    if (!foundA || !foundB) return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    // Two device files of one device (a copy made with mknod, another /dev).
    return S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) && sa.st_rdev == sb.st_rdev;
}

std::vector<SerialDeviceInfo> SystemSerialEnumerator::devices() {
    std::vector<SerialDeviceInfo> found;
    struct sp_port** list = nullptr;
    if (sp_list_ports(&list) != SP_OK || !list) return found;
    const std::map<std::string, std::string> byId = byIdNames(byIdDirectory);
    for (int i = 0; list[i]; ++i) {
        SerialDeviceInfo d;
        d.path = text(sp_get_port_name(list[i]));
        if (d.path.empty()) continue;
        d.usb = sp_get_port_transport(list[i]) == SP_TRANSPORT_USB;
        d.description = text(sp_get_port_description(list[i]));
        // A built-in port's description is often only its own name again.
        if (d.description == nameOf(d.path)) d.description.clear();
        if (d.usb) {
            int vid = -1, pid = -1;
            if (sp_get_port_usb_vid_pid(list[i], &vid, &pid) == SP_OK) {
                d.vendorId = vid;
                d.productId = pid;
            }
            d.serialNumber = text(sp_get_port_usb_serial(list[i]));
            const std::string product = text(sp_get_port_usb_product(list[i]));
            if (!product.empty()) d.description = product;
        }
        char real[PATH_MAX];
        const auto at = byId.find(::realpath(d.path.c_str(), real) ? real : d.path);
        if (at != byId.end()) d.byId = at->second;
        found.push_back(std::move(d));
    }
    sp_free_port_list(list);
    return orderSerialDevices(std::move(found));
}

}  // namespace rvx
