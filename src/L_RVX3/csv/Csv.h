// CSV text in and out: RFC 4180 records as spreadsheets write them.
//
// Reading goes through libcsv. readCsv() takes the whole text of a file and
// gives its records with the line each one starts on: a UTF-8 byte-order
// mark is dropped, CR LF and LF both end a line, quoted fields may hold
// separators, doubled quotes and line ends, blanks around unquoted fields are
// trimmed, and lines whose fields are all empty are skipped. The separator is
// a comma or a semicolon, whichever the first line holds more of outside
// quotes. Text that is too large, has too many lines, or holds binary data
// (NUL or other control bytes) is refused as a whole, with a reason in words.
//
// Writing: csvField() quotes a field only when it must (a separator, a quote,
// a line end or blanks at its ends), csvLine() joins fields and ends the
// line with CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "os/Files.h"

namespace rvx {

struct CsvLimits {
    std::size_t maxBytes = 1024 * 1024;
    std::size_t maxLines = 10000;
};

struct CsvRecord {
    int line = 0;  // the line of the text the record starts on, from 1
    std::vector<std::string> fields;
};

struct CsvText {
    std::string refusal;  // empty: the records were read
    char separator = ',';
    std::vector<CsvRecord> records;
};

CsvText readCsv(std::string_view text, const CsvLimits& limits = {});
// Why readCsv would refuse the text as a whole (too large, too many lines,
// binary data); empty when it would not.
std::string csvRefusal(std::string_view text, const CsvLimits& limits);
// "the file is larger than 1 MiB" (or KiB, where the limit is not whole MiB).
std::string csvTooLarge(std::size_t maxBytes);

std::string csvField(std::string_view field, char separator = ',');
std::string csvLine(const std::vector<std::string>& fields, char separator = ',');

// The whole of a text file, its lines joined with LF; stops once it holds
// more than maxBytes (then tooBig is set). The error number of the file
// system, 0 when read.
int readTextFile(FileSystem& files, const std::string& path, std::size_t maxBytes,
                 std::string& text, bool& tooBig);

}  // namespace rvx
