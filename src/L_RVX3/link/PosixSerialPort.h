// The serial ports of a POSIX system: the only place that knows termios.
//
// Port #1 and Port #2 are the devices named by KT4820_COM1 and KT4820_COM2;
// unset, the first and second of the USB serial adapters and then the
// built-in ports that the enumerator lists (SerialEnumeration.h). The device
// is looked up at each opening, so an adapter plugged in while the program
// runs is found.
//
// Opening takes the device for this program alone (TIOCEXCL, a non-blocking
// flock, and a live UUCP lock file LCK..NAME in the lock directory counts as
// busy; where that directory is writable the port writes its own lock file
// and removes it when it is closed),
// sets raw 8N1 at the rate with CLOCAL and CREAD and no flow control, and
// flushes both directions. Closing flushes again and puts the device's
// previous settings back. A missing, busy or unreadable device, a hang-up
// and an I/O error are error numbers with the reason in words; nothing
// blocks.
#pragma once

#include <memory>
#include <string>

#include "link/SerialEnumeration.h"
#include "link/SerialPort.h"

namespace rvx {

class PosixSerialPorts : public SerialPorts {
  public:
    // Devices given here stand in for KT4820_COM1 and KT4820_COM2.
    explicit PosixSerialPorts(std::string device1 = {}, std::string device2 = {});

    int open(int portNumber, int baudRate, std::unique_ptr<SerialPort>& port,
             std::string& reason) override;
    std::string deviceName(int portNumber) override;
    std::string deviceLabel(int portNumber) override;
    std::string openCause() const override { return openCause_; }

    // Where UUCP lock files live.
    std::string lockDirectory = "/var/lock";
    // Lists the devices for Port #1 and Port #2 (null: the system's).
    SerialEnumerator* enumerator = nullptr;

  private:
    std::string devices_[2];
    std::string openCause_;
    SystemSerialEnumerator systemEnumerator_;
};

}  // namespace rvx
