#include "link/CloneTransfer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "link/CloneSession.h"
#include "link/FrameAssembler.h"
#include "link/Frames.h"
#include "link/LinkTrace.h"

namespace rvx {
namespace {

// When the keyboard looked readable but gave no key (half an escape
// sequence), the next wait leaves it out for this long, so the loop cannot
// spin on it.
constexpr int kKeyboardRestMs = 30;

// Why the open port failed, for the user.
std::string portCause(int e, const SerialPort& port, const std::string& device) {
    if (e == err::kDeviceIo) return device + ": the cable was unplugged";
    if (e == err::kDeviceTimeout) return device + " took no data for a second: check the cable";
    return port.failure();
}

// The line counts as quiet after this long without a byte.
constexpr int kQuietMs = 100;

// How long a whole receive takes on the line at the baud rate (at least a
// second): the longest the drain waits for the line to be quiet.
int drainLimitMs(const ImageTables& tables, int baudRate) {
    const double byteMs = 10000.0 / (baudRate > 0 ? baudRate : 2400);
    std::size_t receiveBytes = 10 + 6;
    for (const ImageBlock& b : tables.blocks) receiveBytes += 6 + 2 * (4 + b.length);
    return std::max(1000, static_cast<int>(static_cast<double>(receiveBytes) * byteMs));
}

// A key, if one waits, to the transfer: a termination signal fails it, a
// resize redraws the screen, any other key is the session's (one it refuses
// is said, and Esc during a send is noted as ignored). Gives the key.
link::Key takeKey(LinkContext& ctx, link::LinkTrace& trace, link::CloneSession& session) {
    const link::Key k = ctx.keyboard.takeKey();
    if (k == link::Key::Terminate) {
        session.failed("ended by a termination signal");
    } else if (k == link::Key::Resize) {
        if (ctx.resized) ctx.resized();
    } else if (k != link::Key::None) {
        const std::string why = session.keyPressed(k);
        if (!why.empty() && ctx.refused) ctx.refused(why);
    }
    if (k == link::Key::Esc && session.running()) trace.note("Esc ignored: a send runs to its end");
    return k;
}

// The trace's note of a drain that ended after took ms: the line was quiet
// from the start, or what was thrown away and whether the line fell quiet.
void noteDrained(link::LinkTrace& trace, std::size_t drained, long long took, bool quiet) {
    if (drained == 0)
        trace.note("line quiet for " + std::to_string(kQuietMs) + " ms before the start");
    else
        trace.note("discarded " + std::to_string(drained) + " bytes waiting on the line in " +
                   std::to_string(took) + " ms" +
                   (quiet ? ", then quiet for " + std::to_string(kQuietMs) + " ms"
                          : ", and the line is still not quiet"));
}

// What the radio may still be sending from an earlier transfer (the rest of
// a receive stopped with Esc) is thrown away before this one starts: until
// the line has been quiet for kQuietMs, and for at most as long as a whole
// receive takes on the line at the baud rate.
// The keyboard is watched meanwhile: Esc stops a receive before it begins,
// a termination signal ends either.
int drainLine(LinkContext& ctx, SerialPort& port, link::LinkTrace& trace, int baudRate,
              link::CloneSession& session, bool& told) {
    const std::int64_t start = ctx.clock.nowMs();
    const int limitMs = drainLimitMs(ctx.tables, baudRate);
    std::int64_t quietSince = start;
    std::size_t drained = 0;
    told = false;
    bool keyboardResting = false;
    for (;;) {
        takeKey(ctx, trace, session);
        if (!session.running()) {
            trace.note("stopped while waiting for the line to be quiet");
            return 0;
        }
        Bytes in;
        const int e = port.readWaiting(in);
        if (e != 0) return e;
        const std::int64_t now = ctx.clock.nowMs();
        if (!in.empty()) {
            drained += in.size();
            quietSince = now;
            if (!told) {
                if (ctx.showStatus) ctx.showStatus("Waiting for the line to be quiet ...");
                if (ctx.quietLineWait) ctx.quietLineWait(true);
                told = true;
            }
        }
        const int quietLeft = static_cast<int>(kQuietMs - (now - quietSince));
        const int limitLeft = static_cast<int>(limitMs - (now - start));
        if (quietLeft <= 0 || limitLeft <= 0) {
            noteDrained(trace, drained, now - start, quietLeft <= 0);
            if (told && ctx.quietLineWait) ctx.quietLineWait(false);
            return 0;
        }
        // A keyboard that looked readable but gave no key (half an escape
        // sequence) is left out of the next wait for a moment.
        int left = std::min(quietLeft, limitLeft);
        if (keyboardResting) left = std::min(left, kKeyboardRestMs);
        const SerialWait w = port.wait(keyboardResting ? -1 : ctx.keyboard.pollFd(), left);
        keyboardResting = w.other && !w.port;
    }
}

}  // namespace

void pauseMilliseconds(Clock& clock, int ms) {
    clock.sleepMs(ms);
}

namespace {

// One transfer, from opening the port to the outcome: the session decides,
// this drives the port, the keyboard, the clock and the trace for it.
class Transfer {
  public:
    Transfer(LinkContext& ctx, link::Direction direction, const Bytes& identity, int baudRate,
             int portNumber)
        : ctx_(ctx),
          direction_(direction),
          baudRate_(baudRate),
          portNumber_(portNumber),
          staged_(ctx.image),
          session_(direction, identity, ctx.tables, staged_),
          trace_(ctx.ports ? ctx.ports->tracePath : std::string(), ctx.clock),
          reference_(ctx.clock.nowMs()),
          byteMs_(10000.0 / (baudRate > 0 ? baudRate : 2400)),
          keyboardFd_(ctx.keyboard.pollFd()) {
        // Ten bits a byte on the line; a data frame carries the longest block.
        std::size_t longestBlock = 0;
        for (const ImageBlock& b : ctx.tables.blocks)
            longestBlock = std::max<std::size_t>(longestBlock, b.length);
        dataFrameLength_ = 6 + 2 * (4 + longestBlock);
    }

    int run() {
        start();
        while (session_.running()) {
            const bool keyboardResting = checkKeys();
            if (ctx_.clock.nowMs() - reference_ > kCloneTimeoutMs) session_.timedOut();
            takeFrame();
            if (!session_.running()) break;
            waitForWork(keyboardResting);
        }
        return finish();
    }

  private:
    // The trace, the port, the quiet line and the first frame.
    void start() {
        if (!trace_.refusal().empty() && ctx_.showStatus) ctx_.showStatus(trace_.refusal());
        if (ctx_.ports) {
            device_ = ctx_.ports->deviceName(portNumber_);
            session_.useDevice(device_, ctx_.ports->otherDeviceAdvice(portNumber_));
        }
        if (trace_.active()) trace_.begin(direction_, portNumber_, device_, baudRate_);
        std::string reason;
        if (!ctx_.ports) {
            ctx_.errors.trap(err::kDeviceUnavailable);
            reason = "this system has no serial ports";
        } else {
            ctx_.errors.trap(ctx_.ports->open(portNumber_, baudRate_, port_, reason));
            if (!port_ && ctx_.errors.number() == 0) ctx_.errors.trap(err::kInternal);
        }
        if (port_) {
            // From the first moment, not only once the line is quiet or the radio answers.
            if (trace_.refusal().empty()) showStarted();
            pauseMilliseconds(ctx_.clock, 20);
            bool waited = false;
            int e = drainLine(ctx_, *port_, trace_, baudRate_, session_, waited);
            if (waited) started_ = false;  // the wait for a quiet line was shown instead
            if (e == 0 && session_.running()) {
                e = port_->write(session_.firstFrame());
                sentAtMs_ = ctx_.clock.nowMs();
                trace_.sent(session_.firstFrame());
            }
            // The time-out counts from the first frame, not from before the drain.
            reference_ = ctx_.clock.nowMs();
            if (e != 0) reason = port_->failure();
            ctx_.errors.trap(e);
            if (e != 0) session_.failed("port error: " + reason, portCause(e, *port_, device_));
        }
        if (ctx_.errors.number() != 0 && session_.running())
            session_.failed(
                "port error: " + (reason.empty() ? std::string("the port failed") : reason),
                ctx_.ports ? ctx_.ports->openCause() : std::string());
        showStarted();
    }

    // "Receiving" or "Sending" on the status line, once.
    void showStarted() {
        if (started_) return;
        started_ = true;
        if (session_.running() && ctx_.showStatus)
            ctx_.showStatus(direction_ == link::kReceive
                                ? link::receivingText(1, ctx_.tables.blockCount())
                                : link::sendingText(0, ctx_.tables.blockCount()));
    }

    // A key, if one waits; true when the keyboard woke the last wait but
    // gave none (it then rests for a moment).
    bool checkKeys() {
        const link::Key k = takeKey(ctx_, trace_, session_);
        const bool resting = keyboardWoke_ && k == link::Key::None;
        keyboardWoke_ = false;
        return resting;
    }

    // Reads what waits and acts on at most one frame; a failure of the port
    // fails the transfer.
    void takeFrame() {
        Bytes in;
        int e = port_->readWaiting(in);
        buffer_.feed(in);
        trace_.noise(buffer_.takeDropped());
        Bytes frame;
        if (buffer_.take(frame)) {
            reference_ = ctx_.clock.nowMs();
            noteEcho(frame);
            trace_.received(frame);
            trace_.noise(buffer_.takeDropped());
            const link::Reaction r = session_.dispatch(frame);
            if (r.pauseMs > 0 && !r.send.empty()) pauseMilliseconds(ctx_.clock, r.pauseMs);
            if (!r.status.empty() && ctx_.showStatus) ctx_.showStatus(r.status);
            if (!r.status.empty() && ctx_.progress)
                ctx_.progress(std::clamp(session_.blockCounter() - 1, 0, ctx_.tables.blockCount()));
            if (!r.send.empty()) {
                const int w = port_->write(r.send);
                sentAtMs_ = ctx_.clock.nowMs();
                trace_.sent(r.send);
                if (e == 0) e = w;
            }
        }
        if (e != 0) {
            ctx_.errors.trap(e);
            session_.failed("port error: " + port_->failure(), portCause(e, *port_, device_));
        }
    }

    // Sleeps until the port or the keyboard has something, or the time-out.
    void waitForWork(bool keyboardResting) {
        if (buffer_.hasFrame() || ctx_.keyboard.hasBufferedKey()) return;
        int left = static_cast<int>(kCloneTimeoutMs + 1 - (ctx_.clock.nowMs() - reference_));
        if (left <= 0) return;
        // While a frame is coming in, its remaining bytes need their time on
        // the line: sleep through all but the last of them instead of waking
        // for every byte (the keyboard is still watched).
        bool watchPort = true;
        const std::string_view pending = buffer_.pending();
        int rest = 0;
        if (!pending.empty()) {
            const std::size_t missing = frameLength(pending) - pending.size();
            rest = static_cast<int>(static_cast<double>(missing - 1) * byteMs_);
        } else if (paced_ && session_.echoDue()) {
            // On a line that keeps its rate the echo of a frame comes back
            // as its bytes go out: sleep until half a byte after its last,
            // instead of waking for its first, and read it whole. Waking
            // just before the last byte to wait for it on the port cost a
            // second wait on the port for every frame, which is most of the
            // processor time of a fleet; half a byte later is 0.3% of a
            // write's time.
            const double due = static_cast<double>(session_.lastFrameSent().size()) + 0.5;
            rest = static_cast<int>(static_cast<double>(sentAtMs_ - ctx_.clock.nowMs()) +
                                    due * byteMs_);
        }
        if (rest > 0) {
            watchPort = false;
            left = std::min(left, rest);
        }
        int fd = keyboardFd_;
        if (keyboardResting) {
            fd = -1;
            left = std::min(left, kKeyboardRestMs);
        }
        const SerialWait w = port_->wait(fd, left, watchPort);
        if (w.otherGone) keyboardFd_ = -1;
        keyboardWoke_ = w.other;
    }

    // An echo of the frame sent that took as long as its bytes need on the
    // line says that the line keeps its rate (a simulated radio that is not
    // paced echoes at once).
    void noteEcho(const Bytes& frame) {
        if (!session_.echoDue() || frame != session_.lastFrameSent()) return;
        const double lineMs = static_cast<double>(frame.size() - 2) * byteMs_;
        paced_ = static_cast<double>(ctx_.clock.nowMs() - sentAtMs_) >= lineMs;
    }

    // How long the frame that begins with pending is: the echo of the frame
    // sent as long as it is its beginning (known from its first byte), else
    // as its header says.
    std::size_t frameLength(std::string_view pending) const {
        const std::string_view sent = session_.lastFrameSent();
        if (session_.echoDue() && sent.size() > pending.size() && sent.starts_with(pending))
            return sent.size();
        return link::expectedFrameLength(pending, dataFrameLength_);
    }

    // Closes the port; only a completed receive replaces the image.
    int finish() {
        port_.reset();
        const int result = session_.result();
        if (result == 0 && direction_ == link::kReceive) ctx_.image = staged_;
        trace_.end(result, session_.cause());
        ctx_.cause = session_.cause();
        ctx_.traceRefusal = trace_.refusal();
        ctx_.errors.set(result);
        if (result == err::kCloneError) ctx_.errors.setDetail(userCause());
        return result;
    }

    // Why the transfer failed, for the user; it always names the device it
    // used, so that a wrong one is seen at once.
    std::string userCause() const {
        std::string cause = session_.userCause();
        if (!device_.empty() && cause.find(device_) == std::string::npos)
            cause += (cause.empty() ? "" : " ") + std::string("(") + device_ + ")";
        return cause;
    }

    LinkContext& ctx_;
    const link::Direction direction_;
    const int baudRate_, portNumber_;
    // A receive fills a copy: only a completed receive replaces the image, so
    // that Esc, a time-out or a bad frame part-way leaves it as it was.
    MemoryImage staged_;
    link::CloneSession session_;
    link::FrameAssembler buffer_;
    link::LinkTrace trace_;
    std::string device_;  // the device of the port, once known
    std::unique_ptr<SerialPort> port_;
    std::int64_t reference_;     // the last good frame (or the first one sent)
    std::int64_t sentAtMs_ = 0;  // when the last frame went to the port
    bool paced_ = false;         // the line is known to keep its rate
    const double byteMs_;
    std::size_t dataFrameLength_ = 0;
    int keyboardFd_;
    bool keyboardWoke_ = false;
    bool started_ = false;  // "Receiving"/"Sending" is on the status line
};

}  // namespace

CloneResult runCloneTransfer(LinkContext& ctx, link::Direction direction,
                             std::string_view modelCode, std::string_view modelSubCode,
                             int baudRate, int portNumber) {
    ctx.errors.clear();
    const Bytes identity = hexToBytes(std::string(modelCode) + std::string(modelSubCode));
    const int result = Transfer(ctx, direction, identity, baudRate, portNumber).run();
    if (result == 0) return CloneResult::Completed;
    return result == err::kCloneTerminated ? CloneResult::Stopped : CloneResult::Failed;
}

}  // namespace rvx
