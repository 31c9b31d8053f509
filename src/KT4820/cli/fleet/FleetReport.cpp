/*
 * Turns the rows of a finished run into text, as an aligned table or as CSV, and makes the strings
 * that go with them: times, names for files, and the command that repeats a failed write. Both
 * reports pass each row through resultName() and secondsText(), so a result and its seconds read
 * the same in either. Nothing is kept between calls, but isoLocalTime() depends on the process's
 * time zone as well as on its argument.
 */
#include "cli/fleet/FleetReport.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "cli/Columns.h"
#include "csv/Csv.h"
#include "os/Paths.h"
#include "os/ShellHook.h"

namespace kt::cli {
namespace {

constexpr std::size_t kLongestName = 100;

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

bool safeInName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// A word as the shell takes it: as it is where it holds nothing the shell
// would read otherwise, else in single quotes.
std::string shellWord(const std::string& word) {
    // The test for empty is needed because all_of is true of an empty word, which unquoted would
    // vanish from the command.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return safeInName(c) || c == '/' || c == ':' || c == '+' || c == ',' || c == '@';
    });
    return plain ? word : rvx::shellQuoted(word);
}

}  // namespace

const char* resultName(FleetResult result) {
    switch (result) {
        case FleetResult::Written:
            return "written";
        case FleetResult::Verified:
            return "verified";
        case FleetResult::Read:
            return "read";
        case FleetResult::Failed:
            break;
    }
    // Failed leaves the switch to end here, and so does a value outside the enumerators.
    return "failed";
}

std::string reportTable(const std::vector<FleetRow>& rows) {
    std::vector<std::vector<std::string>> cells{{"PORT", "DEVICE", "RESULT", "SECONDS", "CAUSE"}};
    for (const FleetRow& r : rows)
        cells.push_back({r.port, r.device.empty() ? "-" : r.device, resultName(r.result),
                         secondsText(r.seconds), r.cause.empty() ? "-" : r.cause});
    return alignColumns(cells);
}

std::string reportCsv(const std::vector<FleetRow>& rows) {
    std::string text =
        rvx::csvLine({"port", "device", "result", "seconds", "cause", "file", "time"});
    // An endedAt of 0 means not known and gives an empty field, not a time in 1970.
    for (const FleetRow& r : rows)
        text += rvx::csvLine({r.port, r.device, resultName(r.result), secondsText(r.seconds),
                              r.cause, r.file, r.endedAt > 0 ? isoLocalTime(r.endedAt) : ""});
    return text;
}

std::string isoLocalTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[40] = "";
    if (!::localtime_r(&t, &local) ||
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) == 0)
        return {};
    // strftime's offset is +0200; ISO 8601's extended form has +02:00.
    std::string iso = text;
    // "2024-05-01T14:03:22+0200" has 24 characters, so the colon goes in at 22, between the
    // offset's hours and minutes.
    if (iso.size() >= 5) iso.insert(iso.size() - 2, ":");
    return iso;
}

std::string writeAgainAdvice(const std::string& file, const std::string& port,
                             const std::string& modelSwitch) {
    std::string command = "kt4820 --write " + shellWord(file) + " --port " + shellWord(port);
    if (!modelSwitch.empty()) command += " " + modelSwitch;
    return "written in part: write it again, " + command;
}

std::string portName(const std::string& port, const std::string& byId) {
    std::string name = byId;
    if (name.empty()) {
        constexpr std::string_view kDev = "/dev/";
        // The slashes become "-" before the filter below, which would make them "_": "/dev/pts/3"
        // gives "pts-3".
        if (port.starts_with(kDev)) {
            name = port.substr(kDev.size());
            for (char& c : name)
                if (c == '/') c = '-';
        } else {
            name = rvx::nameOf(port);
        }
    }
    for (char& c : name)
        if (!safeInName(c)) c = '_';
    if (!name.empty() && (name[0] == '.' || name[0] == '-')) name[0] = '_';
    // Every byte outside the allowed set is "_" by now, so the cut cannot split a multi-byte
    // character.
    if (name.size() > kLongestName) name.resize(kLongestName);
    // A port of just "/dev/" without a byId name comes out empty here.
    return name.empty() ? "port" : name;
}

}  // namespace kt::cli
