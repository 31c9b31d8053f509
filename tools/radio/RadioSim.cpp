/*
 * Turns the PC's bytes into a queue of timed bytes, each with the moment it is due and whether it
 * reaches the PC. fromPc() queues the echo and gathers frames; a whole frame goes to
 * handlePcFrame(), which either queues an answer or updates a copy of the memory. Echoes and
 * answers both pass through put(), which keeps due times from ever going backwards, so takeDue()
 * and nextEventNs() need look only at the front of the queue. A fault is a field of Faults, tested
 * at the step it disturbs.
 */
#include "RadioSim.h"

#include <algorithm>
#include <charconv>

#include "link/Frames.h"

namespace radiosim {

using rvx::Bytes;
namespace link = rvx::link;

namespace {

// The first byte is zero, so whoever uses this must give the length 3: read as a C string it would
// be empty.
constexpr char kNoise[] = "\x00\x55\xAA";
// The line drops this long after its last byte went out, so that what was on
// the line reaches the PC first (closing a pseudo-terminal throws away what
// the far end has not read yet).
constexpr std::int64_t kDropAfterNs = 100'000'000;

// Ties a command-line name to the field it sets, so parseFault() needs no branch for each fault.
struct NumberedFault {
    const char* name;
    int Faults::*field;
    // The smallest value accepted.
    int least;
};

// Blocks count from 1 and 0 means off, so the least is 1 for the block faults. For early-end and
// bad-echo 0 is a real choice, and their fields use -1 for off.
constexpr NumberedFault kNumbered[] = {
    {"bad-checksum", &Faults::badChecksum, 1},
    {"out-of-order", &Faults::outOfOrder, 1},
    {"wrong-length", &Faults::wrongLength, 1},
    {"early-end", &Faults::earlyEnd, 0},
    {"split", &Faults::split, 1},
    {"drop", &Faults::drop, 1},
    {"stall", &Faults::stall, 1},
    {"bad-echo", &Faults::badEcho, 0},
    {"bad-digit", &Faults::badDigit, 1},
    {"bad-store", &Faults::badStore, 1},
};

// The byte of a block that bad-store changes, and how.
constexpr std::size_t kBadStoreByte = 3;
constexpr char kBadStoreBit = 0x01;

struct FlagFault {
    const char* name;
    bool Faults::*field;
};

constexpr FlagFault kFlags[] = {
    {"silent", &Faults::silent},        {"no-echo", &Faults::noEcho},
    {"lower-case", &Faults::lowerCase}, {"together", &Faults::together},
    {"noise", &Faults::noise},
};

}  // namespace

double lineSeconds(const rvx::ImageTables& tables, int baud) {
    double lineBytes = 10 + 6;
    // A record is the data plus 4 bytes (two of address, the length, the checksum), sent as two
    // hexadecimal digits a byte inside 6 more bytes. A 16-byte block takes 6 + 2 * 20 = 46 bytes,
    // or 460 bits: about 0.19 s at 2400 baud.
    for (const rvx::ImageBlock& b : tables.blocks) lineBytes += 6 + 2.0 * (b.length + 4);
    return lineBytes * 10 / baud;
}

bool parseFault(std::string_view text, Faults& faults) {
    for (const FlagFault& f : kFlags) {
        if (text == f.name) {
            faults.*f.field = true;
            return true;
        }
    }
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = text.substr(0, eq), value = text.substr(eq + 1);
    for (const NumberedFault& f : kNumbered) {
        if (name != f.name) continue;
        int n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The number must fill the whole value and reach the least: "drop=5x" and "drop=0" are
        // both refused, and faults stays as it was.
        if (ec != std::errc() || end != value.data() + value.size() || n < f.least) return false;
        faults.*f.field = n;
        return true;
    }
    return false;
}

std::string faultHelp() {
    return "  silent          nothing on the line, not even the echo\n"
           "  no-echo         the PC's bytes do not come back\n"
           "  bad-checksum=N  block N with a wrong checksum\n"
           "  out-of-order=N  block N+1 where block N belongs\n"
           "  wrong-length=N  block N with a length byte of 0Fh\n"
           "  lower-case      data frames in lower-case hexadecimal\n"
           "  early-end=N     end of data after N blocks\n"
           "  split=N         every frame in pieces of N bytes, 3 ms apart\n"
           "  together        data frames two at a time\n"
           "  noise           stray bytes before every frame\n"
           "  drop=N          the line drops after block N\n"
           "  stall=N         the radio falls silent after block N\n"
           "  bad-echo=N      the echo of the PC's frame N is changed (0: the request)\n"
           "  bad-digit=N     block N with a G in place of a hexadecimal digit\n"
           "  bad-store=N     a write's block N stored with a bit of its 4th byte changed\n";
}

// Keeps a reference to tables, which must outlive the radio. A byte is 10 bits, so at 2400 baud
// byteNs_ is 10,000,000,000 / 2400 = 4,166,666 ns; the max() keeps a baud of 0 from dividing by
// zero.
Radio::Radio(Options options, const rvx::ImageTables& tables, rvx::MemoryImage image)
    : options_(options),
      tables_(tables),
      image_(std::move(image)),
      byteNs_(10'000'000'000LL / std::max(options.baud, 1)) {
    silent_ = options_.faults.silent;
}

// A byte starts when it is ready or when the line comes free, whichever is later. One with deliver
// false is never handed out but still takes its time, so no-echo does not change the pacing.
void Radio::put(std::string_view bytes, std::int64_t readyNs, bool deliver, bool together) {
    const std::size_t first = line_.size();
    for (char b : bytes) {
        const std::int64_t start = std::max(readyNs, lineFreeNs_);
        const std::int64_t due = options_.pace ? start + byteNs_ : start;
        lineFreeNs_ = due;
        line_.push_back({b, due, deliver});
    }
    // The whole group falls due with its last byte, so a single takeDue() hands it over in one
    // piece.
    if (together)
        for (std::size_t i = first; i < line_.size(); ++i) line_[i].dueNs = lineFreeNs_;
}

void Radio::fromPc(std::string_view bytes, std::int64_t nowNs) {
    for (char c : bytes) {
        // Once a drop is set, nothing more is echoed or read, and lineFreeNs_ cannot move past the
        // drop.
        if (dropAtNs_ >= 0) return;
        if (!silent_) {
            char echo = c;
            // Only the echo of the frame's sixth byte changes; the assembler below still gets the
            // true byte, so the radio acts on the frame as sent.
            if (pcFrameNo_ == options_.faults.badEcho && pcOffset_ == 5) echo ^= 1;
            put(std::string_view(&echo, 1), nowNs, !options_.faults.noEcho);
        }
        ++pcOffset_;
        pcFrames_.feed(std::string_view(&c, 1));
        Bytes frame;
        if (!pcFrames_.take(frame)) continue;
        pcFrames_.takeDropped();
        pcOffset_ = 0;
        const unsigned char command = frame.size() >= 6 ? static_cast<unsigned char>(frame[4]) : 0;
        // pcFrameNo_ numbers the frame that comes next: 1 after a request or announcement, then
        // one more for each frame, and back to 0 after the end of data.
        if (command == link::kReceiveRequest || command == link::kSendAnnouncement)
            pcFrameNo_ = 1;
        else if (command == link::kEndOfData)
            pcFrameNo_ = 0;
        else
            ++pcFrameNo_;
        // When paced, the answer may start only once the echo of the PC's last byte has left the
        // line. A silent radio still counts frames but does not act on them.
        if (!silent_) handlePcFrame(frame, options_.pace ? lineFreeNs_ : nowNs);
    }
}

void Radio::handlePcFrame(const Bytes& frame, std::int64_t atNs) {
    // The size is tested first, so the bytes indexed here and in the switch below exist.
    const bool fromPc = frame.size() >= 6 &&
                        static_cast<unsigned char>(frame[2]) == link::kFromPc1 &&
                        static_cast<unsigned char>(frame[3]) == link::kFromPc2;
    if (!fromPc) {
        log("ignored a frame that is not from a PC: " + link::spacedHex(frame));
        return;
    }
    switch (static_cast<unsigned char>(frame[4])) {
        case link::kReceiveRequest:
            answerRequest(atNs);
            break;
        case link::kSendAnnouncement:
            log("send announcement: storing what follows");
            storing_ = true;
            // Starts from the present image, so addresses the send does not write keep their
            // contents. image_ itself changes only at the end of data, so a send cut short leaves
            // it alone.
            stored_ = image_;
            blocksStored_ = 0;
            break;
        case link::kData:
            if (!storing_) {
                log("ignored a data frame outside a send");
                break;
            }
            storeBlock(frame);
            // Counts refused blocks too, which keeps block numbers in step with the frames the PC
            // sent. It comes after storeBlock(), which takes the current block as blocksStored_ +
            // 1.
            ++blocksStored_;
            if (options_.faults.drop == blocksStored_) {
                log("dropping the line after block " + std::to_string(blocksStored_));
                dropAtNs_ = lineFreeNs_ + kDropAfterNs;
            }
            if (options_.faults.stall == blocksStored_) {
                log("falling silent after block " + std::to_string(blocksStored_));
                silent_ = true;
            }
            break;
        case link::kEndOfData:
            if (!storing_) break;
            // Like the radio, it holds what it stored from now on: the next
            // read gives it back.
            storing_ = false;
            image_ = stored_;
            storedReady_ = true;
            ++finished_;
            log("send complete: " + std::to_string(blocksStored_) + " blocks stored");
            break;
        default:
            log("ignored frame " + link::spacedHex(frame));
            break;
    }
}

void Radio::storeBlock(const Bytes& frame) {
    // Takes off the 5 bytes before the record and the one after it, leaving the hexadecimal text.
    const Bytes record = rvx::hexToBytes(std::string_view(frame).substr(5, frame.size() - 6));
    if (record.size() < 4 || !link::sumsToZero(record)) {
        log("block " + std::to_string(blocksStored_ + 1) + " with a bad record ignored");
        return;
    }
    // High byte first: 12h 34h gives 1234h.
    const unsigned address = rvx::byteAt(record, 0) * 256u + rvx::byteAt(record, 1);
    const std::size_t length = rvx::byteAt(record, 2);
    if (record.size() != length + 4 || !stored_.contains(static_cast<rvx::Address>(address))) {
        log("block " + std::to_string(blocksStored_ + 1) + " with a bad address or length ignored");
        return;
    }
    std::string data = record.substr(3, length);
    // A memory that keeps one bit wrong: what a read gives back is not what
    // was sent.
    if (options_.faults.badStore == blocksStored_ + 1 && data.size() > kBadStoreByte) {
        data[kBadStoreByte] ^= kBadStoreBit;
        log("block " + std::to_string(blocksStored_ + 1) + " stored with a bit changed");
    }
    stored_.write(static_cast<rvx::Address>(address), data);
}

Bytes Radio::dataFrame(int k) const {
    const Faults& f = options_.faults;
    // With out-of-order=5, block 6 goes out in place of 5 and again in its own turn, so 5 is never
    // sent. The last block has no successor and is left as it is.
    const int which = (f.outOfOrder == k && k < tables_.blockCount()) ? k + 1 : k;
    const rvx::ImageBlock& b = tables_.block(which);
    Bytes record = link::blockRecord(b.start, image_.read(b.start, b.length));
    if (f.wrongLength == k) {
        record[2] = 0x0F;
        record.pop_back();
        // The checksum is made anew over the changed record, so that the length is the only thing
        // wrong with it.
        record.push_back(static_cast<char>(link::checksumFor(record)));
    }
    // Must follow the wrong-length step, which would otherwise replace the spoilt checksum with a
    // right one.
    if (f.badChecksum == k) record.back() = static_cast<char>(record.back() + 1);
    std::string text = rvx::bytesToHex(record);
    // Digits 0 to 5 hold the address and length, so digit 8 opens the second data byte.
    if (f.badDigit == k) text[8] = 'G';
    if (f.lowerCase)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return (c >= 'A' && c <= 'F') ? char(c + 32) : c; });
    return link::frame(false, link::kData, text);
}

void Radio::queueFrames(const std::vector<Bytes>& frames, std::int64_t atNs) {
    const Faults& f = options_.faults;
    const std::int64_t gapNs =
        std::int64_t(options_.gapMs >= 0 ? options_.gapMs : (options_.pace ? 0 : 1)) * 1'000'000;
    const std::int64_t pieceGapNs = std::int64_t(options_.pieceGapMs) * 1'000'000;
    std::int64_t ready = atNs;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Bytes bytes = f.noise ? Bytes(kNoise, 3) + frames[i] : frames[i];
        // Takes two frames and steps past the second; the end of data can be one of a pair. A
        // frame left over at the end goes on to the branches below. This test comes first, so
        // together wins over split for pairs.
        if (f.together && i + 1 < frames.size()) {
            bytes += f.noise ? Bytes(kNoise, 3) + frames[i + 1] : frames[i + 1];
            ++i;
            put(bytes, ready, true, true);
        } else if (f.split > 0) {
            // substr() shortens the last piece: 46 bytes with split=20 go out as 20, 20 and 6.
            for (std::size_t p = 0; p < bytes.size(); p += static_cast<std::size_t>(f.split)) {
                put(std::string_view(bytes).substr(p, static_cast<std::size_t>(f.split)), ready,
                    true);
                ready = lineFreeNs_ + pieceGapNs;
            }
        } else {
            put(bytes, ready, true);
        }
        // Replaces the piece gap set after a split frame's last piece, so only the frame gap
        // separates frames.
        ready = lineFreeNs_ + gapNs;
    }
}

void Radio::answerRequest(std::int64_t atNs) {
    const Faults& f = options_.faults;
    const int n = tables_.blockCount();
    const int count = f.earlyEnd >= 0 ? std::min(f.earlyEnd, n) : n;
    std::vector<Bytes> frames;
    bool stopped = false, dropped = false;
    // Block N itself is still sent before a drop or stall. An early end below N means the loop
    // never reaches that fault.
    for (int k = 1; k <= count && !stopped; ++k) {
        frames.push_back(dataFrame(k));
        dropped = f.drop == k;
        stopped = dropped || f.stall == k;
    }
    if (!stopped) frames.push_back(link::endOfDataFrame(false));
    log("receive request: sending " + std::to_string(frames.size() - (stopped ? 0 : 1)) +
        " blocks" + (stopped ? "" : " and the end of data"));
    queueFrames(frames, atNs);
    if (dropped) {
        log("dropping the line after block " + std::to_string(f.drop));
        // Needs queueFrames() to have run, since only then is lineFreeNs_ the time of the answer's
        // last byte.
        dropAtNs_ = lineFreeNs_ + kDropAfterNs;
    } else if (stopped) {
        log("falling silent after block " + std::to_string(f.stall));
        // Stops later echoes and answers only; what is already queued still goes out.
        silent_ = true;
    } else {
        // Counted when queued, not when sent, so a caller that waits for the bytes must check
        // lineIdle() as well.
        ++finished_;
    }
}

Bytes Radio::takeDue(std::int64_t nowNs) {
    Bytes out;
    while (!line_.empty() && line_.front().dueNs <= nowNs) {
        if (line_.front().deliver) out.push_back(line_.front().byte);
        line_.pop_front();
    }
    return out;
}

std::int64_t Radio::nextEventNs() const {
    std::int64_t next = line_.empty() ? -1 : line_.front().dueNs;
    // -1 stands for no event, so it must not win the comparison as the smaller time.
    if (dropAtNs_ >= 0 && (next < 0 || dropAtNs_ < next)) next = dropAtNs_;
    return next;
}

bool Radio::dropDue(std::int64_t nowNs) const {
    return dropAtNs_ >= 0 && nowNs >= dropAtNs_;
}

bool Radio::takeStored(rvx::MemoryImage& image) {
    // Each finished send is handed over once; a second call gives false and leaves image
    // untouched.
    if (!storedReady_) return false;
    storedReady_ = false;
    image = stored_;
    return true;
}

std::vector<std::string> Radio::takeLog() {
    std::vector<std::string> l;
    l.swap(log_);
    return l;
}

}  // namespace radiosim
