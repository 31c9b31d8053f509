// The radios of a read or a write of several at once: the ports that each
// --port names, looked up before any line opens.
//
// "usb" (in any case) stands for every USB serial adapter that --ports lists
// as usable, by its /dev/serial/by-id name where it has one; the others are
// warnings ("skipped /dev/ttyUSB1: busy: used by PID 1234 (picocom)"), and
// none at all is an error. "1" and "2" are Port #1 and Port #2 (as a single
// transfer chooses them); no --port at all is Port #1. Anything else is a
// device. Refused before anything goes on a line: the same device named
// twice (a /dev/serial/by-id name and the /dev/ttyUSB0 it leads to), more
// radios than the crash clean-up can put right, a Port without a device.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/PortsCommand.h"
#include "link/SerialEnumeration.h"

namespace kt::cli {

struct FleetPort {
    std::string port;    // as named: "/dev/ttyUSB0", "/dev/serial/by-id/usb-...", "Port #1"
    std::string device;  // the device file it leads to; empty when there is none
    std::string name;    // the name of its clone file and backups (portName)
    std::string open;    // the device the transfer opens
};

struct FleetPorts {
    std::vector<FleetPort> ports;
    std::vector<std::string> warnings;  // adapters left out, in words
    std::string error;                  // empty: the ports are good
    int status = 0;                     // with an error: 1 nothing found, 2 bad usage
};

// Where the ports are looked up.
struct PortLookup {
    std::function<UsbAdapters()> usbAdapters;
    // The device of Port #1 or #2 ("" when there is none).
    std::function<std::string(int)> portDevice;
    // The serial devices with their by-id names.
    std::function<std::vector<rvx::SerialDeviceInfo>()> devices;
    // The device file a path leads to (links followed); "" when there is none.
    std::function<std::string(const std::string&)> deviceFile;
    rvx::SameDevice same = rvx::sameDeviceFile;
};

// The most radios at once: each one's port and lock file has its place in
// the crash clean-up.
int mostRadios();

FleetPorts fleetPorts(const std::vector<std::string>& named, const PortLookup& lookup);

// The device file a path leads to on this system (realpath); "" when there
// is none.
std::string systemDeviceFile(const std::string& path);

}  // namespace kt::cli
