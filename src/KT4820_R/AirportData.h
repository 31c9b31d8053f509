// The airport data a flight is planned from: OurAirports' two public-domain
// files, read from their texts (the program keeps them in a directory of the
// user's own and hands them here; nothing here opens a file).
//
//   airports.csv              every airport: ident, name, latitude_deg and
//                             longitude_deg are read (in any order, known
//                             by the header line), the other columns left
//   airport-frequencies.csv   the frequency list of AirportImport.h
//
// Order of calls: readAirports() and readFrequencies() once each (either
// may fail alone, with the reason in words); then ask: an ident's airport,
// name and frequencies, the data's date. Idents compare in capitals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AirportImport.h"

namespace radio {

struct Airport {
    std::string ident;                   // in capitals: "KPAO"
    std::string name;                    // as the file writes it: "Palo Alto Airport"
    double latitude = 0, longitude = 0;  // degrees, north and east positive
    double x = 0, y = 0, z = 0;          // where it is on the unit sphere
};

class AirportData {
  public:
    // The reason a text is not OurAirports' airports.csv, or cannot be read
    // whole ("line 7: 3 fields, the header line has 18"); empty when read.
    std::string readAirports(std::string_view text);
    // The same for airport-frequencies.csv.
    std::string readFrequencies(std::string_view text);

    // The airport of an ident (any case); null when airports.csv has none.
    const Airport* airport(std::string_view ident) const;
    // Its name; empty when airports.csv has none.
    std::string name(std::string_view ident) const;
    // The rows of airport-frequencies.csv for an ident, in the file's order.
    std::vector<AirportRow> frequencies(std::string_view ident) const;
    // Every airport that has a row of airport-frequencies.csv (and a place in
    // airports.csv): its index in airports(), in the order of airports.csv.
    const std::vector<std::size_t>& airportsWithFrequencies() const { return withRows_; }

    const std::vector<Airport>& airports() const { return airports_; }
    const AirportList& frequencyList() const { return list_; }

    // When each file was published (seconds since 1970, 0 unknown), as the
    // program that keeps them knows it; the data's date is the older.
    std::int64_t airportsDate = 0, frequenciesDate = 0;
    std::int64_t date() const;

  private:
    void linkRows();

    std::vector<Airport> airports_;
    std::unordered_map<std::string, std::size_t> byIdent_;
    AirportList list_;
    std::unordered_map<std::string, std::vector<std::size_t>> rowsOf_;
    std::vector<std::size_t> withRows_;
};

// True when a header line names ident, name, latitude_deg and
// longitude_deg (any case and order): OurAirports' airports.csv.
bool isAirportsHeader(const std::vector<std::string>& names);

// The data is out of date when older than this: one AIRAC cycle.
inline constexpr int kAirportDataDays = 28;

// "2026-11-02": a date of the data, in the local time zone.
std::string dataDateText(std::int64_t seconds);
// "airport data of 2026-11-02, 62 days old: kt4820 --airports update" when
// the data's date lies more than kAirportDataDays before now; empty when
// it does not, or when the date is unknown.
std::string dataAgeNotice(std::int64_t dataDate, std::int64_t now);

}  // namespace radio
