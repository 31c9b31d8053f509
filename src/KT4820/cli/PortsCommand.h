// kt4820 --ports: the serial devices, one line each, with which Port each one
// is and whether this user may open it now.
//
//   DEVICE        BY-ID                 DESCRIPTION      USB ID     PORT     ACCESS
//   /dev/ttyUSB0  usb-FTDI_FT232R_...   FT232R USB UART  0403:6001  Port #1  ok
//
// The devices are those the enumerator lists and those KT4820_COM1 and
// KT4820_COM2 (else the configuration file) name, each device once however
// many paths name it; nothing is opened. The answer is the exit status: 0
// with at least one device, 1 with none.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "link/SerialAccess.h"
#include "link/SerialEnumeration.h"

namespace kt {

struct PortsContext {
    rvx::SerialEnumerator& enumerator;
    std::string com1, com2;  // the devices named for the ports; empty where none is
    // Whether this user may open a device now (probeSerialDevice by default).
    std::function<rvx::DeviceAccess(const std::string&)> probe;
    rvx::SameDevice same = rvx::sameDeviceFile;
};

int runPortsCommand(std::ostream& out, PortsContext& context);

// The same on the system's devices, with the variables of the environment
// and, where they are not set, the devices of the configuration file.
int runPortsCommand(std::ostream& out, const std::string& configured1 = {},
                    const std::string& configured2 = {});

// The USB serial adapters --ports lists, each once, in its order: those it
// lists as usable ("ok"), and the others as "DEVICE: ACCESS" ("/dev/ttyUSB1:
// busy: used by PID 1234 (picocom)").
struct UsbAdapters {
    std::vector<rvx::SerialDeviceInfo> usable;
    std::vector<std::string> skipped;
};
UsbAdapters usbAdapters(PortsContext& context);
// The same of the system's devices.
UsbAdapters systemUsbAdapters();

}  // namespace kt
