// Frame assembly: the receive buffer of the clone link, fed the bytes as they
// come from the port, giving back complete frames one at a time.
//
// A frame is the run from the first FEh in the buffer through the first FDh
// after it. Taking a frame removes it and everything in front of it (bytes
// before its FEh are dropped with it); further complete frames stay for the
// next take. Bytes that come before any FEh can never belong to a frame and
// are dropped as they arrive. An unfinished frame longer than kMaxPending
// bytes is dropped too, so a line that never ends a frame cannot fill memory;
// the transfer's time-out then decides.
//
// No I/O: feed() and take() are all there is, so it can be tested and fuzzed
// on its own. Order of calls: feed() whatever arrived, then take() once per
// pass of the transfer loop.
#pragma once

#include <cstddef>
#include <string_view>

#include "image/Bytes.h"

namespace rvx::link {

class FrameAssembler {
  public:
    static constexpr std::size_t kMaxPending = 1024;

    // Appends bytes from the port.
    void feed(std::string_view bytes);
    // Takes the first complete frame; false (frame untouched) when there is none.
    bool take(Bytes& frame);
    // Whether a complete frame is waiting.
    bool hasFrame() const;
    // The bytes dropped since the last call (for the trace).
    Bytes takeDropped();
    // The bytes waiting that do not form a complete frame yet.
    std::string_view pending() const { return std::string_view(buffer_).substr(start_); }
    void clear();

  private:
    void compact();

    Bytes buffer_;
    std::size_t start_ = 0;  // buffer_[start_] is an FEh unless the buffer is empty
    Bytes dropped_;
};

}  // namespace rvx::link
