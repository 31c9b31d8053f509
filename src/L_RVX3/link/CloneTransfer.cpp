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

}  // namespace

void pauseMilliseconds(Clock& clock, int ms) {
    clock.sleepMs(ms);
}

int runCloneTransfer(LinkContext& ctx, link::Direction direction, std::string_view modelCode,
                     std::string_view modelSubCode, int baudRate, int portNumber) {
    ctx.errors.clear();
    const Bytes identity = hexToBytes(std::string(modelCode) + std::string(modelSubCode));
    link::CloneSession session(direction, identity, ctx.tables, ctx.image);
    link::FrameAssembler buffer;
    std::int64_t reference = ctx.clock.nowMs();

    link::LinkTrace trace(ctx.ports ? ctx.ports->tracePath : std::string(), ctx.clock);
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
    if (port) {
        pauseMilliseconds(ctx.clock, 20);
        int e = port->discardWaiting();
        if (e == 0) {
            e = port->write(session.firstFrame());
            trace.sent(session.firstFrame());
        }
        if (e != 0) reason = port->failure();
        ctx.errors.trap(e);
    }
    if (ctx.errors.number() != 0)
        session.failed("port error: " + (reason.empty() ? std::string("the port failed") : reason));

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
            if (!r.send.empty()) {
                const int w = port->write(r.send);
                trace.sent(r.send);
                if (e == 0) e = w;
            }
        }

        // A failure of the port in this pass fails the transfer.
        if (e != 0) {
            ctx.errors.trap(e);
            session.failed("port error: " + port->failure());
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
    trace.end(result, session.cause());
    ctx.errors.set(result);
    return result;
}

}  // namespace rvx
