#include "cli/fleet/FleetReport.h"

#include <cstdio>

#include "cli/Columns.h"
#include "csv/Csv.h"
#include "os/Paths.h"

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
    std::string text = rvx::csvLine({"port", "device", "result", "seconds", "cause"});
    for (const FleetRow& r : rows)
        text +=
            rvx::csvLine({r.port, r.device, resultName(r.result), secondsText(r.seconds), r.cause});
    return text;
}

std::string portName(const std::string& port, const std::string& byId) {
    std::string name = byId;
    if (name.empty()) {
        constexpr std::string_view kDev = "/dev/";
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
    if (name.size() > kLongestName) name.resize(kLongestName);
    return name.empty() ? "port" : name;
}

}  // namespace kt::cli
