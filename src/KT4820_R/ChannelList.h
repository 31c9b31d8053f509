// The channel list: the MEMORY table as CSV text and back.
//
// Export writes a header line, then channels 1 to 50, one a line, in the
// columns channel,frequency,display,comment,lockout,tx_inhibit and, for the
// VR-40, duplex_frequency. Each value is the text the table shows in that
// cell with its blanks trimmed ("121.500", "WX 7", "INHIBIT", "TWR-ONE",
// "L"); a cell that shows dashes, and a channel without comment, is empty.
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
// frequency_mhz) is recognised by its header: each row, or each row of the
// airports asked for, becomes a channel in the next unused place with the
// comment "SFO-TWR" (the ident's last three characters, the type's first
// three). Rows the radio cannot hold are skipped with a warning; rows of the
// same airport and frequency become one channel, and rows already a channel
// are skipped as above.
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

#include "RadioState.h"
#include "csv/Csv.h"

namespace radio {

// A channel list is refused above these. A published frequency list (the
// OurAirports layout, of which only the airports asked for are kept) may be
// far longer: the whole airport-frequencies.csv is some 30,000 lines.
inline constexpr rvx::CsvLimits kChannelListLimits{1024 * 1024, 10000};
inline constexpr rvx::CsvLimits kFrequencyListLimits{32 * 1024 * 1024, 1000000};

std::string exportChannelList(RadioState& radio);

struct ChannelListOptions {
    std::vector<std::string> airports;  // OurAirports idents to keep; empty: every row
};

struct ChannelListReport {
    std::vector<std::string> errors;  // not empty: nothing was changed
    std::vector<std::string> warnings;
    std::vector<int> channels;  // the channels written, from 1, in the file's order
    bool ok() const { return errors.empty(); }
};

ChannelListReport importChannelList(RadioState& radio, std::string_view text,
                                    const ChannelListOptions& options = {});

}  // namespace radio
