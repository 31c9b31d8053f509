/*
 * Decides, frame by frame, how a clone transfer goes on. dispatch() picks a handler by the key it
 * finds: echoes are compared with lastSent_, a send moves on through sendNext(), and a radio block
 * must pass readRecord() and recordFitsBlock() before storeBlock() writes it to the image. Two
 * fields steer this: blockCounter_, 0 until the opening frame has echoed and then the number of
 * the block due next, and lastSent_, which must be renewed with every frame handed out. Every
 * ending goes through decide().
 */
#include "link/CloneSession.h"

#include <cstdio>

#include "errors/ErrorState.h"
#include "link/Frames.h"

namespace rvx::link {
namespace {

std::string key(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
    return {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
}

// Each key starts with one FEh although a frame has two, so it matches at the second preamble
// byte, and also when the first was lost. The address order tells the sender: EEh EFh is the PC's
// own frame coming back, EFh EEh is the radio's.
const std::string kEchoRequest = key(kPreamble, kFromPc1, kFromPc2, kReceiveRequest);
const std::string kEchoAnnouncement = key(kPreamble, kFromPc1, kFromPc2, kSendAnnouncement);
const std::string kEchoData = key(kPreamble, kFromPc1, kFromPc2, kData);
const std::string kRadioData = key(kPreamble, kFromPc2, kFromPc1, kData);
const std::string kEchoEnd = key(kPreamble, kFromPc1, kFromPc2, kEndOfData);
const std::string kRadioEnd = key(kPreamble, kFromPc2, kFromPc1, kEndOfData);

std::string hex4(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04XH", v & 0xFFFF);
    return b;
}

std::string hex2(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02XH", v & 0xFF);
    return b;
}

bool hexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

// lastSent_ starts as a copy of the opening frame so that its echo can be checked like any later
// one; firstFrame_ must therefore stay declared before it. The tables and the image are held by
// reference and must outlive the session.
CloneSession::CloneSession(Direction direction, std::string_view identity,
                           const ImageTables& tables, MemoryImage& image)
    : direction_(direction),
      tables_(tables),
      image_(image),
      firstFrame_(requestFrame(direction, identity)),
      lastSent_(firstFrame_) {}

// The causes of a failed transfer, for the user, with the device they
// concern: kept together so that each reads alike.
std::string CloneSession::damaged(const char* what) const {
    return "the radio" + onDevice() + " sent a damaged frame (" + what + ")";
}

std::string CloneSession::garbledEcho() const {
    return "the PC's own bytes came back changed" + onDevice() + ": check the cable and its plugs";
}

std::string CloneSession::noEcho() const {
    return "the PC's own bytes did not come back" + onDevice() +
           ": is the cable the radio's clone cable?";
}

std::string CloneSession::wrongDirection() const {
    return "the radio" + onDevice() +
           " is not doing what the PC asked: start the transfer on the radio again";
}

int CloneSession::result() const {
    switch (outcome_) {
        case Outcome::Completed:
            return 0;
        case Outcome::Aborted:
            return err::kCloneTerminated;
        default:
            return err::kCloneError;
    }
}

// Only a failure lends the trace's cause to the user's text. That copy has to be made before cause
// is moved away.
void CloneSession::decide(Outcome o, std::string cause, std::string userCause) {
    outcome_ = o;
    if (userCause.empty() && o == Outcome::Failed) userCause = cause;
    cause_ = std::move(cause);
    userCause_ = std::move(userCause);
}

// The counter names the block due next: with 5 blocks stored it stands at 6 and this gives 5. At 0
// the request has not echoed yet.
int CloneSession::blocksDone() const {
    return blockCounter_ > 0 ? blockCounter_ - 1 : 0;
}

std::string CloneSession::keyPressed(Key k) {
    if (k == Key::Esc && direction_ == kReceive)
        decide(Outcome::Aborted,
               "Esc pressed after " + std::to_string(blocksDone()) + " blocks received");
    if (!running()) return {};
    // A write stopped part-way leaves the radio's memory broken; a read can
    // be stopped, but with Esc, which keeps the program.
    if (direction_ == kSend && (k == Key::CtrlC || k == Key::Esc))
        return std::string(k == Key::Esc ? "Esc" : "Ctrl+C") +
               " refused: a half-written radio has a broken memory";
    if (k == Key::CtrlC) return "Ctrl+C waits for the read to end; Esc stops it";
    return {};
}

void CloneSession::timedOut() {
    std::string waiting;
    const int n = tables_.blockCount();
    if (direction_ == kReceive) {
        if (blockCounter_ == 0)
            waiting = "the echo of the receive request";
        else if (blockCounter_ <= n)
            waiting = "block " + std::to_string(blockCounter_);
        else
            waiting = "the end of data";
    } else {
        // In a send the counter has already moved past the block that went out, hence the minus
        // one below: at 4, the echo of block 3 is missing. It stays at blockCount + 1 both while
        // the last block's echo and while the end of data's is awaited, so only lastSent_ tells
        // these two apart.
        if (blockCounter_ == 0)
            waiting = "the echo of the send announcement";
        else if (lastSent_ == endOfDataFrame(true))
            waiting = "the echo of the end of data";
        else
            waiting = "the echo of block " + std::to_string(blockCounter_ - 1);
    }
    // Nothing at all back yet: the radio is not listening, or not on this
    // device.
    const bool silent = blockCounter_ == 0;
    std::string said =
        silent ? "no answer from the radio" + onDevice() +
                     " in 2 s: is it in clone mode, is the cable in?"
               : "the radio" + onDevice() +
                     " stopped answering in the middle of the transfer: is the cable in?";
    if (silent && !otherDeviceAdvice_.empty()) said += " (" + otherDeviceAdvice_ + ")";
    decide(Outcome::Failed, "time-out: no complete frame for 2 s, waiting for " + waiting,
           std::move(said));
}

void CloneSession::failed(std::string cause, std::string userCause) {
    decide(Outcome::Failed, std::move(cause), std::move(userCause));
}

// Compares from the address pair on, where cut begins, through the closing FDh. A difference has
// already failed the transfer when this gives false, so callers just stop.
bool CloneSession::echoCheck(std::string_view cut) {
    if (cut == std::string_view(lastSent_).substr(2)) return true;
    decide(Outcome::Failed,
           "echo mismatch: sent " + spacedHex(std::string_view(lastSent_).substr(2)) +
               ", got back " + spacedHex(cut),
           garbledEcho());
    return false;
}

Reaction CloneSession::dispatch(const Bytes& frame) {
    static const std::string* const kKeys[] = {&kEchoRequest, &kEchoAnnouncement, &kEchoData,
                                               &kRadioData,   &kEchoEnd,          &kRadioEnd};
    int which = -1;
    std::size_t at = 0;
    // The bound, the order of kKeys and the case numbers below belong together; a new key needs
    // all three changed.
    for (int i = 0; i < 6; ++i) {
        at = frame.find(*kKeys[i]);
        if (at != Bytes::npos) {
            which = i;
            break;
        }
    }
    if (which < 0) {
        decide(Outcome::Failed, "unexpected frame " + spacedHex(frame),
               damaged("not a frame of the clone protocol"));
        return {};
    }
    // Skips the key's own FEh: in FE FE EE EF E4 the key is found at 1, and cut starts at 2 with
    // EE EF.
    const std::string_view cut = std::string_view(frame).substr(at + 1);
    switch (which) {
        case 0:
            if (echoCheck(cut)) blockCounter_ = 1;
            return {};
        case 1:
            // The counter must be 1 before sendNext() runs, which takes that value as the sign
            // that the echo is already checked and block 1 is due.
            if (!echoCheck(cut)) return {};
            blockCounter_ = 1;
            return sendNext(cut);
        case 2:
            return sendNext(cut);
        case 3:
            return storeBlock(cut);
        case 4:
            // lastSent_ is the PC's end of data only after sendNext() has run out of blocks, so
            // this check also keeps a stray one from completing a send early.
            if (echoCheck(cut))
                decide(Outcome::Completed,
                       "all " + std::to_string(tables_.blockCount()) + " blocks sent and echoed");
            return {};
        default: {
            static const Bytes kEnd = endOfDataFrame(false).substr(2);
            if (direction_ != kReceive)
                decide(Outcome::Failed, "end of data from the radio during a send",
                       wrongDirection());
            else if (cut != kEnd)
                decide(Outcome::Failed, "malformed end of data " + spacedHex(frame),
                       damaged("end of data"));
            else
                decide(Outcome::Completed,
                       "end of data after " + std::to_string(blocksDone()) + " blocks");
            return {};
        }
    }
}

// Each good echo releases one more frame. With 3 blocks, the echo of the announcement finds the
// counter at 1 and sends block 1; the echoes of blocks 1 and 2 find it at 2 and 3 and send the
// next; the echo of block 3 finds it at 4 and brings the end of data.
Reaction CloneSession::sendNext(std::string_view cut) {
    // In a receive the PC sends only its request: the echo of a data frame
    // there is not ours, and answering it would start writing to the radio.
    if (direction_ != kSend) {
        decide(Outcome::Failed, "echo of a data frame during a receive: " + spacedHex(cut),
               wrongDirection());
        return {};
    }
    const int n = tables_.blockCount();
    Reaction r;
    r.pauseMs = 10;
    if (blockCounter_ != 1) {
        if (!echoCheck(cut)) return {};
        if (blockCounter_ < 1) {
            decide(Outcome::Failed, "echo of a data frame before the announcement's");
            return {};
        }
        if (blockCounter_ > n) {
            r.send = endOfDataFrame(true);
            lastSent_ = r.send;
            return r;
        }
    }
    const ImageBlock& b = tables_.block(blockCounter_);
    r.status = sendingText(blockCounter_, n);
    // The block is read from the image only now, so the image must not change while a send runs.
    // lastSent_ and the counter advance together: the next echo is checked against the one, the
    // next block chosen by the other.
    r.send = dataFrame(true, blockRecord(b.start, image_.read(b.start, b.length)));
    lastSent_ = r.send;
    ++blockCounter_;
    return r;
}

Reaction CloneSession::storeBlock(std::string_view cut) {
    Bytes record;
    // The order matters: readRecord() makes sure of at least four bytes, and recordFitsBlock()
    // reads the first three without testing. Nothing reaches the image until both have passed.
    if (!readRecord(cut, record) || !recordFitsBlock(record)) return {};
    ++blockCounter_;
    if (direction_ != kReceive) {
        decide(Outcome::Failed, "data frame from the radio during a send", wrongDirection());
        return {};
    }
    const unsigned address = byteAt(record, 0) * 256u + byteAt(record, 1);
    const unsigned length = byteAt(record, 2);
    image_.write(static_cast<Address>(address), std::string_view(record).substr(3, length));
    Reaction r;
    r.status = receivingText(blockCounter_ - 1, tables_.blockCount());
    return r;
}

// The record a data frame carries, its digits and checksum checked; false
// with the transfer failed.
bool CloneSession::readRecord(std::string_view cut, Bytes& record) {
    // Leaves out the address pair and command in front and the FDh behind. An empty text passes
    // the digit test and is caught below as too short.
    const std::string_view text = cut.substr(3, cut.size() - 4);
    // The record travels as pairs of hexadecimal digits and nothing else.
    bool digits = text.size() % 2 == 0;
    for (char c : text) digits = digits && hexDigit(c);
    if (!digits) {
        decide(Outcome::Failed,
               "data frame with a wrong digit count or a character that is no "
               "hexadecimal digit: " +
                   spacedHex(cut),
               damaged("not hexadecimal"));
        return false;
    }
    record = hexToBytes(text);
    if (record.size() < 4) {
        decide(Outcome::Failed, "data frame too short: " + spacedHex(cut), damaged("too short"));
        return false;
    }
    if (!sumsToZero(record)) {
        unsigned sum = 0;
        for (unsigned char c : record) sum += c;
        decide(Outcome::Failed,
               "checksum wrong: the record adds up to " + hex2(sum) + ", not 00H (" +
                   spacedHex(record) + ")",
               damaged("checksum"));
        return false;
    }
    return true;
}

// Whether the record is the block due next, at its address and of its length;
// false with the transfer failed.
bool CloneSession::recordFitsBlock(const Bytes& record) {
    const unsigned address = byteAt(record, 0) * 256u + byteAt(record, 1);
    const unsigned length = byteAt(record, 2);
    const int n = tables_.blockCount();
    // Has to come before tables_.block(): the counter is 0 until the request echoes and blockCount
    // + 1 after the last block, and neither is a block to look up.
    if (blockCounter_ < 1 || blockCounter_ > n) {
        decide(Outcome::Failed,
               blockCounter_ < 1 ? "data frame before the echo of the receive request"
                                 : "data frame after the last block",
               blockCounter_ < 1 ? noEcho() : damaged("a block out of turn"));
        return false;
    }
    const ImageBlock& b = tables_.block(blockCounter_);
    const std::string which = "block " + std::to_string(blockCounter_);
    if (address != b.start) {
        decide(Outcome::Failed,
               "wrong block: expected " + which + " at " + hex4(b.start) + ", got " + hex4(address),
               damaged("wrong block"));
        return false;
    }
    if (length != b.length) {
        decide(Outcome::Failed,
               "wrong length: " + which + " is " + hex2(b.length) + " bytes long, the frame says " +
                   hex2(length),
               damaged("wrong length"));
        return false;
    }
    // The length byte may be right while bytes are missing or extra, so the whole record is
    // measured too: a block of 16 needs 3 + 16 + 1 = 20 bytes.
    if (record.size() != 3 + length + 1) {
        decide(Outcome::Failed,
               "wrong length: " + which + " needs " + std::to_string(length + 1) +
                   " bytes after its length, the frame holds " + std::to_string(record.size() - 3),
               damaged("wrong length"));
        return false;
    }
    return true;
}

}  // namespace rvx::link
