/*
 * Reads CSV text through libcsv and writes fields and lines back out. readCsv() first lets
 * csvRefusal() test the whole text, then picks the separator and feeds the parser, whose callbacks
 * gather fields in a Collector and move finished records to the result. Writing goes from
 * csvLine() through csvField(). readTextFile() loads a file within a size limit, its line ends
 * turned into LF.
 */
#include "csv/Csv.h"

#include <csv.h>

#include <memory>

namespace rvx {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBinaryByte(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\r' && c != '\n';
}

// The separator the first line holds more of outside quotes (a comma when
// neither).
char detectSeparator(std::string_view text) {
    std::size_t commas = 0, semicolons = 0;
    // A doubled quote flips this twice and so changes nothing. A line end stops the scan only once
    // a separator was counted, so leading lines without one are passed over.
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r') && commas + semicolons > 0)
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

// What the libcsv callbacks build up.
struct Collector {
    CsvText& out;
    CsvRecord record;
    int line = 1;
    bool recordStarted = false;
};

void fieldEnded(void* s, std::size_t length, void* data) {
    auto& c = *static_cast<Collector*>(data);
    // The field is copied because libcsv reuses its buffer for the next one.
    c.record.fields.emplace_back(static_cast<const char*>(s), length);
}

void recordEnded(int, void* data) {
    auto& c = *static_cast<Collector*>(data);
    bool empty = true;
    for (const std::string& f : c.record.fields) empty = empty && f.empty();
    // A line such as ",," gives only empty fields and is dropped; later records keep their true
    // line numbers, since lines are counted in readCsv().
    if (!empty) c.out.records.push_back(std::move(c.record));
    c.record = CsvRecord{};
    c.recordStarted = false;
}

// csv_free() releases only the parser's inner buffer, so the struct itself needs the delete.
struct ParserFree {
    void operator()(csv_parser* p) const {
        csv_free(p);
        delete p;
    }
};

}  // namespace

std::string csvTooLarge(std::size_t maxBytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    // 1572864 bytes is not a whole number of MiB and shows as 1536 KiB; a remainder below 1 KiB is
    // cut off.
    return "the file is larger than " + (maxBytes % kMiB == 0
                                             ? std::to_string(maxBytes / kMiB) + " MiB"
                                             : std::to_string(maxBytes / 1024) + " KiB");
}

std::string csvRefusal(std::string_view text, const CsvLimits& limits) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    if (text.size() > limits.maxBytes) return csvTooLarge(limits.maxBytes);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isBinaryByte(c)) return "the file holds binary data, not text";
        // The last byte closes a line even without LF: "a\nb" counts 2, "a\n" counts 1, and empty
        // text 0.
        if (c == '\n' || i + 1 == text.size()) ++lines;
    }
    if (lines > limits.maxLines)
        return "the file has more than " + std::to_string(limits.maxLines) + " lines";
    return {};
}

CsvText readCsv(std::string_view text, const CsvLimits& limits) {
    CsvText out;
    out.refusal = csvRefusal(text, limits);
    if (!out.refusal.empty()) return out;
    // csvRefusal() skipped the mark only in its own copy of the view; left here, it would become
    // part of the first field.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    out.separator = detectSeparator(text);

    std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
    if (csv_init(parser.get(), 0) != 0) {
        parser.release();
        out.refusal = "out of memory";
        return out;
    }
    csv_set_delim(parser.get(), static_cast<unsigned char>(out.separator));
    Collector collector{out, {}, 1, false};
    // One byte at a time, so that each record knows the line it starts on.
    for (char ch : text) {
        // Blanks and line ends do not start a record, so its line number is that of its first
        // other byte, not of blank lines before it.
        if (!collector.recordStarted && ch != '\r' && ch != '\n' && ch != ' ' && ch != '\t') {
            collector.recordStarted = true;
            collector.record.line = collector.line;
        }
        if (csv_parse(parser.get(), &ch, 1, fieldEnded, recordEnded, &collector) != 1) {
            // Records already read are thrown away, so a refusal never comes with part of the
            // data.
            out.records.clear();
            out.refusal = std::string("the CSV text cannot be read: ") +
                          csv_strerror(csv_error(parser.get()));
            return out;
        }
        if (ch == '\n') ++collector.line;
    }
    // Delivers the last record when the text does not end with a line end.
    csv_fini(parser.get(), fieldEnded, recordEnded, &collector);
    return out;
}

std::string csvField(std::string_view field, char separator) {
    const bool needsQuotes =
        field.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos ||
        (!field.empty() && (field.front() == ' ' || field.back() == ' ' || field.front() == '\t' ||
                            field.back() == '\t'));
    if (!needsQuotes) return std::string(field);
    // Room for the worst case, every character a doubled quote plus the two around the field. For
    // a"b that is 8 bytes, of which csv_write() reports 6 used.
    std::string quoted(2 * field.size() + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), field.data(), field.size()));
    return quoted;
}

std::string csvLine(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line.push_back(separator);
        line += csvField(fields[i], separator);
    }
    return line + "\r\n";
}

int readTextFile(FileSystem& files, const std::string& path, std::size_t maxBytes,
                 std::string& text, bool& tooBig) {
    text.clear();
    tooBig = false;
    std::unique_ptr<InputFile> file;
    if (const int e = files.openRead(path, file); e != 0) return e;
    std::string line;
    for (;;) {
        const InputFile::Read r = file->readLine(line, maxBytes);
        if (r == InputFile::Read::End) return 0;
        if (r == InputFile::Read::Failed) return file->error();
        // The + 1 on the right allows for the LF after the last line: with maxBytes 10 and 6 bytes
        // held, a line of 4 still fits and one of 5 does not. The return value is then 0, so
        // callers must test tooBig as well.
        if (r == InputFile::Read::TooLong || text.size() + line.size() + 1 > maxBytes + 1) {
            tooBig = true;
            return 0;
        }
        text += line;
        text.push_back('\n');
    }
}

}  // namespace rvx
