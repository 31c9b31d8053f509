// The serial ports of a POSIX system: the only place that knows termios.
//
// Port #1 and Port #2 are the devices named by KT4820_COM1 and KT4820_COM2;
// unset, Port #1 is the first of /dev/ttyUSB0 and /dev/ttyS0 that exists and
// Port #2 the first of /dev/ttyUSB1 and /dev/ttyS1 (on macOS the first and
// second /dev/cu.usbserial*). The device is looked up at each opening, so an
// adapter plugged in while the program runs is found.
//
// Opening takes the device for this program alone (TIOCEXCL, a non-blocking
// flock, and a live UUCP lock file LCK..NAME in /var/lock counts as busy),
// sets raw 8N1 at the rate with CLOCAL and CREAD and no flow control, and
// flushes both directions. Closing flushes again and puts the device's
// previous settings back. A missing, busy or unreadable device, a hang-up
// and an I/O error are error numbers with the reason in words; nothing
// blocks.
#pragma once

#include <string>

#include "link/SerialPort.h"

namespace rvx {

class PosixSerialPorts : public SerialPorts {
  public:
    // Devices given here stand in for KT4820_COM1 and KT4820_COM2.
    explicit PosixSerialPorts(std::string device1 = {}, std::string device2 = {});

    int open(int portNumber, int baudRate, std::unique_ptr<SerialPort>& port,
             std::string& reason) override;
    std::string deviceName(int portNumber) override;

    // Where UUCP lock files live.
    std::string lockDirectory = "/var/lock";

  private:
    std::string devices_[2];
};

}  // namespace rvx
