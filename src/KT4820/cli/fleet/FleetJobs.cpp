#include "cli/fleet/FleetJobs.h"

#include <functional>
#include <memory>

#include "cli/Transfers.h"
#include "errors/ErrorState.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace kt::cli {
namespace {

// Changes radio i under the mutex. The watching thread looks a few times a
// second (it would cost more processor time to wake it for every block).
void change(Fleet& f, std::size_t i, const std::function<void(Radio&)>& how) {
    const std::lock_guard<std::mutex> lock(f.mutex);
    how(f.radios[i]);
}

// Radio i of the fleet as its transfers reach it: its port, its keys, its
// progress in the Fleet.
class FleetLine : public RadioLine {
  public:
    FleetLine(Fleet& f, std::size_t i, rvx::link::KeySource& keys) : f_(f), i_(i), keys_(keys) {
        name = f.radios[i].port.name;
    }

    std::unique_ptr<rvx::SerialPorts> open() override {
        const FleetPort& port = f_.radios[i_].port;
        std::unique_ptr<rvx::SerialPorts> ports = f_.ctx.openPorts(port.open);
        // Each radio's trace a file of its own: the lines of several at once
        // would be of no use to anyone.
        if (ports && !ports->tracePath.empty()) ports->tracePath += "." + port.name;
        return ports;
    }
    rvx::link::KeySource& begin(const char* phase, bool) override {
        change(f_, i_, [&](Radio& r) { r.progress = {phase, 0, false, false}; });
        return keys_;
    }
    void waiting(bool waiting) override {
        change(f_, i_, [&](Radio& r) { r.progress.waiting = waiting; });
    }
    void moved(int bytes) override {
        change(f_, i_, [&](Radio& r) {
            r.progress.bytes = bytes;
            r.progress.waiting = false;
        });
    }
    void end() override {}

  private:
    Fleet& f_;
    const std::size_t i_;
    rvx::link::KeySource& keys_;
};

// What a transfer left to say once every job has ended: the trace it could
// not write, the backup it could not keep.
void note(Fleet& f, std::size_t i, const Outcome& o) {
    change(f, i, [&](Radio& r) {
        if (!o.traceRefusal.empty()) r.traceRefusal = o.traceRefusal;
        if (!o.backupTrouble.empty())
            r.notes.push_back("warning: backup not saved: " + o.backupTrouble);
    });
}

// The radio's work is over: its row, and its line shows the result.
void conclude(Fleet& f, std::size_t i, std::int64_t started, FleetResult result,
              const std::string& cause, bool stopped = false) {
    const double seconds = static_cast<double>(f.ctx.clock.nowMs() - started) / 1000.0;
    const int total = bytesAfterBlocks(f.inv.model->imageTables).back();
    const std::int64_t now = f.ctx.wallClock();
    change(f, i, [&](Radio& r) {
        r.row.result = result;
        r.row.cause = cause;
        r.row.seconds = seconds;
        r.row.endedAt = now;
        r.stopped = stopped;
        r.progress.phase = stopped ? "stopped" : resultName(result);
        r.progress.waiting = false;
        r.progress.ended = true;
        if (result != FleetResult::Failed) r.progress.bytes = total;
    });
}

// Why a read gave no image to save, in the report's words.
std::string notReadCause(const Outcome& o) {
    switch (o.ending) {
        case Ending::Stopped:
            return "stopped by Ctrl+C: nothing saved";
        case Ending::Failed:
            return o.words;
        case Ending::EndedEarly:
            return o.words + ": nothing saved";
        default:
            return "the image read is not valid" +
                   (o.details.empty() ? std::string() : " (" + rvx::joined(o.details, "; ") + ")") +
                   ": nothing saved";
    }
}

// After radio i's write: its read back, and what it came to.
void verifyJob(Fleet& f, std::size_t i, FleetLine& line, std::int64_t started) {
    const Outcome o = verifyRadio(f.ctx, *f.inv.model, line, f.image);
    note(f, i, o);
    switch (o.ending) {
        case Ending::Stopped:
            return conclude(f, i, started, FleetResult::Written,
                            "not verified: the read back was stopped by Ctrl+C", true);
        case Ending::Failed:
            return conclude(f, i, started, FleetResult::Failed,
                            "written, but the read back failed: " + o.words);
        case Ending::EndedEarly:
            return conclude(f, i, started, FleetResult::Failed,
                            "written, but " + o.words + " when read back");
        case Ending::Differs:
            return conclude(f, i, started, FleetResult::Failed, rvx::joined(o.details, "; "));
        default:
            return conclude(f, i, started, FleetResult::Verified, {});
    }
}

// Why radio i's write failed, and, where data reached it, that it holds a
// memory written in part and how to write it again.
std::string failedWrite(const Fleet& f, std::size_t i, const Outcome& o) {
    if (!o.writtenInPart) return o.words;
    const std::string model = f.inv.modelGiven ? "/" + std::string(f.inv.model->id) : "";
    return o.words + "; " + writeAgainAdvice(f.inv.files.at(0), f.radios[i].port.open, model);
}

}  // namespace

std::string imageFile(const Fleet& f, std::size_t i) {
    return rvx::makePath(f.directory, f.radios[i].port.name + ".RVX");
}

void writeJob(Fleet& f, std::size_t i, rvx::link::KeySource& keys) {
    const std::int64_t started = f.ctx.clock.nowMs();
    FleetLine line(f, i, keys);
    const Outcome o = writeRadio(f.ctx, *f.inv.model, line, f.image);
    // From now on Ctrl+C may stop this radio's read back.
    --f.writing;
    note(f, i, o);
    if (o.ending != Ending::Done)
        return conclude(f, i, started, FleetResult::Failed, failedWrite(f, i, o));
    if (!f.inv.verify) return conclude(f, i, started, FleetResult::Written, {});
    verifyJob(f, i, line, started);
}

void readJob(Fleet& f, std::size_t i, rvx::link::KeySource& keys) {
    const std::int64_t started = f.ctx.clock.nowMs();
    FleetLine line(f, i, keys);
    rvx::MemoryImage image;
    const Outcome o = readRadio(f.ctx, *f.inv.model, line, image);
    note(f, i, o);
    auto fail = [&](const std::string& cause, bool stopped = false) {
        conclude(f, i, started, FleetResult::Failed, cause, stopped);
    };
    if (o.ending != Ending::Done) return fail(notReadCause(o), o.ending == Ending::Stopped);
    const std::string out = imageFile(f, i);
    // Made while the radio was read.
    if (!f.inv.force && f.ctx.files.exists(out))
        return fail(out + " exists: nothing saved (--force replaces it)");
    if (const int e = saveImage(f.ctx, *f.inv.model, image, out); e != 0)
        return fail(rvx::fileProblem(f.ctx.files, out, e) + ": the image read is not saved");
    change(f, i, [&](Radio& r) { r.row.file = out; });
    conclude(f, i, started, FleetResult::Read, {});
}

}  // namespace kt::cli
