#include "cli/fleet/FleetCommands.h"

#include <algorithm>
#include <optional>

#include "cli/CloneCommands.h"
#include "cli/Interrupts.h"
#include "cli/Transfers.h"
#include "cli/fleet/FleetJobs.h"
#include "cli/fleet/FleetPorts.h"
#include "cli/fleet/FleetReport.h"
#include "cli/fleet/FleetRunner.h"
#include "console/Keys.h"
#include "errors/ErrorState.h"
#include "link/SerialEnumeration.h"
#include "text/Text.h"

namespace kt::cli {
namespace {

void write(CliContext& ctx, const std::string& text) {
    if (text.empty()) return;
    std::fputs(text.c_str(), ctx.err);
    std::fflush(ctx.err);
}

// How often the progress is looked at and shown anew.
constexpr int kRedrawMs = 100;

// The ports looked up on this system.
PortLookup systemLookup(CliContext& ctx) {
    PortLookup lookup;
    lookup.usbAdapters = systemUsbAdapters;
    lookup.portDevice = [&ctx](int number) {
        const std::unique_ptr<rvx::SerialPorts> ports = ctx.openPorts("");
        return ports ? ports->deviceName(number) : std::string();
    };
    lookup.devices = [] { return rvx::SystemSerialEnumerator().devices(); };
    lookup.deviceFile = systemDeviceFile;
    return lookup;
}

// The radios --port names into the fleet; false after saying what is wrong,
// with the exit status in status.
bool lookUpPorts(Fleet& f, const char* nothing, int& status) {
    const FleetPorts found = fleetPorts(f.inv.ports, systemLookup(f.ctx));
    for (const std::string& w : found.warnings) say(f.ctx, w);
    if (!found.error.empty()) {
        say(f.ctx, found.error + ": " + nothing);
        status = found.status;
        return false;
    }
    for (const FleetPort& p : found.ports) {
        Radio r;
        r.port = p;
        r.row.port = p.port;
        r.row.device = p.device;
        r.row.cause = "ended without a result";
        if (f.writes) r.row.file = f.inv.files.at(0);
        f.radios.push_back(std::move(r));
    }
    return true;
}

// A --report that cannot be written: said, and true.
bool refuseReport(CliContext& ctx, const Invocation& inv, const char* nothing) {
    if (inv.report.empty()) return false;
    std::unique_ptr<rvx::OutputFile> trial;
    if (const int e = ctx.files.openWrite(inv.report, trial); e != 0) {
        say(ctx, rvx::fileProblem(ctx.files, inv.report, e) + ": " + nothing);
        return true;
    }
    return false;
}

// The report as CSV in its file; false after saying why it is not there.
bool saveReport(CliContext& ctx, const Invocation& inv, const std::vector<FleetRow>& rows) {
    const int e = rvx::writeWholeFile(ctx.files, inv.report, reportCsv(rows));
    if (e == 0) return true;
    say(ctx, rvx::fileProblem(ctx.files, inv.report, e) + ": the report is not saved");
    return false;
}

// How the watching ended.
struct Watched {
    bool interrupted = false;  // Ctrl+C was passed on
    int signal = 0;            // the termination signal passed on
};

class Watcher {
  public:
    Watcher(Fleet& f, FleetRunner& runner, Interrupts* interrupts, FleetProgress& progress,
            bool shown)
        : f_(f), runner_(runner), interrupts_(interrupts), progress_(progress), shown_(shown) {}

    // Shows the progress a few times a second, and passes Ctrl+C and the
    // termination signals on, until every job has ended.
    Watched run() {
        for (;;) {
            const bool ended = runner_.ended();
            draw();
            if (ended) return watched_;
            if (runner_.wait(interrupts_ ? interrupts_->pollFd() : -1, shown_ ? kRedrawMs : -1))
                takeKey();
        }
    }

  private:
    void draw() {
        if (!shown_) return;
        std::vector<RadioProgress> now;
        {
            const std::lock_guard<std::mutex> lock(f_.mutex);
            for (const Radio& r : f_.radios) now.push_back(r.progress);
        }
        if (drawnOnce_ && now == drawn_) return;
        drawnOnce_ = true;
        drawn_ = now;
        write(f_.ctx, progress_.update(now));
    }

    void post(rvx::link::Key key) {
        for (std::size_t i = 0; i < f_.radios.size(); ++i) runner_.post(i, key);
    }

    void takeKey() {
        using rvx::link::Key;
        const Key key = interrupts_->takeKey();
        if (key == Key::Terminate) {
            watched_.signal = interrupts_->terminatedBy();
            post(key);
        } else if (key == Key::Esc && f_.writing.load() > 0) {
            write(f_.ctx, progress_.finish());
            drawnOnce_ = false;  // the block is drawn anew below the message
            say(f_.ctx,
                "Ctrl+C refused: the writes run to their end (a radio left half written holds a "
                "broken memory)");
        } else if (key == Key::Esc && !watched_.interrupted) {
            watched_.interrupted = true;
            post(key);
        }
    }

    Fleet& f_;
    FleetRunner& runner_;
    Interrupts* interrupts_;
    FleetProgress& progress_;
    const bool shown_;  // progress is shown (not --quiet)
    bool drawnOnce_ = false;
    std::vector<RadioProgress> drawn_;  // what the last drawing showed
    Watched watched_;
};

// Runs job for every radio at once, with the progress, until all have
// ended; then says what there is to say and gives the report. The status.
int runFleet(Fleet& f, const FleetRunner::Job& job, const char* what) {
    CliContext& ctx = f.ctx;
    const Progress::Style style =
        f.inv.quiet ? Progress::kQuiet : (ctx.errIsTerminal ? Progress::kBar : Progress::kLines);
    std::vector<std::string> labels;
    for (const Radio& r : f.radios) labels.push_back(r.port.port);
    FleetProgress progress(style, labels, bytesAfterBlocks(f.inv.model->imageTables).back(),
                           ctx.errColumns);
    Watched watched;
    {
        // Before the jobs start, so that no Ctrl+C finds the program without it.
        std::optional<Interrupts> interrupts;
        if (ctx.catchSignals) interrupts.emplace();
        FleetRunner runner(f.radios.size(), job);
        watched = Watcher(f, runner, interrupts ? &*interrupts : nullptr, progress,
                          style != Progress::kQuiet)
                      .run();
    }
    write(ctx, progress.finish());

    std::vector<std::string> refusals;
    std::vector<FleetRow> rows;
    bool anyFailed = false, anyStopped = false;
    for (const Radio& r : f.radios) {
        for (const std::string& n : r.notes) say(ctx, r.port.port + ": " + n);
        if (!r.traceRefusal.empty() &&
            std::find(refusals.begin(), refusals.end(), r.traceRefusal) == refusals.end())
            refusals.push_back(r.traceRefusal);
        rows.push_back(r.row);
        anyFailed = anyFailed || r.row.result == FleetResult::Failed;
        anyStopped = anyStopped || r.stopped;
    }
    for (const std::string& t : refusals) say(ctx, t);
    std::fputs(reportTable(rows).c_str(), ctx.out);
    const bool reported = f.inv.report.empty() || saveReport(ctx, f.inv, rows);
    if (watched.signal != 0) {
        say(ctx, std::string(what) + " ended by a signal");
        return 128 + watched.signal;
    }
    if (anyStopped) {
        say(ctx, f.writes ? "stopped by Ctrl+C: the radios not verified are written, not checked"
                          : "stopped by Ctrl+C: nothing saved for a radio not read to its end");
        return kInterruptedStatus;
    }
    return anyFailed || !reported ? 1 : 0;
}

// With several radios: more than one --port, --port usb, or --report.
bool severalRadios(const Invocation& inv) {
    return inv.ports.size() > 1 || !inv.report.empty() ||
           std::any_of(inv.ports.begin(), inv.ports.end(),
                       [](const std::string& p) { return rvx::equalsIgnoringCase(p, "usb"); });
}

}  // namespace

int runReadMode(CliContext& ctx, const Invocation& inv) {
    if (severalRadios(inv) || ctx.files.isDirectory(inv.files.at(0))) return runFleetRead(ctx, inv);
    return runRead(ctx, inv);
}

int runWriteMode(CliContext& ctx, const Invocation& inv) {
    return severalRadios(inv) ? runFleetWrite(ctx, inv) : runWrite(ctx, inv);
}

int runFleetWrite(CliContext& ctx, const Invocation& inv) {
    Fleet f{ctx, inv, true};
    if (!loadForWriting(ctx, *inv.model, inv.files.at(0), f.image)) return 1;
    int status = 1;
    if (!lookUpPorts(f, "nothing written", status)) return status;
    if (refuseReport(ctx, inv, "nothing written")) return 1;
    f.writing = static_cast<int>(f.radios.size());
    return runFleet(
        f, [&f](std::size_t i, rvx::link::KeySource& keys, FleetRunner&) { writeJob(f, i, keys); },
        "writes");
}

int runFleetRead(CliContext& ctx, const Invocation& inv) {
    Fleet f{ctx, inv, false};
    f.directory = inv.files.at(0);
    if (!ctx.files.isDirectory(f.directory)) {
        say(ctx, f.directory +
                     ": not a directory (several radios are read into a directory): nothing read");
        return 1;
    }
    int status = 1;
    if (!lookUpPorts(f, "nothing read", status)) return status;
    // Two radios must not be saved in one file; every file must be one that
    // may be written, or the read is for nothing.
    bool refused = false;
    for (std::size_t i = 0; i < f.radios.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (f.radios[j].port.name == f.radios[i].port.name) {
                say(ctx, "--port " + f.radios[j].port.port + " and --port " +
                             f.radios[i].port.port + " would both be saved as " + imageFile(f, i) +
                             ": nothing read");
                return kUsageStatus;
            }
        refused = refuseBeforeReading(ctx, imageFile(f, i), inv.force) || refused;
    }
    if (refused || refuseReport(ctx, inv, "nothing read")) return 1;
    return runFleet(
        f, [&f](std::size_t i, rvx::link::KeySource& keys, FleetRunner&) { readJob(f, i, keys); },
        "reads");
}

}  // namespace kt::cli
