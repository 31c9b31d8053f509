/*
 * Lists the kept airport data or brings it up to date from a server, one file at a time. For an
 * update, updateFile builds a request from the note of the last download, fetches, parses the body
 * as a check and only then lets keep replace the copy on disk. Each step reports failure as text,
 * empty meaning success, so a single place prints the cause with the state of the copy. The file's
 * modification time serves as the date of its data, which is why keep sets it and the messages
 * read it back. The exit status is 0 only when both files passed.
 */
#include "cli/AirportsCommand.h"

#include <cstdio>

#include "KeptAirports.h"
#include "download/Download.h"
#include "errors/ErrorState.h"
#include "os/Paths.h"

namespace kt::cli {
namespace {

// One kept file; the flag selects which parser checks it and which count is reported.
struct DataFile {
    const char* name;
    bool frequencies;
};
constexpr DataFile kDataFiles[] = {{kAirportsFile, false}, {kFrequenciesFile, true}};

constexpr int kNameWidth = 24;  // "airport-frequencies.csv "

std::string megabytes(std::int64_t bytes) {
    char text[32];
    // A megabyte is a million bytes here: 3600000 gives "3.6 MB".
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

// "airports.csv  [######              ]  31%  3.6 of 11.6 MB", or without a
// size known "airports.csv  3.6 MB".
std::string progressLine(const char* name, std::int64_t got, std::int64_t total) {
    std::string line = std::string(name) + "  ";
    // Without a total there is nothing to divide by, so only the amount is shown.
    if (total <= 0) return line + megabytes(got);
    constexpr int kWidth = 20;
    // Whole-number division rounds down: 3.6 of 11.6 MB fills 6 of the 20 places and shows 31%.
    const int filled = static_cast<int>(got * kWidth / total);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(got * 100 / total));
    // The first amount loses its last three characters, " MB", so the unit is written once, after
    // the total.
    return line + "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kWidth - filled), ' ') + "] " + percent + "  " +
           megabytes(got).substr(0, megabytes(got).size() - 3) + " of " + megabytes(total);
}

// The time a kept file holds its data from; 0 when it is not there.
std::int64_t keptDate(CliContext& ctx, const std::string& path) {
    std::int64_t when = 0;
    // A time that cannot be read gives 0 as well, so 0 alone does not prove that the file is
    // missing; keptCopy asks exists() itself.
    if (!ctx.files.exists(path) || ctx.files.modificationTime(path, when) != 0) return 0;
    return when;
}

// "the copy of 2026-12-01 is kept", or what there is instead.
std::string keptCopy(CliContext& ctx, const std::string& path) {
    if (!ctx.files.exists(path)) return "there is no copy yet";
    const std::int64_t when = keptDate(ctx, path);
    return when > 0 ? "the copy of " + radio::dataDateText(when) + " is kept"
                    : "the copy there is kept";
}

// Why a body that arrived is not the file wanted, empty when it is; the
// count of what it holds in `held` ("81234 airports").
std::string checkArrived(const DataFile& f, const std::string& body, std::string& held) {
    // The parsed data is dropped on return; parsing serves as the test of the body and gives the
    // count. held is filled even when the body is refused, so it means something only with an
    // empty reason.
    radio::AirportData data;
    std::string why = f.frequencies ? data.readFrequencies(body) : data.readAirports(body);
    held = f.frequencies ? std::to_string(data.frequencyList().size()) + " frequencies"
                         : std::to_string(data.airports().size()) + " airports";
    return why;
}

// Keeps a body that arrived whole: the file replaced safely, dated as the
// server dates it, its source noted. The reason it could not be, or empty.
std::string keep(CliContext& ctx, const DataFile& f, const rvx::DownloadResult& got,
                 const std::string& url) {
    const std::string path = rvx::makePath(ctx.airportDirectory, f.name);
    const rvx::ErrorTable errors;
    if (const int e = rvx::writeWholeFile(ctx.files, path, got.body))
        return "cannot be saved in " + ctx.airportDirectory + ": " + std::string(errors.message(e));
    // Must follow the write, which would otherwise give the file the time of saving. A server that
    // sends no time is replaced by the clock.
    ctx.files.setModificationTime(path, got.serverTime > 0 ? got.serverTime : ctx.wallClock());
    // Noted last, after a successful save: new tags beside an old copy would make the next update
    // hear "not modified" and keep the outdated file.
    writeKeptSource(ctx.files, ctx.airportDirectory, f.name, {url, got.etag, got.lastModified});
    return {};
}

// The request for one file: conditional where a copy from the same place is kept.
rvx::DownloadRequest requestFor(CliContext& ctx, const DataFile& f, const std::string& url,
                                bool bar) {
    rvx::DownloadRequest r;
    r.url = url;
    r.stallSeconds = ctx.downloadStallSeconds;
    r.maxBytes = kMostAirportDataBytes;
    const KeptSource kept = readKeptSource(ctx.files, ctx.airportDirectory, f.name);
    // The tags are sent only when they belong to this address and the file still exists; otherwise
    // a "not modified" answer would leave the wrong copy, or none.
    if (kept.url == url && ctx.files.exists(rvx::makePath(ctx.airportDirectory, f.name))) {
        r.etag = kept.etag;
        r.lastModified = kept.lastModified;
    }
    if (bar)
        r.progress = [&ctx, name = f.name](std::int64_t got, std::int64_t total) {
            // The return goes back to the start of the line and the escape sequence clears the
            // rest, so a shorter text leaves no remains. With no newline, the flush makes it
            // appear at once.
            std::fprintf(ctx.err, "\r%s\x1b[K", progressLine(name, got, total).c_str());
            std::fflush(ctx.err);
        };
    return r;
}

// What became of one file: its line on standard output, or the failure on
// standard error; true when the file kept is the server's.
bool updateFile(CliContext& ctx, const Invocation& inv, const DataFile& f) {
    std::string base = ctx.airportsUrl;
    // The address is the same with or without its final slash, which also lets it match the one
    // noted at the last download.
    if (base.empty() || base.back() != '/') base += '/';
    const std::string url = base + f.name;
    const std::string path = rvx::makePath(ctx.airportDirectory, f.name);
    const bool bar = ctx.errIsTerminal && !inv.quiet;
    const rvx::DownloadResult got = ctx.downloader->fetch(requestFor(ctx, f, url, bar));
    // Clears the bar before a result or an error is printed on its line.
    if (bar) std::fputs("\r\x1b[K", ctx.err);
    std::string why, held;
    if (got.outcome == rvx::DownloadResult::kNotModified) {
        if (!inv.quiet)
            std::fprintf(ctx.out, "%s: up to date (the copy of %s)\n", f.name,
                         radio::dataDateText(keptDate(ctx, path)).c_str());
        return true;
    }
    // The first cause found is the one reported. keep runs only in the last branch, once the body
    // has arrived and passed its check, so a bad body does not touch the copy on disk.
    if (got.outcome == rvx::DownloadResult::kRefused)
        why = "the server answered " + got.statusText;
    else if (got.outcome == rvx::DownloadResult::kFailed)
        why = got.reason;
    else if (why = checkArrived(f, got.body, held); !why.empty())
        why = "what " + url + " sent is " + why;
    else
        why = keep(ctx, f, got, url);
    if (!why.empty()) {
        std::fprintf(ctx.err, "kt4820: %s: %s; %s\n", f.name, why.c_str(),
                     keptCopy(ctx, path).c_str());
        return false;
    }
    if (!inv.quiet)
        std::fprintf(ctx.out, "%s: downloaded, %s of %s\n", f.name, held.c_str(),
                     radio::dataDateText(keptDate(ctx, path)).c_str());
    return true;
}

int update(CliContext& ctx, const Invocation& inv) {
    std::string reason;
    // The empty directory is tested first, so no attempt is made to create it; reason is then
    // still empty and the message has its own words for that case.
    if (ctx.airportDirectory.empty() ||
        !rvx::makePrivateDirectories(ctx.airportDirectory, reason)) {
        std::fprintf(ctx.err, "kt4820: the airport data cannot be kept in %s: %s\n",
                     ctx.airportDirectory.c_str(),
                     ctx.airportDirectory.empty() ? "no home directory is known" : reason.c_str());
        return 1;
    }
    bool allWell = true;
    // updateFile stands left of the && so that the second file is tried even when the first
    // failed.
    for (const DataFile& f : kDataFiles) allWell = updateFile(ctx, inv, f) && allWell;
    return allWell ? 0 : 1;
}

// "airports.csv             2026-12-01  81234 airports"
void listFile(CliContext& ctx, const KeptAirports& kept, const DataFile& f) {
    // Problems are matched to their file by this prefix, name and colon, which is cut off again
    // because the line already starts with the name.
    const std::string prefix = std::string(f.name) + ": ";
    std::string what;
    for (const std::string& p : kept.problems)
        if (p.rfind(prefix, 0) == 0) what = "cannot be read: " + p.substr(prefix.size());
    // A missing file is reported as such even when a problem was noted for it.
    const bool there = f.frequencies ? kept.frequenciesThere : kept.airportsThere;
    if (!there) {
        what = "not there";
    } else if (what.empty()) {
        const std::int64_t date =
            f.frequencies ? kept.data.frequenciesDate : kept.data.airportsDate;
        what = radio::dataDateText(date) + "  " +
               (f.frequencies ? std::to_string(kept.data.frequencyList().size()) + " frequencies"
                              : std::to_string(kept.data.airports().size()) + " airports");
    }
    std::fprintf(ctx.out, "  %-*s %s\n", kNameWidth, f.name, what.c_str());
}

int list(CliContext& ctx) {
    const KeptAirports kept = loadKeptAirports(ctx.files, ctx.airportDirectory);
    std::fprintf(ctx.out, "airport data in %s\n", ctx.airportDirectory.c_str());
    // Both lines are printed before usability is judged, so the user sees which file is at fault.
    for (const DataFile& f : kDataFiles) listFile(ctx, kept, f);
    if (const std::string why = unusableReason(kept); !why.empty()) {
        std::fprintf(ctx.err, "kt4820: %s\n", why.c_str());
        return 1;
    }
    // Old data is only a notice on standard error; the status stays 0.
    if (const std::string old = radio::dataAgeNotice(kept.data.date(), ctx.wallClock());
        !old.empty())
        std::fprintf(ctx.err, "kt4820: %s\n", old.c_str());
    return 0;
}

}  // namespace

int runAirports(CliContext& ctx, const Invocation& inv) {
    // Listing needs no downloader, so it is answered before that check.
    if (inv.files.empty()) return list(ctx);
    if (!ctx.downloader) {
        std::fprintf(ctx.err, "kt4820: no downloads on this system\n");
        return 1;
    }
    return update(ctx, inv);
}

}  // namespace kt::cli
