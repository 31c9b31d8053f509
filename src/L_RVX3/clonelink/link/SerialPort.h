// The serial line as the clone link sees it: a port opened for one transfer,
// and the ports it can be opened on.
//
// SerialPorts::open() gives the port of Port #1 or Port #2, set up for the
// link (raw 8N1 at the given rate, no flow control, used by this program
// alone), or an error number and, in words, why it failed. A SerialPort reads
// whatever is waiting without blocking, writes, and waits until bytes arrive
// or another file descriptor (the keyboard) turns readable; every call
// answers an error number, 0 for success, and never blocks longer than it is
// told. Dropping the port puts the device's previous settings back and
// closes it.
//
// Order of calls: open(); discardWaiting(); write() and wait()/readWaiting()
// as the transfer goes; drop the port.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "image/Bytes.h"

namespace rvx {

struct SerialWait {
    bool port = false;       // bytes (or a hang-up) wait at the port
    bool other = false;      // the other descriptor turned readable
    bool otherGone = false;  // the other descriptor hung up or failed
};

class SerialPort {
  public:
    virtual ~SerialPort() = default;
    // Appends every byte waiting at the port.
    virtual int readWaiting(Bytes& bytes) = 0;
    // Reads and throws away every byte waiting.
    virtual int discardWaiting() = 0;
    // Writes all the bytes (waiting at most about a second for room).
    virtual int write(std::string_view bytes) = 0;
    // Waits up to timeoutMs for the port (unless watchPort is false) or for
    // otherFd (-1: none).
    virtual SerialWait wait(int otherFd, int timeoutMs, bool watchPort = true) = 0;
    // Why the last failing call failed, in words (for the trace).
    virtual std::string failure() const = 0;
};

class SerialPorts {
  public:
    virtual ~SerialPorts() = default;
    // Opens the device of port 1 or 2 at the baud rate; the error number, and
    // on failure the reason in words.
    virtual int open(int portNumber, int baudRate, std::unique_ptr<SerialPort>& port,
                     std::string& reason) = 0;
    // The device that port would open, for the trace ("" when there is none).
    virtual std::string deviceName(int portNumber) = 0;
    // The same with what the device is, for the user: "/dev/ttyUSB0 (FT232R
    // USB UART)".
    virtual std::string deviceLabel(int portNumber) { return deviceName(portNumber); }
    // Why the last open() failed, in words a user can act on (empty: only
    // the reason for the trace is known).
    virtual std::string openCause() const { return {}; }
    // Where the program chose the device of that port itself (nobody named
    // it), what to do when the radio is on another one ("set KT4820_COM1 if
    // the cable is on another device"); empty where the user named it.
    virtual std::string otherDeviceAdvice(int portNumber) {
        (void)portNumber;
        return {};
    }

    // Where each transfer appends its trace; empty for no trace.
    std::string tracePath;
};

}  // namespace rvx
