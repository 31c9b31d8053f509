// The simulated radio: what the VR-40/VR-30 and its clone cable do on the
// line, with faults to order, and no I/O of its own.
//
// The cable joins the PC's transmit and receive lines, so every byte the PC
// sends comes back to it (the echo). On a receive request the radio sends
// the 55 data frames of its image and the end of data; on a send
// announcement it stores the data frames that follow and, at the PC's end of
// data, holds them as its image (a read then gives them back) and has the
// image to hand over. With pacing, every byte takes its
// time on the line (10 bits at the baud rate) and nothing overtakes.
//
// The driver (main.cpp, or a test) passes what the PC wrote to fromPc(),
// writes out what takeDue() gives when nextDueNs() comes, and drops the line
// when dropDue() says so. Times are nanoseconds on any monotonic clock.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "image/MemoryImage.h"
#include "link/FrameAssembler.h"

namespace radiosim {

struct Faults {
    bool silent = false;     // nothing at all on the line, not even the echo
    bool noEcho = false;     // the PC's bytes do not come back
    bool lowerCase = false;  // data frames in lower-case hexadecimal
    bool together = false;   // data frames go out two at a time, each pair at once
    bool noise = false;      // stray bytes before every frame of the radio
    int badChecksum = 0;     // block N's checksum is one off
    int outOfOrder = 0;      // block N + 1 goes out where block N belongs
    int wrongLength = 0;     // block N's length byte says 0Fh over its 16 bytes
    int earlyEnd = -1;       // end of data after N blocks
    int split = 0;           // every frame of the radio in pieces of N bytes
    int drop = 0;            // the line drops after block N (sent or echoed)
    int stall = 0;           // the radio falls silent after block N
    int badEcho = -1;        // the echo of the PC's frame N is changed (0: request)
    int badDigit = 0;        // block N's record has a G where a digit belongs
    int badStore = 0;        // a write's block N is stored with bit 0 of its 4th byte changed
};

struct Options {
    Faults faults;
    bool pace = false;  // bytes at the line rate
    int baud = 2400;
    int gapMs = -1;      // pause between frames of the radio; -1: 0 paced, 1 not
    int pieceGapMs = 3;  // pause between the pieces of a split frame
};

// Reads a fault as written on the command line ("bad-checksum=5", "no-echo");
// false for one it does not know.
bool parseFault(std::string_view text, Faults& faults);

// The yardstick of the benchmarks. Bytes on the line for one transfer of an
// image, as seconds at the baud rate: the request or announcement, the data
// frames and the end of data, each byte 10 bits.
double lineSeconds(const rvx::ImageTables& tables, int baud);
// The pause a receive makes: 20 ms after opening the line.
inline constexpr double kReceivePauseSeconds = 0.020;
// The faults' names, for the usage text.
std::string faultHelp();

class Radio {
  public:
    Radio(Options options, const rvx::ImageTables& tables, rvx::MemoryImage image);

    // Bytes the PC wrote, as read at now.
    void fromPc(std::string_view bytes, std::int64_t nowNs);
    // The bytes that are due on the line by now, in order.
    rvx::Bytes takeDue(std::int64_t nowNs);
    // When the next thing happens on the line (a byte, the drop); -1: nothing.
    std::int64_t nextEventNs() const;
    // The line must be dropped now.
    bool dropDue(std::int64_t nowNs) const;
    // Whether every queued byte has gone out.
    bool lineIdle() const { return line_.empty(); }

    // A send that ended with the PC's end of data: the image it brought.
    bool takeStored(rvx::MemoryImage& image);
    // Transfers finished (the last frame queued or received).
    int finished() const { return finished_; }
    // What happened, in words, since the last call.
    std::vector<std::string> takeLog();

    std::int64_t byteNs() const { return byteNs_; }
    const rvx::MemoryImage& image() const { return image_; }

  private:
    struct Slot {
        char byte;
        std::int64_t dueNs;
        bool deliver;
    };
    void put(std::string_view bytes, std::int64_t readyNs, bool deliver, bool together = false);
    void handlePcFrame(const rvx::Bytes& frame, std::int64_t atNs);
    void answerRequest(std::int64_t atNs);
    // Data frame k of an answer, with the faults ordered for block k.
    rvx::Bytes dataFrame(int k) const;
    // Puts an answer's frames on the line from atNs, with the gaps, pieces,
    // pairs and noise the options ask for.
    void queueFrames(const std::vector<rvx::Bytes>& frames, std::int64_t atNs);
    void storeBlock(const rvx::Bytes& frame);
    void log(std::string text) { log_.push_back(std::move(text)); }

    Options options_;
    const rvx::ImageTables& tables_;
    rvx::MemoryImage image_;
    rvx::MemoryImage stored_;
    bool storing_ = false;
    bool storedReady_ = false;
    int blocksStored_ = 0;
    bool silent_ = false;
    std::int64_t dropAtNs_ = -1;
    std::int64_t byteNs_;
    std::int64_t lineFreeNs_ = 0;
    std::deque<Slot> line_;
    rvx::link::FrameAssembler pcFrames_;
    int pcFrameNo_ = 0;  // the PC's frame being echoed: 0 the request, k block k
    int pcOffset_ = 0;   // its byte being echoed
    int finished_ = 0;
    std::vector<std::string> log_;
};

}  // namespace radiosim
