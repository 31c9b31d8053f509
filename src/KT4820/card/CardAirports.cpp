/*
 * Cuts two kept CSV files down to the airports a set of codes asks for, and answers lookups by
 * walking the rows that remain. readCardAirports drives an AirportReader: the frequency list comes
 * first, because the names file is then searched just for the idents that list kept. Whatever goes
 * wrong is gathered as text in the reader's problems instead of stopping the program. Without a
 * usable frequency list the result carries no facts; without a usable names file the facts stand,
 * but nameOf gives empty strings.
 */
#include "card/CardAirports.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AirportData.h"
#include "Airports.h"
#include "ChannelList.h"
#include "csv/Csv.h"
#include "errors/ErrorState.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace kt::card {
namespace {

// The kept files are read whole before their lines are sorted out; the
// published airports.csv is about 12 MiB.
constexpr std::size_t kMostBytes = 256u * 1024 * 1024;
constexpr int kNear = 5;  // kHz: how far a list's frequency may be from a channel's

std::string fileError(const std::string& path, int e) {
    return rvx::nameOf(path) + ": " + rvx::ErrorTable().words(e);
}

// Field `index` of a line of CSV, its quotes taken off (an ident holds no
// separator or quote); empty when the line has fewer fields.
std::string_view fieldOf(std::string_view line, std::size_t index, char separator) {
    std::size_t start = 0;
    bool quoted = false;
    std::size_t field = 0;
    // The index runs one past the last character so that the end of the line closes the last
    // field, even inside an unclosed quote. With "a,b",c the comma at 2 is skipped as quoted, the
    // one at 5 ends field 0, and the end at 7 ends field 1, c.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"') quoted = !quoted;
        if (i < line.size() && (quoted || line[i] != separator)) continue;
        if (field++ == index) {
            std::string_view f = rvx::trimBlanks(line.substr(start, i - start));
            // The size test keeps a lone quote, which is both front and back, from being cut as a
            // pair.
            if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
            return f;
        }
        start = i + 1;
    }
    return {};
}

// The column of a header named `name` (any case); the header's size when none is.
std::size_t columnNamed(const std::vector<std::string>& header, std::string_view name) {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (rvx::equalsIgnoringCase(rvx::trimBlanks(header[i]), name)) return i;
    return header.size();
}

// The text with only its header line and the lines whose field `column`
// passes `wanted`: the other lines are left empty, so that every line
// keeps its number for the messages. A UTF-16 text is left whole.
template <typename Wanted>
std::string linesWanted(const std::string& text, std::size_t column, char separator,
                        Wanted wanted) {
    // A two-byte text cannot be split at single newline bytes, so it goes to the CSV reader
    // unfiltered and may bring in airports nobody asked for; the lookups compare idents
    // themselves.
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) return text;
    std::string out;
    std::size_t at = 0;
    bool header = true;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        if (header || wanted(rvx::toCapitals(fieldOf(line, column, separator)))) out += line;
        out += '\n';
        header = false;
        at = end + 1;
    }
    return out;
}

// The date of the data: the older of its files' (radio::AirportData::date).
std::string keptDate(rvx::FileSystem& files, const AirportSources& sources) {
    // AirportData serves here just for its rule on the two dates; no rows are read into it. A
    // result of 0 means no date is known and becomes the empty string.
    radio::AirportData dates;
    files.modificationTime(sources.frequencies, dates.frequenciesDate);
    if (!sources.airports.empty()) files.modificationTime(sources.airports, dates.airportsDate);
    return dates.date() == 0 ? std::string() : radio::dataDateText(dates.date());
}

// The header line of a text as the CSV reader reads it.
rvx::CsvText headerOf(const std::string& text) {
    // Without a newline, find gives npos and substr takes the whole text, so a file of one line
    // works too.
    return rvx::readCsv(text.substr(0, text.find('\n')), radio::kFrequencyListLimits);
}

}  // namespace

// Reads the two files into a CardAirports (its friend).
struct AirportReader {
    rvx::FileSystem& files;
    CardAirportData data;

    bool read(const std::string& path, std::string& text) {
        bool tooBig = false;
        const int e = rvx::readTextFile(files, path, kMostBytes, text, tooBig);
        if (e != 0) data.problems.push_back(fileError(path, e));
        if (tooBig)
            data.problems.push_back(rvx::nameOf(path) + ": " + rvx::csvTooLarge(kMostBytes));
        return e == 0 && !tooBig;
    }

    // A text the CSV reader refused as a whole: said.
    bool refused(const std::string& path, const rvx::CsvText& csv) {
        if (!csv.refusal.empty()) data.problems.push_back(rvx::nameOf(path) + ": " + csv.refusal);
        return !csv.refusal.empty();
    }

    // False means there is nothing to build facts on. A list with no rows and no errors still
    // counts as read: none of its airports was wanted. Errors beside rows that were kept are
    // reported, and the rows are used.
    bool readFrequencies(const std::string& path, const std::set<std::string>& codes,
                         CardAirports& into) {
        std::string text;
        if (!read(path, text)) return false;
        const rvx::CsvText header = headerOf(text);
        const bool layout =
            !header.records.empty() && radio::isAirportListHeader(header.records[0].fields);
        if (!layout) {
            data.problems.push_back(rvx::nameOf(path) +
                                    ": not an airport frequency list (its header names no "
                                    "airport_ident, type and frequency_mhz)");
            return false;
        }
        const std::size_t ident = columnNamed(header.records[0].fields, "airport_ident");
        // Filtering before the parse means the reader's limits apply to the wanted rows, not to
        // the whole published list.
        const std::string wanted = linesWanted(
            text, ident, header.separator,
            [&codes](const std::string& id) { return codes.count(radio::airportCode(id)) > 0; });
        into.list_ = radio::readAirportList(wanted);
        for (const std::string& e : into.list_.errors)
            data.problems.push_back(rvx::nameOf(path) + ": " + e);
        // A list refused as a whole names nothing.
        return into.list_.size() > 0 || into.list_.errors.empty();
    }

    // Goes through the reader because date_ is open to this friend and not to readCardAirports.
    void dated(CardAirports& kept, std::string date) { kept.date_ = std::move(date); }

    void readNames(const std::string& path, CardAirports& into) {
        // The list has a row for each frequency, so an airport comes up many times; the set keeps
        // its ident once.
        std::set<std::string> idents;
        for (std::size_t i = 0; i < into.list_.size(); ++i)
            idents.insert(std::string(into.list_.row(i).ident));
        std::string text;
        // With no idents the names file is not even opened, so no problem with it is reported.
        if (idents.empty() || !read(path, text)) return;
        const rvx::CsvText header = headerOf(text);
        if (header.records.empty()) return;
        const std::vector<std::string>& names = header.records[0].fields;
        const std::size_t ident = columnNamed(names, "ident"), name = columnNamed(names, "name");
        if (ident == names.size() || name == names.size()) {
            data.problems.push_back(
                rvx::nameOf(path) +
                ": not a list of airports (its header names no ident and name)");
            return;
        }
        const rvx::CsvText csv = rvx::readCsv(
            linesWanted(text, ident, header.separator,
                        [&idents](const std::string& id) { return idents.count(id) > 0; }),
            radio::kFrequencyListLimits);
        if (refused(path, csv)) return;
        // Record 0 is the header, which linesWanted keeps. Rows too short to hold both columns are
        // passed over, and emplace keeps the first name when an ident comes twice.
        for (std::size_t i = 1; i < csv.records.size(); ++i) {
            const std::vector<std::string>& f = csv.records[i].fields;
            if (f.size() > ident && f.size() > name)
                into.names_.emplace(rvx::toCapitals(rvx::trimBlanks(f[ident])),
                                    std::string(rvx::trimBlanks(f[name])));
        }
    }
};

// A path left empty means that file is not there; readCardAirports relies on this to skip it
// without reporting a problem.
AirportSources keptSources(rvx::FileSystem& files, const std::string& directory) {
    AirportSources s;
    if (directory.empty()) return s;
    // Each pair holds a pointer into s, so writing through path fills the matching member.
    for (auto [name, path] :
         {std::pair{kFrequenciesFile, &s.frequencies}, std::pair{kAirportsFile, &s.airports}}) {
        const std::string file = rvx::makePath(directory, name);
        if (files.exists(file)) *path = file;
    }
    return s;
}

CardAirportData readCardAirports(rvx::FileSystem& files, const AirportSources& sources,
                                 const std::set<std::string>& codes) {
    AirportReader reader{files, {}};
    if (sources.frequencies.empty()) return std::move(reader.data);
    auto kept = std::make_unique<CardAirports>();
    if (!reader.readFrequencies(sources.frequencies, codes, *kept)) return std::move(reader.data);
    if (!sources.airports.empty()) reader.readNames(sources.airports, *kept);
    reader.dated(*kept, keptDate(files, sources));
    reader.data.facts = std::move(kept);
    // The move is spelled out because a member of a local object is not moved on return by itself.
    return std::move(reader.data);
}

std::vector<std::string> CardAirports::identsOf(std::string_view code) const {
    std::vector<std::string> idents;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const std::string ident(list_.row(i).ident);
        // An ident repeats with each of its frequencies, so it is added on first sight, which also
        // keeps the data's order.
        if (radio::airportCode(ident) == code &&
            std::find(idents.begin(), idents.end(), ident) == idents.end())
            idents.push_back(ident);
    }
    return idents;
}

std::string CardAirports::nameOf(std::string_view ident) const {
    const auto at = names_.find(std::string(ident));
    return at == names_.end() ? std::string() : at->second;
}

std::vector<FrequencyFacts> CardAirports::frequenciesOf(std::string_view ident, int kHz) const {
    std::vector<FrequencyFacts> out;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const radio::AirportRow r = list_.row(i);
        const int listed = listKiloHertz(r.mhz);
        // The test for listed >= 0 is needed because the -1 of an unreadable frequency would
        // otherwise count as near a kHz of 0 to 4. A listed 135.27 gives 135270, which matches
        // 135275 but not 135280.
        if (r.ident == ident && listed >= 0 && std::abs(listed - kHz) <= kNear)
            out.push_back({std::string(r.type), std::string(r.details)});
    }
    return out;
}

int listKiloHertz(std::string_view mhz) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string text(rvx::trimBlanks(mhz));
    // Allowing just digits and points shuts out signs, exponents, hex and words such as inf, which
    // strtod would accept.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return -1;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text such as 1.2.3 stops strtod at the second point, short of the end, and is refused. The
    // upper bound keeps the product at 1e9 at most, within a 32-bit int.
    if (end != text.c_str() + text.size() || value <= 0 || value > 1e6) return -1;
    // Rounds, since a decimal fraction times 1000 can land just below the whole number and a plain
    // cast would lose 1 kHz.
    return static_cast<int>(std::lround(value * 1000));
}

}  // namespace kt::card
