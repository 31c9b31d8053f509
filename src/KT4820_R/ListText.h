// The small text rules every list import shares (the channel list and the
// published frequency lists): how a value of a file is trimmed, read and
// quoted in a message, and what makes two channels the same to an import.
#pragma once

#include <string>
#include <string_view>

#include "RadioState.h"
#include "csv/Csv.h"

namespace radio::list {

// In small letters (ASCII), as header names compare.
std::string lower(std::string_view s);
// Without the blanks and tabs at its ends.
std::string trimmed(std::string_view s);
// A value of the file as a message quotes it: short, one line, plain text;
// "(empty)" for nothing.
std::string shown(std::string_view value);
// "line 7, frequency 121.51: ": the head of a message about one value.
std::string at(int line, std::string_view column, std::string_view value);

// A frequency in MHz as a spreadsheet may write it: decimals past the third
// that are zeros go ("121.5000" is "121.500", "121,5000" "121,500"), so that
// the store judges the value itself (it reads a decimal comma as a point).
std::string frequencyText(std::string value);

// The cell of MEMORY channel row + 1 as the table shows it.
std::string shownCell(const RadioState& radio, int fieldCode, int row);
// What makes two channels the same to an import that fills unused ones: the
// FREQUENCY and COMMENT cells as the table shows them.
std::string channelKey(const RadioState& radio, int row);

// Empty when the record has the header's number of fields (empty ones at
// its end aside); otherwise the error: "line 4: 3 fields, the header line
// has 6".
std::string fieldCountError(const rvx::CsvRecord& record, std::size_t width);

}  // namespace radio::list
