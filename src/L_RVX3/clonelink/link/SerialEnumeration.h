// The serial devices of the system, and which of them are Port #1 and Port #2.
//
// A SerialEnumerator lists the devices (the system's through libserialport,
// a fixed list in tests). orderSerialDevices() puts USB serial adapters first,
// by their /dev/serial/by-id name where they have one (that name stays the
// same from one plug-in to the next, the ttyUSB number does not), then the
// built-in ports in the natural order of their paths. assignPorts() gives
// Port #1 and Port #2 their devices: KT4820_COM1 and KT4820_COM2 when set,
// otherwise the first devices of that order that the other port does not use.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rvx {

struct SerialDeviceInfo {
    std::string path;         // /dev/ttyUSB0
    std::string byId;         // its name in /dev/serial/by-id; empty when none
    std::string description;  // FT232R USB UART
    std::string serialNumber;
    int vendorId = -1;  // USB ids; -1 when the device is no USB adapter
    int productId = -1;
    bool usb = false;
};

class SerialEnumerator {
  public:
    virtual ~SerialEnumerator() = default;
    virtual std::vector<SerialDeviceInfo> devices() = 0;
};

// The system's serial devices, through libserialport; the by-id names from
// the links in byIdDirectory.
class SystemSerialEnumerator : public SerialEnumerator {
  public:
    std::vector<SerialDeviceInfo> devices() override;
    std::string byIdDirectory = "/dev/serial/by-id";
};

// USB adapters first (by by-id name, else by path), then the others (by
// path, ttyS2 before ttyS10).
std::vector<SerialDeviceInfo> orderSerialDevices(std::vector<SerialDeviceInfo> devices);

// Whether two paths lead to the same device: a /dev/serial/by-id link and
// its /dev/ttyUSB0 do.
using SameDevice = std::function<bool(const std::string&, const std::string&)>;
// By the files the paths lead to (links followed) or the device they are
// files of; two paths of which neither can be found, by their text ("."
// and doubled "/" aside).
bool sameDeviceFile(const std::string& a, const std::string& b);

// The devices of Port #1 and Port #2 (index 0 and 1); empty when there is none.
// com1, com2: KT4820_COM1 and KT4820_COM2, empty when unset. A port that is
// not set never gets the device the other one names.
std::array<std::string, 2> assignPorts(std::string_view com1, std::string_view com2,
                                       const std::vector<SerialDeviceInfo>& ordered,
                                       const SameDevice& same = sameDeviceFile);

// The device's path and, where it is known, its description in brackets:
// "/dev/ttyUSB0 (FT232R USB UART)".
std::string deviceLabel(const std::string& path, const std::vector<SerialDeviceInfo>& devices,
                        const SameDevice& same = sameDeviceFile);

// "0403:6001", or empty for a device with no USB ids.
std::string usbIds(const SerialDeviceInfo& device);

}  // namespace rvx
