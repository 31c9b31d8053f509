/*
 * Reads two CSV texts, the airports and their frequencies, into memory and joins them by ident.
 * Each reader replaces what it read before and keeps nothing of its text when it fails. After a
 * good read it calls linkRows(), so the two may come in either order. Lookups trim the ident and
 * put it in capitals, then go through maps that hold indexes into the vectors. The last functions
 * put the data's date and age into words.
 */
#include "AirportData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <numbers>
#include <optional>

#include "ChannelList.h"
#include "ListText.h"
#include "text/Text.h"

namespace radio {
namespace {

using list::trimmed;

constexpr std::int64_t kSecondsADay = 24 * 60 * 60;
// airportOf() reads its fields by their position in this list, so the order here must match at[0]
// to at[3] there.
constexpr const char* kAirportColumns[] = {"ident", "name", "latitude_deg", "longitude_deg"};

// The place of each column of kAirportColumns in the header; the header's
// width where one is missing.
std::vector<std::size_t> airportColumns(const std::vector<std::string>& header) {
    std::vector<std::size_t> at;
    for (const char* name : kAirportColumns) {
        // Where a name is missing, f stops at header.size(), which isAirportsHeader() takes as not
        // found. Of two columns with the same name the first counts.
        std::size_t f = 0;
        while (f < header.size() && list::lower(trimmed(header[f])) != name) ++f;
        at.push_back(f);
    }
    return at;
}

// A latitude or longitude in degrees within its bounds; nothing otherwise.
std::optional<double> degrees(std::string_view text, double bound) {
    const std::string t = trimmed(text);
    double value = 0;
    // from_chars stops at the first character that is no part of a number, so the test of end
    // refuses "37.4N". It also accepts "nan", for which every comparison is false; hence the bound
    // is tested as !(x <= bound).
    const auto [end, e] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (e != std::errc() || end != t.data() + t.size() || !(std::fabs(value) <= bound))
        return std::nullopt;
    return value;
}

// Needs latitude and longitude set. The x axis points to 0, 0, y to 90 degrees east on the equator
// and z to the north pole, so latitude 0 and longitude 90 give about (0, 1, 0). The dot product of
// two such points is the cosine of the angle between them.
void placeOnSphere(Airport& a) {
    const double lat = a.latitude * std::numbers::pi / 180,
                 lon = a.longitude * std::numbers::pi / 180;
    a.x = std::cos(lat) * std::cos(lon);
    a.y = std::cos(lat) * std::sin(lon);
    a.z = std::sin(lat);
}

// Reads one record of airports.csv after its header into the list; the
// problem in words, empty when it was read.
std::string airportOf(const rvx::CsvRecord& rec, const std::vector<std::size_t>& at,
                      std::size_t width, std::vector<Airport>& out) {
    if (std::string e = list::fieldCountError(rec, width); !e.empty()) return e;
    auto field = [&rec](std::size_t f) {
        return f < rec.fields.size() ? std::string_view(rec.fields[f]) : std::string_view();
    };
    Airport a{rvx::toCapitals(trimmed(field(at[0]))), trimmed(field(at[1]))};
    const std::optional<double> lat = degrees(field(at[2]), 90), lon = degrees(field(at[3]), 180);
    // One problem is reported for a record: when both fields are bad, lat is empty and
    // latitude_deg is named.
    if (!lat || !lon)
        return list::at(rec.line, lat ? "longitude_deg" : "latitude_deg",
                        lat ? field(at[3]) : field(at[2])) +
               "not a number of degrees";
    a.latitude = *lat;
    a.longitude = *lon;
    placeOnSphere(a);
    out.push_back(std::move(a));
    return {};
}

}  // namespace

bool isAirportsHeader(const std::vector<std::string>& names) {
    const std::vector<std::size_t> at = airportColumns(names);
    return std::all_of(at.begin(), at.end(), [&names](std::size_t f) { return f < names.size(); });
}

std::string AirportData::readAirports(std::string_view text) {
    airports_.clear();
    byIdent_.clear();
    std::vector<std::string> header;
    std::vector<std::size_t> at;
    std::string problem;
    const std::string refusal =
        rvx::readCsv(text, kFrequencyListLimits, {}, [&](rvx::CsvRecord& rec) {
            // The first record becomes the header and fixes the columns and the width that later
            // records are held to.
            if (header.empty()) {
                header = rec.fields;
                at = airportColumns(header);
                if (!isAirportsHeader(header))
                    problem =
                        "not OurAirports' airports.csv (its header line names no "
                        "ident, name, latitude_deg and longitude_deg)";
            } else {
                problem = airportOf(rec, at, header.size(), airports_);
            }
            return problem.empty();
        }).refusal;
    // A text without records never reaches the callback, so the header is still empty here.
    if (refusal.empty() && problem.empty() && header.empty()) problem = "the file is empty";
    if (!refusal.empty() || !problem.empty()) {
        // All or nothing: airports read before the bad record are dropped too, in step with
        // byIdent_, which was emptied above.
        airports_.clear();
        return refusal.empty() ? problem : refusal;
    }
    // emplace keeps the first entry, so of two airports with one ident the lookup finds the
    // earlier, though both stay in airports_.
    for (std::size_t i = 0; i < airports_.size(); ++i) byIdent_.emplace(airports_[i].ident, i);
    linkRows();
    return {};
}

std::string AirportData::readFrequencies(std::string_view text) {
    list_ = readAirportList(text);
    std::string problem;
    if (!list_.errors.empty())
        problem = list_.errors.front();
    else if (!list_.layout)
        problem =
            "not OurAirports' airport-frequencies.csv (its header line names no "
            "airport_ident, type and frequency_mhz)";
    // Emptying the list here makes the loop below leave rowsOf_ empty as well.
    if (!problem.empty()) list_ = {};
    rowsOf_.clear();
    for (std::size_t i = 0; i < list_.size(); ++i)
        rowsOf_[std::string(list_.row(i).ident)].push_back(i);
    linkRows();
    return problem;
}

// Builds the list anew from both files; walking airports_ rather than the map keeps the order of
// airports.csv.
void AirportData::linkRows() {
    withRows_.clear();
    for (std::size_t i = 0; i < airports_.size(); ++i)
        if (rowsOf_.count(airports_[i].ident)) withRows_.push_back(i);
}

// The pointer goes into airports_, so it holds only until the next readAirports().
const Airport* AirportData::airport(std::string_view ident) const {
    const auto it = byIdent_.find(rvx::toCapitals(trimmed(ident)));
    return it == byIdent_.end() ? nullptr : &airports_[it->second];
}

std::string AirportData::name(std::string_view ident) const {
    const Airport* a = airport(ident);
    return a ? a->name : std::string();
}

// Asks rowsOf_ alone, so an ident that airports.csv lacks still gives its rows.
std::vector<AirportRow> AirportData::frequencies(std::string_view ident) const {
    std::vector<AirportRow> rows;
    const auto it = rowsOf_.find(rvx::toCapitals(trimmed(ident)));
    if (it != rowsOf_.end())
        for (std::size_t i : it->second) rows.push_back(list_.row(i));
    return rows;
}

std::int64_t AirportData::date() const {
    // With one date unknown (0), the minimum would be 0 and hide the known one, so the larger is
    // taken: 0 and 1000 give 1000.
    if (airportsDate == 0 || frequenciesDate == 0) return std::max(airportsDate, frequenciesDate);
    return std::min(airportsDate, frequenciesDate);
}

std::string dataDateText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[16] = "";
    if (localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string dataAgeNotice(std::int64_t dataDate, std::int64_t now) {
    if (dataDate <= 0) return {};
    // Whole days only: 28 days and 23 hours count as 28 and give no notice, 29 days do. A date
    // after now gives zero or less, and no notice either.
    const std::int64_t days = (now - dataDate) / kSecondsADay;
    if (days <= kAirportDataDays) return {};
    return "airport data of " + dataDateText(dataDate) + ", " + std::to_string(days) +
           " days old: kt4820 --airports update";
}

}  // namespace radio
