// The Clone actions of the dispatcher: PC -> TR and PC <- TR. The dispatcher
// validates the image before a send and after a receive, trims the path and,
// after a receive, has the table rebuilt from the new image.
#include <cstdio>

#include "Actions.h"
#include "Channel.h"
#include "TransferKeys.h"
#include "console/Cp437.h"
#include "link/CloneTransfer.h"
#include "link/Frames.h"
#include "link/SerialPort.h"

namespace kt {
namespace {

// "10.6 s"
std::string seconds(std::int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
    return text;
}

// A key the transfer refuses is said on the status line for this long; the
// progress comes back after it.
constexpr std::int64_t kRefusalShownMs = 3000;

// What the keys do during a transfer, for the message of a terminal too
// small to show the screen (which otherwise offers Ctrl+C to quit): short
// lines, so that they do not wrap there.
const std::vector<std::string>& keysWhileHidden(rvx::link::Direction direction) {
    static const std::vector<std::string> kReceive = {"Make the window larger. Esc stops the read;",
                                                      "Ctrl+C does nothing until it has ended."};
    static const std::vector<std::string> kSend = {
        "Make the window larger. Ctrl+C and Esc do", "nothing until the write to the radio has",
        "ended (a half-written radio has a broken", "memory)."};
    return direction == rvx::link::kSend ? kSend : kReceive;
}

// The keys of the transfer on the too-small message while it runs.
class KeysWhileHidden {
  public:
    KeysWhileHidden(rvx::Console& console, rvx::link::Direction direction) : console_(console) {
        console_.setHiddenKeys(keysWhileHidden(direction));
    }
    ~KeysWhileHidden() { console_.setHiddenKeys({}); }
    KeysWhileHidden(const KeysWhileHidden&) = delete;
    KeysWhileHidden& operator=(const KeysWhileHidden&) = delete;

  private:
    rvx::Console& console_;
};

// The transfer; on success the time it took is noted on the status line.
// The blocks that went over the line (a radio may end its data early).
int runLink(CloneActionContext& p, rvx::link::Direction direction) {
    const KeysWhileHidden hiddenKeys(p.console, direction);
    const std::int64_t started = p.clock.nowMs();
    int moved = 0;
    std::int64_t refusalUntil = 0;
    // The transfer's texts may quote a path (the trace's) or a device.
    const auto show = [&p](std::string_view text) {
        p.ui.showStatus(rvx::cp437::shown(text));
        p.console.present();
    };
    TransferKeys keys(p.ui.keyboard());
    rvx::LinkContext ctx{p.serial,
                         p.clock,
                         keys,
                         p.errors,
                         p.image,
                         p.imageTables,
                         [&](std::string_view text) {
                             if (p.clock.nowMs() >= refusalUntil) show(text);
                         },
                         [&p] {
                             p.ui.terminalResized();
                             p.console.present();
                         },
                         [&moved](int blocks) { moved = blocks; },
                         [&](std::string_view why) {
                             refusalUntil = p.clock.nowMs() + kRefusalShownMs;
                             show(why);
                             p.ui.remember(std::string(why));  // soon gone: F2 has it
                         }};
    const rvx::CloneResult result =
        rvx::runCloneTransfer(ctx, direction, p.radio.model->modelCode, p.radio.model->modelSubCode,
                              p.radio.model->baudRate, p.run.portNumber);
    if (result != rvx::CloneResult::Completed) return moved;
    const std::string took = seconds(p.clock.nowMs() - started);
    const std::string trace = ctx.traceRefusal.empty() ? "" : ". " + ctx.traceRefusal;
    const int all = p.imageTables.blockCount();
    if (direction == rvx::link::kReceive && moved < all) {
        p.ui.notify("Read " + std::to_string(moved) + " of " + std::to_string(all) + " blocks in " +
                    took + "; the rest kept from before" + trace);
    } else if (direction == rvx::link::kReceive) {
        std::size_t bytes = 0;
        for (const rvx::ImageBlock& b : p.imageTables.blocks) bytes += b.length;
        p.ui.notify("Read " + std::to_string(bytes) + " bytes from the radio in " + took + trace);
    } else {
        p.ui.notify("Written to the radio in " + took + trace);
    }
    return moved;
}

}  // namespace

void runSend(CloneActionContext& ctx) {
    if (!ctx.changes.mayWriteToRadio()) return;
    runLink(ctx, rvx::link::kSend);
    if (ctx.errors.number() != 0) return;
    ctx.changes.backUpImage("written");
    ctx.changes.markClean();
}

void runReceive(CloneActionContext& ctx) {
    if (!ctx.changes.changesMayGo()) return;
    // A receive that fails part-way would leave the image half the radio's:
    // the image the user had is put back.
    const rvx::MemoryImage kept = ctx.image;
    const int moved = runLink(ctx, rvx::link::kReceive);
    if (ctx.errors.number() != 0) {
        ctx.image = kept;
        return;
    }
    // The image as the radio gave it, then as the program keeps it: a new
    // history begins with it. It is in no file the user saved (only in the
    // backup), so it counts as changed, and a save over the file it replaced
    // asks first.
    ctx.changes.backUpImage("read");
    validateLoaded(ctx.radio, ctx.ui);
    ctx.changes.beginHistory(true);
    ctx.changes.imageHolds("");
    // Blocks the radio did not send are still what they were before.
    if (moved == ctx.imageTables.blockCount()) ctx.changes.noteImageOrigin(0);
}

void showPortChoice(CloneActionContext& ctx, int highlighted) {
    // An error waiting for its key keeps the line.
    if (ctx.errors.shown() != 0 || ctx.errors.number() != 0) return;
    const int number = highlighted == 2 ? 2 : 1;
    const std::string device = ctx.serial ? ctx.serial->deviceLabel(number) : "";
    ctx.ui.showStatus(
        "Port #" + std::to_string(number) + ": " +
        (device.empty() ? std::string("no serial device found") : rvx::cp437::shown(device)));
}

}  // namespace kt
