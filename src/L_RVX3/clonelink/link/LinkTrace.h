// The link trace: what a clone transfer sent and received, and how it ended,
// one line each, so that a user whose transfer fails can see why.
//
//   2025-05-20 12:00:00.000 +0 begin receive on Port #1 (/dev/ttyUSB0), 2400 bit/s
//   12:00:00.021 +21 PC>TR FE FE EE EF E2 15 41 00 01 FD
//   12:00:00.063 +63 TR>PC FE FE EE EF E2 15 41 00 01 FD
//   12:00:00.070 +70 noise 00 55
//   12:00:10.700 +10700 end completed (0) after 10700 ms: end of data after 55 blocks
//
// The time of day, the milliseconds since the transfer began, what happened.
// TR>PC lines are every frame taken from the line, echoes included; "noise"
// lines are bytes that belonged to no frame. Without a trace file nothing is
// written; a trace file that cannot be written never disturbs the transfer.
// Only a regular file is written to, opened without blocking: a FIFO with no
// reader, a device or a directory is refused, and so is a symbolic link
// that a save would not follow (another user's in a shared directory, as
// Files.h says); refusal() says why.
//
// Order of calls: construct (opens the file for appending), begin(), the
// frames, end(); the destructor closes the file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "link/Frames.h"
#include "os/Clock.h"

namespace rvx::link {

class LinkTrace {
  public:
    // Appends to the file at path; an empty path traces nothing.
    LinkTrace(const std::string& path, Clock& clock);
    ~LinkTrace();
    LinkTrace(const LinkTrace&) = delete;
    LinkTrace& operator=(const LinkTrace&) = delete;

    bool active() const { return file_ != nullptr; }
    // Why the trace file was not opened, in words; empty when it was (or
    // when there is none).
    const std::string& refusal() const { return refusal_; }
    void begin(Direction direction, int portNumber, const std::string& device, int baudRate);
    void sent(std::string_view frame);
    void received(std::string_view frame);
    void noise(std::string_view bytes);
    void note(std::string_view text);
    void end(int result, std::string_view cause);

  private:
    void line(std::string_view tag, std::string_view text, bool withDate = false);

    std::FILE* file_ = nullptr;
    std::string refusal_;
    Clock& clock_;
    std::int64_t startMs_ = 0;
};

// The outcome's name for the end line: "completed", "terminated", "failed".
std::string_view outcomeName(int result);

}  // namespace rvx::link
