// The serial ports of a POSIX system: the only place that knows termios.
//
// Port #1 and Port #2 are the devices given to the constructor (--port),
// else those named by KT4820_COM1 and KT4820_COM2, else those of the
// configuration file; where nobody named one, the first and second of the
// USB serial adapters and then the built-in ports that the enumerator lists
// (SerialEnumeration.h). The device is looked up at each opening, so an
// adapter plugged in while the program runs is found. What the user can do
// about a device that is wrong or missing names where it came from.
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
    // Devices given here go before KT4820_COM1 and KT4820_COM2; givenBy
    // names where they came from.
    explicit PosixSerialPorts(std::string device1 = {}, std::string device2 = {});

    int open(int portNumber, int baudRate, std::unique_ptr<SerialPort>& port,
             std::string& reason) override;
    std::string deviceName(int portNumber) override;
    std::string deviceLabel(int portNumber) override;
    std::string openCause() const override { return openCause_; }
    std::string otherDeviceAdvice(int portNumber) override;
    // Where the user named the device of that port ("--port", "KT4820_COM1",
    // configuredBy[0]); empty where the program chose it.
    std::string deviceNamedBy(int portNumber);

    // Where UUCP lock files live.
    std::string lockDirectory = "/var/lock";
    // Lists the devices for Port #1 and Port #2 (null: the system's).
    SerialEnumerator* enumerator = nullptr;
    // What names the constructor's devices.
    std::string givenBy = "--port";
    // The devices of the configuration file, used where neither the
    // constructor nor the variables name one, and what names them ("port1 in
    // /home/me/.config/kt4820/kt4820.conf").
    std::string configured[2], configuredBy[2];

  private:
    // The device of each port that someone named, and who; empty where
    // nobody did.
    void namedDevices(std::string devices[2], std::string namedBy[2]) const;

    std::string devices_[2];
    std::string openCause_;
    SystemSerialEnumerator systemEnumerator_;
};

}  // namespace rvx
