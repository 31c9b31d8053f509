#include "cli/FleetJobs.h"

#include <functional>
#include <memory>

#include "cli/CloneCommands.h"
#include "cli/FileCommands.h"
#include "errors/ErrorState.h"
#include "link/CloneTransfer.h"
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

// What one transfer came to.
struct Moved {
    rvx::CloneResult result = rvx::CloneResult::Completed;
    std::string words;  // why it failed, as the full screen says it
    int blocks = 0;     // the blocks that went over the line
};

// One transfer of radio i, as a transfer of one radio runs, with its
// progress shown as phase.
Moved move(Fleet& f, std::size_t i, rvx::link::KeySource& keys, rvx::link::Direction direction,
           rvx::MemoryImage& image, const char* phase) {
    const radio::Model& model = *f.inv.model;
    const rvx::ImageTables& tables = model.imageTables;
    const std::vector<int> bytesAfter = bytesAfterBlocks(tables);
    const FleetPort& port = f.radios[i].port;
    std::unique_ptr<rvx::SerialPorts> ports = f.ctx.openPorts(port.open);
    // Each radio's trace a file of its own: the lines of several at once
    // would be of no use to anyone.
    if (ports && !ports->tracePath.empty()) ports->tracePath += "." + port.name;
    change(f, i, [&](Radio& r) { r.progress = {phase, 0, false, false}; });

    rvx::ErrorState errors;
    rvx::LinkContext link{ports.get(), f.ctx.clock, keys, errors, image, tables, {}, {}};
    Moved m;
    link.progress = [&](int blocks) {
        m.blocks = blocks;
        change(f, i, [&](Radio& r) {
            r.progress.bytes = bytesAfter[static_cast<std::size_t>(blocks)];
            r.progress.waiting = false;
        });
    };
    link.quietLineWait = [&](bool waiting) {
        change(f, i, [&](Radio& r) { r.progress.waiting = waiting; });
    };
    m.result = rvx::runCloneTransfer(link, direction, model.modelCode, model.modelSubCode,
                                     model.baudRate, 1);
    m.words = failureWords(errors.number(), errors.detail().empty() ? link.cause : errors.detail());
    if (!link.traceRefusal.empty())
        change(f, i, [&](Radio& r) { r.traceRefusal = link.traceRefusal; });
    return m;
}

// A note to say at the end (a backup that could not be written).
void noteBackup(Fleet& f, std::size_t i, const std::string& trouble) {
    if (trouble.empty()) return;
    change(f, i, [&](Radio& r) { r.notes.push_back("warning: backup not saved: " + trouble); });
}

// The radio's work is over: its row, and its line shows the result.
void conclude(Fleet& f, std::size_t i, std::int64_t started, FleetResult result,
              const std::string& cause, bool stopped = false) {
    const double seconds = static_cast<double>(f.ctx.clock.nowMs() - started) / 1000.0;
    const int total = bytesAfterBlocks(f.inv.model->imageTables).back();
    change(f, i, [&](Radio& r) {
        r.row.result = result;
        r.row.cause = cause;
        r.row.seconds = seconds;
        r.stopped = stopped;
        r.progress.phase = stopped ? "stopped" : resultName(result);
        r.progress.waiting = false;
        r.progress.ended = true;
        if (result != FleetResult::Failed) r.progress.bytes = total;
    });
}

// "the radio sent its end of data after 54 of 55 blocks"
std::string earlyEnd(const Fleet& f, int blocks) {
    return earlyEndText(blocks, f.inv.model->imageTables.blockCount());
}

// Whether the transfer moved every block.
bool whole(const Fleet& f, const Moved& m) {
    return m.blocks >= f.inv.model->imageTables.blockCount();
}

}  // namespace

std::string imageFile(const Fleet& f, std::size_t i) {
    return rvx::makePath(f.directory, f.radios[i].port.name + ".RVX");
}

void writeRadio(Fleet& f, std::size_t i, rvx::link::KeySource& keys) {
    const std::int64_t started = f.ctx.clock.nowMs();
    const std::string& name = f.radios[i].port.name;
    rvx::MemoryImage sent = f.image;
    Moved m = move(f, i, keys, rvx::link::kSend, sent, "writing");
    // From now on Ctrl+C may stop this radio's read back.
    --f.writing;
    if (m.result != rvx::CloneResult::Completed)
        return conclude(f, i, started, FleetResult::Failed, m.words);
    noteBackup(f, i, backUp(f.ctx, sent, "written", *f.inv.model, name));
    if (!f.inv.verify) return conclude(f, i, started, FleetResult::Written, {});

    rvx::MemoryImage readBack = emptyImage(*f.inv.model);
    m = move(f, i, keys, rvx::link::kReceive, readBack, "verifying");
    if (m.result == rvx::CloneResult::Stopped)
        return conclude(f, i, started, FleetResult::Written,
                        "not verified: the read back was stopped by Ctrl+C", true);
    if (m.result != rvx::CloneResult::Completed)
        return conclude(f, i, started, FleetResult::Failed,
                        "written, but the read back failed: " + m.words);
    if (!whole(f, m))
        return conclude(f, i, started, FleetResult::Failed,
                        "written, but " + earlyEnd(f, m.blocks) + " when read back");
    const std::vector<std::string> differences = verifyDifferences(sent, readBack, *f.inv.model);
    if (differences.empty()) return conclude(f, i, started, FleetResult::Verified, {});
    // What the radio holds instead is in no file of the user's.
    noteBackup(f, i, backUp(f.ctx, readBack, "read", *f.inv.model, name));
    conclude(f, i, started, FleetResult::Failed, rvx::joined(differences, "; "));
}

void readRadio(Fleet& f, std::size_t i, rvx::link::KeySource& keys) {
    const std::int64_t started = f.ctx.clock.nowMs();
    rvx::MemoryImage image = emptyImage(*f.inv.model);
    const Moved m = move(f, i, keys, rvx::link::kReceive, image, "reading");
    auto fail = [&](const std::string& cause, bool stopped = false) {
        conclude(f, i, started, FleetResult::Failed, cause, stopped);
    };
    if (m.result == rvx::CloneResult::Stopped)
        return fail("stopped by Ctrl+C: nothing saved", true);
    if (m.result != rvx::CloneResult::Completed) return fail(m.words);
    if (!whole(f, m)) return fail(earlyEnd(f, m.blocks) + ": nothing saved");
    noteBackup(f, i, backUp(f.ctx, image, "read", *f.inv.model, f.radios[i].port.name));

    std::vector<std::string> problems;
    if (!imageReadValid(image, *f.inv.model, problems))
        return fail("the image read is not valid" +
                    (problems.empty() ? std::string() : " (" + rvx::joined(problems, "; ") + ")") +
                    ": nothing saved");
    const std::string out = imageFile(f, i);
    // Made while the radio was read.
    if (!f.inv.force && f.ctx.files.exists(out))
        return fail(out + " exists: nothing saved (--force replaces it)");
    if (const int e = saveImage(f.ctx, *f.inv.model, image, out); e != 0)
        return fail(rvx::fileProblem(f.ctx.files, out, e) + ": the image read is not saved");
    conclude(f, i, started, FleetResult::Read, {});
}

}  // namespace kt::cli
