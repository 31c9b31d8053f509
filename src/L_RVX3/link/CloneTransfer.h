// The clone transfer: one complete move of the memory image between the PC
// and the radio over the serial line, in either direction.
//
// runCloneTransfer() opens the port, pauses 20 ms, throws away what is
// waiting until the line has been quiet for 100 ms (at most as long as a
// whole receive takes on the line; said in the trace; Esc stops a receive
// and a termination signal either transfer meanwhile), sends the receive
// request (direction 1) or the send announcement (direction 3), and then runs passes until the
// outcome is decided: each pass checks for a key (Esc aborts a receive; Ctrl+C, and Esc during
// a send, are refused with the reason, LinkContext::refused), checks the time-out (2 s
// without a complete frame), reads what is waiting, takes at most one frame
// and lets the session (CloneSession.h) act on it. Between passes it sleeps
// in SerialPort::wait() on the port and the keyboard together; while a frame
// is coming in it sleeps through the time the frame's remaining bytes need on
// the line, so it wakes a few times a frame rather than for every byte and a
// transfer takes next to no processor time. It closes the port and answers
// how the transfer ended (CloneResult), and leaves the same number in the
// error state: 0 (completed), 1 (Esc) or 77 (anything else); with a failure
// the error's detail is the cause in words, naming the device used
// (and, where the program chose the device and nothing answered, how to
// name another).
//
// A receive stores the accepted blocks in a copy of the image, and only a
// completed receive (result 0) puts the copy in the image's place: Esc, a
// time-out or any failure leaves the image byte for byte as it was. A send
// never changes the image. With SerialPorts::tracePath set, every frame and the
// outcome with its cause go to the trace (LinkTrace.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/Keyboard.h"
#include "errors/ErrorState.h"
#include "image/MemoryImage.h"
#include "link/Frames.h"
#include "link/SerialPort.h"
#include "os/Clock.h"

namespace rvx {

struct LinkContext {
    SerialPorts* ports;  // null: the system has no serial ports
    Clock& clock;
    Keyboard& keyboard;
    ErrorState& errors;
    MemoryImage& image;
    const ImageTables& tables;
    // Shows a progress text on the status line at once.
    std::function<void(std::string_view)> showStatus;
    // The terminal changed size (the keyboard gave keys::Resize): the screen
    // is made whole again at once, and the transfer goes on.
    std::function<void()> resized = {};
    // After each frame that moved a block: the blocks moved so far (of
    // tables.blockCount()).
    std::function<void(int)> progress = {};
    // A key the transfer will not act on (Ctrl+C; Esc during a send): why
    // it goes on, to show at once.
    std::function<void(std::string_view)> refused = {};
    // The wait for a quiet line before the transfer: true when it begins to
    // throw bytes away (the rest of a stopped receive), false when it is
    // over; not called when the line was quiet from the start.
    std::function<void(bool waiting)> quietLineWait = {};
    // Set when the transfer ends: why it ended as it did, in words.
    std::string cause = {};
    // Set when the transfer ends: why the trace asked for was not written
    // (shown as the transfer starts, and soon replaced by its progress).
    std::string traceRefusal = {};
};

// How a transfer ended; each is also the number it leaves in the error state.
enum class CloneResult {
    Completed = 0,
    Stopped = err::kCloneTerminated,  // by Esc (or a termination signal)
    Failed = err::kCloneError,        // anything else: the cause is the error's detail
};

// The time without a complete frame after which a transfer fails.
inline constexpr int kCloneTimeoutMs = 2000;

CloneResult runCloneTransfer(LinkContext& ctx, link::Direction direction,
                             std::string_view modelCode, std::string_view modelSubCode,
                             int baudRate, int portNumber);

// Returns after about ms milliseconds.
void pauseMilliseconds(Clock& clock, int ms);

}  // namespace rvx
