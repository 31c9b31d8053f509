// A published airport frequency list (OurAirports' airport-frequencies.csv,
// known by its header: airport_ident, type, frequency_mhz and, where there,
// description) and what an import of some of its airports and services does
// to the MEMORY channels.
//
// readAirportList() reads the list once. planAirportImport() works out,
// without changing the image, which rows of the airports and services
// chosen go in and the channel each takes, which are skipped and why, which
// channels become unused, and every service of the airports chosen with its
// count of rows. applyAirportPlan() writes a plan into the image, all of it
// or nothing. The picker of the full screen plans again at each key and the
// command line plans once: both import the same way.
//
// The rows go in airport by airport, in the order the airports are asked
// for (a flight's route), each airport's rows in the list's order. A row
// goes in unless the radio cannot hold its frequency (outside the band
// edges, or off the 25 kHz steps as 8.33 kHz channels are) or an earlier row
// of the same airport has the same frequency. Its comment comes from the
// comment table (Airports.h), numbered where two or more rows going in
// would share one (GLL-TW1, GLL-TW2). Where the image already holds channels
// of an airport chosen (their comments name it, as commentAirport reads
// them), the choice says what to do:
//  - add: the rows go into the unused channels, from the lowest up; a row
//    whose frequency and comment already are a channel is skipped, so the
//    same list imported twice adds nothing the second time;
//  - replace: the airport's channels are updated where they stand. Each row
//    takes the channel of the same comment, else of the same frequency, else
//    of the same service ("SFO-TW1" the place of "SFO-TWR"); a channel that
//    no row takes becomes unused (but channel 1, which cannot be, stays as it
//    is); the rows left go into unused channels, from the lowest up.
// A channel updated in place keeps its other cells (display, lock-out,
// transmit inhibit); nothing else of the image changes.
//
// Order of calls: the band edges of the state are current (validateImage);
// plan; apply the plan to the same image, unchanged since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RadioState.h"
#include "csv/Csv.h"

namespace radio {

// One row of the list, as the planner and the picker read it (views of the
// list's store, good while the list is).
struct AirportRow {
    int line = 0;              // of the file, from 1
    std::string_view ident;    // in capitals, blanks trimmed: "KSFO"
    std::string_view type;     // in capitals, blanks trimmed: "TWR"
    std::string_view mhz;      // frequency_mhz as written, blanks trimmed
    std::string_view details;  // the description, blanks trimmed; empty without the column
};

// The rows of a list. Each row is kept as its line and where its texts are
// in one store, a text that the row before has (an airport's ident) or that
// many rows share (a type) once, so that a list of a million rows takes
// little more room than its file.
class AirportList {
  public:
    bool layout = false;  // the header line is the OurAirports layout
    // Why the list cannot be imported ("line 4: 3 fields, the header line
    // has 6", or the reader's refusal); nothing is then imported.
    std::vector<std::string> errors;

    std::size_t size() const { return rows_.size(); }
    AirportRow row(std::size_t i) const;
    // A row at the end (its texts as they are to be read).
    void add(int line, std::string_view ident, std::string_view type, std::string_view mhz,
             std::string_view details);
    void reserve(std::size_t rows) { rows_.reserve(rows); }
    void clear();

  private:
    struct Stored {
        std::uint32_t at = 0, size = 0;
    };
    struct StoredRow {
        int line = 0;
        Stored texts[4];  // ident, type, mhz, details
    };
    std::string_view text(Stored s) const { return std::string_view(store_).substr(s.at, s.size); }
    Stored keep(std::string_view s, std::size_t field);

    std::vector<StoredRow> rows_;
    std::string store_;
    std::map<std::string, Stored, std::less<>> types_;  // the types kept, each once
};

// True when the header line names airport_ident, type and frequency_mhz
// (in any case and order).
bool isAirportListHeader(const std::vector<std::string>& names);
// The rows of a file's whole text, within kFrequencyListLimits (layout false
// when its header is not that layout), read record by record.
AirportList readAirportList(std::string_view text);

struct AirportChoice {
    std::optional<std::vector<std::string>> airports;  // idents, any case; unset: every airport
    std::optional<std::vector<std::string>> services;  // types, any case; unset: every service
    bool replace = false;  // the airports' channels in the image updated in place
    // Comments given in place of the comment table's, by the row's index in
    // AirportList::rows, as the COMMENT cell stores them ("" for none).
    std::map<std::size_t, std::string> comments = {};
};

// A service of the airports chosen and the rows the list holds of it.
struct ServiceCount {
    std::string type;  // in capitals
    int rows = 0;
};

// What becomes of one row of the airports and services chosen.
struct PlannedRow {
    enum Fate { kNew, kInPlace, kUnchanged, kSkipped };
    std::size_t row = 0;  // its index in AirportList::rows
    Fate fate = kNew;
    int channel = 0;        // from 1; 0 when skipped, or when no unused channel is left
    std::string frequency;  // as the FREQUENCY cell shows it ("118.850"); empty when refused
    std::string comment;    // "SFO-TWR"
    std::string was;        // in place: the channel before ("120.400 SFO-TWR")
    std::string why;        // skipped: why ("not on the 25 kHz steps (118.500 or 118.525?)")
    std::string note;       // a frequency read other than written ("read as 135.275")
};

// A channel of an airport replaced that no row takes.
struct FreedChannel {
    int channel = 0;
    std::string frequency, comment;  // as the cells show them
    bool kept = false;               // channel 1, which cannot be unused, stays as it is
};

struct AirportPlan {
    std::vector<PlannedRow> rows;  // by airport as asked for, then in the list's order
    std::vector<FreedChannel> freed;
    // Every type the airports chosen have: kServices' order, then the others by name.
    std::vector<ServiceCount> services;
    std::vector<std::string> unknownAirports;  // idents chosen that the list does not hold
    // The airports chosen (their codes, "SFO") that the image already holds
    // channels of, and how many.
    std::vector<std::pair<std::string, int>> airportsThere;
    int skipsUnlisted = 0;            // rows skipped past the first 1000, counted and not listed
    int needed = 0;                   // unused channels the rows going in need
    int unused = 0;                   // unused channels there are, those the plan frees counted
    std::vector<std::string> errors;  // not empty: nothing may be imported
    // Rows skipped, values read otherwise, in line order (past the rows
    // skipped that are listed, one warning counts the rest).
    std::vector<std::string> warnings;
    bool ok() const { return errors.empty(); }
};

AirportPlan planAirportImport(const RadioState& radio, const AirportList& list,
                              const AirportChoice& choice);

// What applyAirportPlan changed, channels from 1.
struct AirportImportResult {
    std::vector<int> written;    // new channels and those updated in place, in the plan's order
    std::vector<int> inPlace;    // of those, the airport's own channels updated where they stand
    std::vector<int> unchanged;  // the airport's channels a row found as they were
    std::vector<int> freed;      // channels made unused
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Nothing changes when the plan has errors (they come back).
AirportImportResult applyAirportPlan(RadioState& radio, const AirportPlan& plan);

}  // namespace radio
