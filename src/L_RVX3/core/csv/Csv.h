// CSV text in and out: RFC 4180 records as spreadsheets write them.
//
// Reading goes through libcsv. readCsv() takes the whole text of a file and
// gives its records with the line each one is on. The text is UTF-8 (a
// byte-order mark is dropped) or UTF-16 with a byte-order mark, little or big
// endian (Excel's "Unicode text"), which is read as UTF-8. CR LF and LF both
// end a line; a field in quotes may hold separators and doubled quotes, but
// no line end (no value of a list holds one). Every blank of a field is kept
// as written: what a blank means is the reader's business. Blanks between a
// separator and an opening quote, and between a closing quote and the next
// separator, stand outside the field and go. Lines whose fields are all
// empty or blank are skipped. The separator is a tab when the first line
// holds one, else a comma or a semicolon, whichever the first line holds
// more of outside quotes; but where the reader knows its headers, of the
// separators the first line holds the one that makes it a known header.
//
// Refused as a whole, with a reason in words: text that is too large, has
// too many lines, holds binary data (NUL or other control bytes) or is not
// valid UTF-16; a quote that is never closed ("line 4: the quote that opens a
// field here is never closed"); a quoted field holding a line end; text
// after the closing quote of a field.
//
// Writing: csvField() quotes a field only when it must (a separator, a quote,
// a line end or blanks at its ends), csvLine() joins fields and ends the
// line with CR LF.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rvx {

struct CsvLimits {
    std::size_t maxBytes = 1024 * 1024;
    std::size_t maxLines = 10000;
};

struct CsvRecord {
    int line = 0;  // the line of the text the record is on, from 1
    std::vector<std::string> fields;
};

struct CsvText {
    std::string refusal;  // empty: the records were read
    char separator = ',';
    std::vector<CsvRecord> records;
    std::size_t bytes = 0, lines = 0;  // of the text read, as UTF-8
};

// Whether a first line, split into its fields, is a header the reader knows.
using CsvHeaderTest = std::function<bool(const std::vector<std::string>& fields)>;

// Takes each record as it is read, where the records of a large list are
// not to be kept whole; false when no more are wanted.
using CsvRecordTaker = std::function<bool(CsvRecord& record)>;

// The records of text. Given take, each record goes to it as it is read
// (until it wants no more) and none is kept in the CsvText; a refusal (which
// may come after some records went) then means that those are to be
// dropped too.
CsvText readCsv(std::string_view raw, const CsvLimits& limits = {},
                const CsvHeaderTest& knownHeader = {}, const CsvRecordTaker& take = {});
// Why a text that readCsv read would be refused under tighter limits (too
// large, too many lines); empty when it would not.
std::string csvBeyond(const CsvText& csv, const CsvLimits& limits);
// "the file is larger than 1 MiB" (or KiB, where the limit is not whole MiB).
std::string csvTooLarge(std::size_t maxBytes);

std::string csvField(std::string_view field, char separator = ',');
std::string csvLine(const std::vector<std::string>& fields, char separator = ',');

}  // namespace rvx
