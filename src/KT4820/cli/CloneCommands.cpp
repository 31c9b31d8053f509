#include "cli/CloneCommands.h"

#include <optional>

#include "cli/Interrupts.h"
#include "cli/Progress.h"
#include "cli/Transfers.h"
#include "errors/ErrorState.h"

namespace kt::cli {
namespace {

// The one radio --port names: each transfer's progress on standard error,
// and where signals are caught, Ctrl+C taken as Esc (refused in words
// during a write) and the termination signals as keys.
class OneRadio : public RadioLine {
  public:
    OneRadio(CliContext& ctx, const Invocation& inv)
        : ctx_(ctx),
          inv_(inv),
          port_(choosePort(inv.port)),
          total_(bytesAfterBlocks(inv.model->imageTables).back()) {
        portNumber = port_.number;
    }

    std::unique_ptr<rvx::SerialPorts> open() override { return ctx_.openPorts(port_.device); }

    rvx::link::KeySource& begin(const char* phase, bool sending) override {
        const Progress::Style style = inv_.quiet           ? Progress::kQuiet
                                      : ctx_.errIsTerminal ? Progress::kBar
                                                           : Progress::kLines;
        progress_.emplace(style, std::string("kt4820: ") + phase, total_);
        // The time left counts from when the line was quiet.
        start_ = ctx_.clock.nowMs();
        if (!ctx_.catchSignals) return none_;
        interrupts_.emplace();
        if (sending) {
            interrupts_->onInterrupt = [this] {
                write(progress_->finish());
                say(ctx_,
                    "Ctrl+C refused: a write runs to its end (a radio left half written "
                    "holds a broken memory)");
            };
        }
        return *interrupts_;
    }

    void waiting(bool waiting) override {
        if (!waiting)
            start_ = ctx_.clock.nowMs();
        else if (!inv_.quiet)
            say(ctx_, "waiting for the line to be quiet");
    }

    void moved(int bytes) override { write(progress_->update(bytes, ctx_.clock.nowMs() - start_)); }

    void end() override {
        write(progress_->finish());
        if (interrupts_) signal_ = interrupts_->terminatedBy();
        interrupts_.reset();
    }

    // The termination signal that ended the last transfer, or 0.
    int signal() const { return signal_; }

  private:
    void write(const std::string& text) {
        if (text.empty()) return;
        std::fputs(text.c_str(), ctx_.err);
        std::fflush(ctx_.err);
    }

    CliContext& ctx_;
    const Invocation& inv_;
    const PortChoice port_;
    const int total_;
    std::optional<Progress> progress_;
    std::int64_t start_ = 0;
    rvx::link::NoKeys none_;
    std::optional<Interrupts> interrupts_;
    int signal_ = 0;
};

// What a transfer left to say before its outcome: the trace it could not
// write, the backup it could not keep.
void sayNotes(CliContext& ctx, const Outcome& o) {
    if (!o.traceRefusal.empty()) say(ctx, o.traceRefusal);
    if (!o.backupTrouble.empty()) say(ctx, "warning: backup not saved: " + o.backupTrouble);
}

// The status for a transfer that failed, after saying why.
int failed(CliContext& ctx, const OneRadio& radio, const Outcome& o, const char* what) {
    if (radio.signal() != 0) {
        say(ctx, std::string(what) + " ended by a signal");
        return 128 + radio.signal();
    }
    say(ctx, std::string(what) + " failed" + (o.words.empty() ? "" : ": " + o.words));
    return 1;
}

// After a write: the radio read back and compared with what was written,
// byte for byte; the status, after saying how it went.
int verifyWrite(CliContext& ctx, const Invocation& inv, OneRadio& radio,
                const rvx::MemoryImage& written, const std::string& device) {
    const Outcome o = verifyRadio(ctx, *inv.model, radio, written);
    sayNotes(ctx, o);
    switch (o.ending) {
        case Ending::Stopped:
            say(ctx, "verify stopped by Ctrl+C: written to " + device + ", not checked");
            return kInterruptedStatus;
        case Ending::Failed:
            return failed(ctx, radio, o, "verify");
        case Ending::EndedEarly:
            say(ctx, "verify failed: " + o.words);
            return 1;
        case Ending::Differs:
            say(ctx, "verify failed: " + device + " holds what was not written:");
            for (const std::string& d : o.details) say(ctx, "  " + d);
            return 1;
        default:
            if (!inv.quiet) say(ctx, "written to " + o.device + " and verified");
            return 0;
    }
}

// A read that did not give an image to save: said; its status.
int notRead(CliContext& ctx, const OneRadio& radio, const Outcome& o) {
    switch (o.ending) {
        case Ending::Stopped:
            say(ctx, "read stopped by Ctrl+C: nothing saved");
            return kInterruptedStatus;
        case Ending::Failed:
            return failed(ctx, radio, o, "read");
        case Ending::EndedEarly:
            // The full screen keeps its own image for the blocks a radio that
            // ends early did not send; here there is none to keep.
            say(ctx, "read failed: " + o.words + ": nothing saved");
            return 1;
        default:
            for (const std::string& p : o.details) say(ctx, p);
            say(ctx, "the image read is not valid: nothing saved");
            return 1;
    }
}

}  // namespace

PortChoice choosePort(const std::string& option) {
    if (option.empty() || option == "1") return {1, ""};
    if (option == "2") return {2, ""};
    return {1, option};
}

int runRead(CliContext& ctx, const Invocation& inv) {
    const std::string& out = inv.files[0];
    if (refuseBeforeReading(ctx, out, inv.force)) return 1;
    OneRadio radio(ctx, inv);
    rvx::MemoryImage image;
    const Outcome o = readRadio(ctx, *inv.model, radio, image);
    sayNotes(ctx, o);
    if (o.ending != Ending::Done) return notRead(ctx, radio, o);
    if (refuseExisting(ctx, out, inv.force)) return 1;  // made while the radio was read
    if (const int e = saveImage(ctx, *inv.model, image, out); e != 0) {
        say(ctx, rvx::fileProblem(ctx.files, out, e) + ": the image read is not saved");
        return 1;
    }
    if (!inv.quiet) say(ctx, "saved " + out);
    return 0;
}

int runWrite(CliContext& ctx, const Invocation& inv) {
    rvx::MemoryImage image;
    if (!loadForWriting(ctx, *inv.model, inv.files[0], image)) return 1;
    OneRadio radio(ctx, inv);
    const Outcome o = writeRadio(ctx, *inv.model, radio, image);
    sayNotes(ctx, o);
    if (o.ending != Ending::Done) return failed(ctx, radio, o, "write");
    if (inv.verify) return verifyWrite(ctx, inv, radio, image, o.device);
    if (!inv.quiet) say(ctx, "written to " + o.device);
    return 0;
}

}  // namespace kt::cli
