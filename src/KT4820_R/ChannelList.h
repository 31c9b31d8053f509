// The channel list: the MEMORY table as CSV text and back.
//
// Export writes a header line, then the model's channels (1 to 50 on the
// VR-40), one a line, in the columns channel,frequency,display,comment,
// lockout,tx_inhibit and, for the VR-40, duplex_frequency. Each value is
// the text the table shows in that cell with its blanks trimmed ("121.500",
// "WX 7", "INHIBIT", "TWR-ONE", "L"); a cell that shows dashes, and a
// channel without comment, is empty.
//
// Import reads such a file (the reader of csv/Csv.h: comma, semicolon or
// tab, quotes, UTF-8 or UTF-16; header names in any case, the table's
// headings and a few spreadsheet names as aliases, columns in any order) and
// stores every value through the cell store, exactly as if it had been typed
// into its cell: a comment with the blanks it was given at its start, every
// other value without the blanks at its ends. A value stored other than it
// reads is a warning ("line 7, comment GUARD: stored as GUA RD"). With a
// channel column each line goes to that channel; without one the lines fill
// the unused (INHIBIT) channels from the lowest up, and a line whose
// frequency and comment are already a channel (in the image, or from an
// earlier line) is skipped with a warning. A column the file does not have
// leaves its cells as they are.
//
// The OurAirports layout (airport-frequencies.csv: airport_ident, type,
// frequency_mhz) is recognised by its header and imported as
// AirportImport.h says: the rows of the airports and services asked for
// (every row without them), each a channel with a comment of the comment
// table (Airports.h: "SFO-TWR"); rows the radio cannot hold are skipped with
// a warning; where the image holds an airport's channels already, the rows
// are added beside them or, with replace, update them in place.
//
// All or nothing: when the report holds an error the image is byte for byte
// as it was. Errors and warnings name their line and column: "line 7,
// frequency 121.51: not on the 25 kHz steps (121.500 or 121.525?)", and quote
// a value short and on one line (rvx::shownValue). A text over the limits
// below is refused as a whole. The band edges of the state must be current
// (validateImage) before an import.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "AirportImport.h"
#include "RadioState.h"
#include "csv/Csv.h"

namespace radio {

// A channel list is refused above these. A published frequency list (the
// OurAirports layout, of which only the airports asked for are kept) may be
// far longer: the whole airport-frequencies.csv is some 30,000 lines.
inline constexpr rvx::CsvLimits kChannelListLimits{1024 * 1024, 10000};
inline constexpr rvx::CsvLimits kFrequencyListLimits{32 * 1024 * 1024, 1000000};

std::string exportChannelList(RadioState& radio);

// For the OurAirports layout only.
struct ChannelListOptions {
    std::vector<std::string> airports;  // idents to keep; empty: every airport
    std::vector<std::string> services;  // types to keep ("TWR"); empty: every service
    bool replace = false;               // the airports' channels updated in place
};

struct ChannelListReport {
    std::vector<std::string> errors;  // not empty: nothing was changed
    std::vector<std::string> warnings;
    std::vector<int> channels;  // the channels written, from 1, in the file's order
    // The channels a line or a row found as it has them (the channels of a
    // channel list's lines, when those changed nothing at all).
    // Of an OurAirports list: of the channels written, those of an airport
    // updated in place; those made unused; and the airports asked for (their
    // codes, "SFO") whose channels the image held already.
    std::vector<int> unchanged;
    std::vector<int> inPlace, freed;
    std::vector<std::string> airportsThere;
    bool ok() const { return errors.empty(); }
};

// The report of a list refused as a whole, for the reason given.
inline ChannelListReport refusedList(std::string reason) {
    ChannelListReport report;
    report.errors.push_back(std::move(reason));
    return report;
}

ChannelListReport importChannelList(RadioState& radio, std::string_view text,
                                    const ChannelListOptions& options = {});

// The import of an OurAirports list read already (the kept airport data):
// the rows of the airports and services chosen, as importChannelList takes
// them from a file.
ChannelListReport importAirportRows(RadioState& radio, const AirportList& list,
                                    const AirportChoice& choice);

}  // namespace radio
