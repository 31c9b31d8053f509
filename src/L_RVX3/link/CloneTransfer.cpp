#include "link/CloneTransfer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "console/Keys.h"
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
std::string portCause(int e, const SerialPort& port) {
    if (e == err::kDeviceIo) return "the cable was unplugged";
    if (e == err::kDeviceTimeout) return "the port took no data for a second: check the cable";
    return port.failure();
}

// What the radio may still be sending from an earlier transfer (the rest of
// a receive stopped with Esc) is thrown away before this one starts: until
// the line has been quiet for kQuietMs, and for at most as long as a whole
// receive takes on the line at the baud rate.
constexpr int kQuietMs = 100;

// The keyboard is watched meanwhile: Esc stops a receive before it begins,
// a termination signal ends either.
int drainLine(LinkContext& ctx, SerialPort& port, link::LinkTrace& trace, int baudRate,
              link::CloneSession& session, bool& told) {
    const std::int64_t start = ctx.clock.nowMs();
    const double byteMs = 10000.0 / (baudRate > 0 ? baudRate : 2400);
    std::size_t receiveBytes = 10 + 6;
    for (const ImageBlock& b : ctx.tables.blocks) receiveBytes += 6 + 2 * (4 + b.length);
    const int limitMs =
        std::max(1000, static_cast<int>(static_cast<double>(receiveBytes) * byteMs));
    std::int64_t quietSince = start;
    std::size_t drained = 0;
    told = false;
    bool keyboardResting = false;
    for (;;) {
        const std::string k = ctx.keyboard.readKey(0);
        if (k == keys::Terminate)
            session.failed("ended by a termination signal");
        else if (k == keys::Resize && ctx.resized)
            ctx.resized();
        else if (!k.empty())
            session.keyPressed(k);
        if (k == keys::Esc && session.running()) trace.note("Esc ignored: a send runs to its end");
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
            if (!told && ctx.showStatus) {
                ctx.showStatus("Waiting for the line to be quiet ...");
                told = true;
            }
        }
        const int quietLeft = static_cast<int>(kQuietMs - (now - quietSince));
        const int limitLeft = static_cast<int>(limitMs - (now - start));
        if (quietLeft <= 0 || limitLeft <= 0) {
            const long long took = now - start;
            if (drained == 0)
                trace.note("line quiet for " + std::to_string(kQuietMs) + " ms before the start");
            else
                trace.note("discarded " + std::to_string(drained) +
                           " bytes waiting on the line in " + std::to_string(took) + " ms" +
                           (quietLeft <= 0 ? ", then quiet for " + std::to_string(kQuietMs) + " ms"
                                           : ", and the line is still not quiet"));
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

int runCloneTransfer(LinkContext& ctx, link::Direction direction, std::string_view modelCode,
                     std::string_view modelSubCode, int baudRate, int portNumber) {
    ctx.errors.clear();
    const Bytes identity = hexToBytes(std::string(modelCode) + std::string(modelSubCode));
    // A receive fills a copy: only a completed receive replaces the image, so
    // that Esc, a time-out or a bad frame part-way leaves it as it was.
    MemoryImage staged = ctx.image;
    link::CloneSession session(direction, identity, ctx.tables, staged);
    link::FrameAssembler buffer;
    std::int64_t reference = ctx.clock.nowMs();

    link::LinkTrace trace(ctx.ports ? ctx.ports->tracePath : std::string(), ctx.clock);
    if (!trace.refusal().empty() && ctx.showStatus) ctx.showStatus(trace.refusal());
    if (trace.active())
        trace.begin(direction, portNumber, ctx.ports ? ctx.ports->deviceName(portNumber) : "",
                    baudRate);

    std::unique_ptr<SerialPort> port;
    std::string reason;
    if (!ctx.ports) {
        ctx.errors.trap(err::kDeviceUnavailable);
        reason = "this system has no serial ports";
    } else {
        ctx.errors.trap(ctx.ports->open(portNumber, baudRate, port, reason));
        if (!port && ctx.errors.number() == 0) ctx.errors.trap(err::kInternal);
    }
    bool started = false;  // "Receiving"/"Sending" is on the status line
    const auto showStarted = [&] {
        if (started) return;
        started = true;
        if (session.running() && ctx.showStatus)
            ctx.showStatus(direction == link::kReceive
                               ? link::receivingText(1, ctx.tables.blockCount())
                               : link::sendingText(0, ctx.tables.blockCount()));
    };
    if (port) {
        // From the first moment, not only once the line is quiet or the radio answers.
        if (trace.refusal().empty()) showStarted();
        pauseMilliseconds(ctx.clock, 20);
        bool waited = false;
        int e = drainLine(ctx, *port, trace, baudRate, session, waited);
        if (waited) started = false;  // the wait for a quiet line was shown instead
        if (e == 0 && session.running()) {
            e = port->write(session.firstFrame());
            trace.sent(session.firstFrame());
        }
        // The time-out counts from the first frame, not from before the drain.
        reference = ctx.clock.nowMs();
        if (e != 0) reason = port->failure();
        ctx.errors.trap(e);
        if (e != 0) session.failed("port error: " + reason, portCause(e, *port));
    }
    if (ctx.errors.number() != 0 && session.running())
        session.failed("port error: " + (reason.empty() ? std::string("the port failed") : reason),
                       ctx.ports ? ctx.ports->openCause() : std::string());
    showStarted();

    // Ten bits a byte on the line; a data frame carries the longest block.
    const double byteMs = 10000.0 / (baudRate > 0 ? baudRate : 2400);
    std::size_t longestBlock = 0;
    for (const ImageBlock& b : ctx.tables.blocks)
        longestBlock = std::max<std::size_t>(longestBlock, b.length);
    const std::size_t dataFrameLength = 6 + 2 * (4 + longestBlock);

    int keyboardFd = ctx.keyboard.pollFd();
    bool keyboardWoke = false;
    while (session.running()) {
        // Key check.
        const std::string k = ctx.keyboard.readKey(0);
        if (k == keys::Terminate) {
            session.failed("ended by a termination signal");
        } else if (k == keys::Resize) {
            if (ctx.resized) ctx.resized();
        } else if (!k.empty()) {
            session.keyPressed(k);
        }
        if (k == keys::Esc && session.running()) trace.note("Esc ignored: a send runs to its end");
        const bool keyboardResting = keyboardWoke && k.empty();
        keyboardWoke = false;

        // Time-out check.
        if (ctx.clock.nowMs() - reference > kCloneTimeoutMs) session.timedOut();

        // Read, and take at most one frame.
        Bytes in;
        int e = port->readWaiting(in);
        buffer.feed(in);
        trace.noise(buffer.takeDropped());
        Bytes frame;
        if (buffer.take(frame)) {
            reference = ctx.clock.nowMs();
            trace.received(frame);
            trace.noise(buffer.takeDropped());
            const link::Reaction r = session.dispatch(frame);
            if (r.pauseMs > 0 && !r.send.empty()) pauseMilliseconds(ctx.clock, r.pauseMs);
            if (!r.status.empty() && ctx.showStatus) ctx.showStatus(r.status);
            if (!r.status.empty() && ctx.progress)
                ctx.progress(std::clamp(session.blockCounter() - 1, 0, ctx.tables.blockCount()));
            if (!r.send.empty()) {
                const int w = port->write(r.send);
                trace.sent(r.send);
                if (e == 0) e = w;
            }
        }

        // A failure of the port in this pass fails the transfer.
        if (e != 0) {
            ctx.errors.trap(e);
            session.failed("port error: " + port->failure(), portCause(e, *port));
        }
        if (!session.running()) break;

        // Sleep until the port or the keyboard has something, or the time-out.
        if (buffer.hasFrame() || ctx.keyboard.hasBufferedKey()) continue;
        int left = static_cast<int>(kCloneTimeoutMs + 1 - (ctx.clock.nowMs() - reference));
        if (left <= 0) continue;
        // While a frame is coming in, its remaining bytes need their time on
        // the line: sleep through all but the last of them instead of waking
        // for every byte (the keyboard is still watched).
        bool watchPort = true;
        const std::string_view pending = buffer.pending();
        if (!pending.empty()) {
            const std::size_t missing =
                link::expectedFrameLength(pending, dataFrameLength) - pending.size();
            const int rest = static_cast<int>(static_cast<double>(missing - 1) * byteMs);
            if (rest > 0) {
                watchPort = false;
                left = std::min(left, rest);
            }
        }
        int fd = keyboardFd;
        if (keyboardResting) {
            fd = -1;
            left = std::min(left, kKeyboardRestMs);
        }
        const SerialWait w = port->wait(fd, left, watchPort);
        if (w.otherGone) keyboardFd = -1;
        keyboardWoke = w.other;
    }

    port.reset();
    const int result = session.result();
    if (result == 0 && direction == link::kReceive) ctx.image = staged;
    trace.end(result, session.cause());
    ctx.cause = session.cause();
    ctx.errors.set(result);
    if (result == err::kCloneError) ctx.errors.setDetail(session.userCause());
    return result;
}

}  // namespace rvx
