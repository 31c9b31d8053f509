#include "csv/Csv.h"

#include <csv.h>

#include <memory>

namespace rvx {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE", kUtf16BigMark = "\xFE\xFF";
constexpr char kDosEnd = '\x1A';
constexpr const char* kNeverClosed = ": the quote that opens a field here is never closed";
constexpr const char* kLineEndInQuotes =
    ": a quoted field holds a line end (no value of a list takes one)";

bool isBinaryByte(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\r' && c != '\n';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

void appendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// UTF-16 without its byte-order mark as UTF-8; false for an odd number of
// bytes or a surrogate without its other half.
bool utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
    if (bytes.size() % 2 != 0) return false;
    out.clear();
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        unsigned long c = static_cast<unsigned long>(unit(i));
        if (c >= 0xDC00 && c <= 0xDFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return false;
            const auto low = static_cast<unsigned long>(unit(i + 2));
            if (low < 0xDC00 || low > 0xDFFF) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, c);
    }
    return true;
}

// The text as UTF-8 without its byte-order mark or a DOS end-of-file byte
// after it all, as out: the text itself (no copy of a large file), or UTF-16
// made UTF-8 in decoded. The reason it cannot be read otherwise.
std::string utf8Text(std::string_view text, std::string& decoded, std::string_view& out) {
    const bool little = text.substr(0, 2) == kUtf16LittleMark;
    if (little || text.substr(0, 2) == kUtf16BigMark) {
        if (!utf16ToUtf8(text.substr(2), !little, decoded))
            return "the file is not valid UTF-16 text (it begins with a UTF-16 byte-order mark)";
        out = decoded;
    } else {
        if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
        out = text;
    }
    if (!out.empty() && out.back() == kDosEnd) out.remove_suffix(1);
    return {};
}

std::size_t lineCount(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || i + 1 == text.size()) ++lines;
    return lines;
}

// The separators the first line (the first that holds one) has outside
// quotes, as many of each as there are.
struct SeparatorCounts {
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    std::size_t lineEnd = 0;  // where that line ends
};

SeparatorCounts countSeparators(std::string_view text) {
    SeparatorCounts n;
    bool quoted = false;
    for (n.lineEnd = 0; n.lineEnd < text.size(); ++n.lineEnd) {
        const char c = text[n.lineEnd];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && isLineEnd(c) && n.commas + n.semicolons + n.tabs > 0)
            break;
        else if (!quoted && c == ',')
            ++n.commas;
        else if (!quoted && c == ';')
            ++n.semicolons;
        else if (!quoted && c == '\t')
            ++n.tabs;
    }
    return n;
}

// The separator of the first line: a tab when it holds one outside quotes,
// else the comma or semicolon it holds more of (a comma when neither).
char detectSeparator(const SeparatorCounts& n) {
    if (n.tabs > 0) return '\t';
    return n.semicolons > n.commas ? ';' : ',';
}

// No character is a blank to libcsv: fields keep theirs as written.
int noBlanks(unsigned char) {
    return 0;
}

// What the libcsv callbacks build up: one record at a time, kept in out or
// handed to take as it ends. No record spans a line (a quoted field holds no
// line end), so the line of a record is the line of the bytes that end its
// first field.
struct Collector {
    CsvText& out;
    CsvRecord record;
    const CsvRecordTaker* take = nullptr;  // each record to it, none kept
    bool done = false;                     // take wants no more
    int line = 1;                          // of the bytes being parsed
};

void fieldEnded(void* s, std::size_t length, void* data) {
    auto& c = *static_cast<Collector*>(data);
    if (c.record.fields.empty()) c.record.line = c.line;
    c.record.fields.emplace_back(static_cast<const char*>(s), length);
}

void recordEnded(int, void* data) {
    auto& c = *static_cast<Collector*>(data);
    bool empty = true;
    for (const std::string& f : c.record.fields)
        empty = empty && f.find_first_not_of(" \t") == std::string::npos;
    // Once take wants no more, the records the parser still ends in the
    // same run of bytes (a CR alone ends one) are dropped.
    if (!empty && c.take && !c.done)
        c.done = !(*c.take)(c.record);
    else if (!empty && !c.take)
        c.out.records.push_back(std::move(c.record));
    c.record = CsvRecord{};
}

// What a parser that csv_init set up holds, given back.
struct ParserFree {
    void operator()(csv_parser* p) const { csv_free(p); }
};

// Where the text stands between quotes, as the parser reads it, so that a
// quote is checked before its bytes reach the parser: one that opens a
// field and is never closed, a line end inside one, text after one that
// closed a field. Blanks that stand outside the quotes of a field are not
// passed on.
class QuoteCheck {
  public:
    QuoteCheck(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // Whether the byte at i goes to the parser; a problem ends the reading.
    bool passes(std::size_t i) {
        if (i < skipTo_) return false;
        const char c = text_[i];
        switch (state_) {
            case kFieldStart:
                if (c == '"') {
                    state_ = kQuoted;
                    openedOn_ = line_;
                } else if (isBlank(c) && c != separator_ && blanksBefore(i, kQuote)) {
                    return false;
                } else if (c != separator_ && !isLineEnd(c)) {
                    state_ = kUnquoted;
                }
                break;
            case kUnquoted:
                if (c == separator_ || isLineEnd(c)) state_ = kFieldStart;
                break;
            case kQuoted:
                if (c == '"') state_ = kClosing;
                if (isLineEnd(c))
                    problem_ = "line " + std::to_string(openedOn_) +
                               (closedAfter(i) ? kLineEndInQuotes : kNeverClosed);
                break;
            case kClosing:
                if (c == '"') {
                    state_ = kQuoted;
                } else if (c == separator_ || isLineEnd(c)) {
                    state_ = kFieldStart;
                } else if (isBlank(c) && blanksBefore(i, kFieldEnd)) {
                    return false;
                } else if (problem_.empty()) {
                    problem_ = "line " + std::to_string(line_) +
                               ": text after the closing quote of a field (a quote inside a "
                               "quoted field is written twice: \"\")";
                }
                break;
        }
        if (c == '\n') ++line_;
        return true;
    }

    int line() const { return line_; }
    bool failed() const { return !problem_.empty(); }
    // The problem found; at the end of the text, also a quote left open.
    std::string problem(bool atEnd) const {
        if (problem_.empty() && atEnd && state_ == kQuoted)
            return "line " + std::to_string(openedOn_) + kNeverClosed;
        return problem_;
    }

  private:
    // Whether a quote after i closes the quoted field i is in.
    bool closedAfter(std::size_t i) const {
        for (std::size_t j = i + 1; j < text_.size(); ++j) {
            if (text_[j] != '"') continue;
            if (j + 1 < text_.size() && text_[j + 1] == '"')
                ++j;
            else
                return true;
        }
        return false;
    }

    enum Until { kQuote, kFieldEnd };
    // Whether the blanks from i on are followed by a quote, or by the
    // separator, a line end or the end of the text; if so they are skipped.
    bool blanksBefore(std::size_t i, Until until) {
        std::size_t end = i;
        while (end < text_.size() && isBlank(text_[end]) && text_[end] != separator_) ++end;
        const bool fieldEnd =
            end == text_.size() || text_[end] == separator_ || isLineEnd(text_[end]);
        const bool skip = until == kQuote ? end < text_.size() && text_[end] == '"' : fieldEnd;
        if (skip) skipTo_ = end;
        return skip;
    }

    enum State { kFieldStart, kUnquoted, kQuoted, kClosing };
    std::string_view text_;
    char separator_;
    State state_ = kFieldStart;
    int line_ = 1, openedOn_ = 0;
    std::size_t skipTo_ = 0;
    std::string problem_;
};

// The refusal for a text of this size and line count, or none.
std::string beyondLimits(std::size_t bytes, std::size_t lines, const CsvLimits& limits) {
    if (bytes > limits.maxBytes) return csvTooLarge(limits.maxBytes);
    if (lines > limits.maxLines)
        return "the file has more than " + std::to_string(limits.maxLines) + " lines";
    return {};
}

}  // namespace

std::string csvTooLarge(std::size_t maxBytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    return "the file is larger than " + (maxBytes % kMiB == 0
                                             ? std::to_string(maxBytes / kMiB) + " MiB"
                                             : std::to_string(maxBytes / 1024) + " KiB");
}

std::string csvBeyond(const CsvText& csv, const CsvLimits& limits) {
    return beyondLimits(csv.bytes, csv.lines, limits);
}

namespace {

// The records of text split on separator, into out or, when given, to take
// (or its refusal). The bytes go to the parser in runs, each ending at a line
// end (where take may say it wants no more) or before bytes the quote check
// leaves out.
void parseRecords(std::string_view text, char separator, CsvText& out,
                  const CsvRecordTaker* take = nullptr) {
    // The parser's own memory is freed only once csv_init has set it up.
    csv_parser state{};
    if (csv_init(&state, 0) != 0) {
        out.refusal = "out of memory";
        return;
    }
    const std::unique_ptr<csv_parser, ParserFree> parser(&state);
    csv_set_delim(parser.get(), static_cast<unsigned char>(separator));
    csv_set_space_func(parser.get(), noBlanks);
    Collector collector{out, {}, take};
    QuoteCheck quotes(text, separator);
    auto refuse = [&out](std::string why) {
        out.records.clear();
        out.refusal = std::move(why);
    };
    std::size_t runStart = 0;
    auto parseRun = [&](std::size_t end) {
        const bool parsed =
            end == runStart || csv_parse(parser.get(), &text[runStart], end - runStart, fieldEnded,
                                         recordEnded, &collector) == end - runStart;
        runStart = end;
        return parsed;
    };
    const std::string unreadable = "the CSV text cannot be read: ";
    for (std::size_t i = 0; i < text.size() && !collector.done; ++i) {
        collector.line = quotes.line();
        if (!quotes.passes(i)) {
            if (!parseRun(i)) return refuse(unreadable + csv_strerror(csv_error(parser.get())));
            runStart = i + 1;
            continue;
        }
        if (quotes.failed()) return refuse(quotes.problem(false));
        if (text[i] == '\n' && !parseRun(i + 1))
            return refuse(unreadable + csv_strerror(csv_error(parser.get())));
    }
    if (collector.done) return;
    if (!parseRun(text.size())) return refuse(unreadable + csv_strerror(csv_error(parser.get())));
    if (std::string problem = quotes.problem(true); !problem.empty())
        return refuse(std::move(problem));
    csv_fini(parser.get(), fieldEnded, recordEnded, &collector);
}

// The separator that makes the first line a header the reader knows, of
// those the line holds; the one detectSeparator chose when none does.
char knownHeaderSeparator(std::string_view text, const SeparatorCounts& n,
                          const CsvHeaderTest& known) {
    const char detected = detectSeparator(n);
    const std::pair<char, std::size_t> held[] = {
        {detected, 1}, {'\t', n.tabs}, {',', n.commas}, {';', n.semicolons}};
    for (const auto& [separator, count] : held) {
        if (count == 0) continue;
        CsvText header;
        parseRecords(text.substr(0, n.lineEnd), separator, header);
        if (!header.records.empty() && known(header.records.front().fields)) return separator;
    }
    return detected;
}

}  // namespace

CsvText readCsv(std::string_view raw, const CsvLimits& limits, const CsvHeaderTest& knownHeader,
                const CsvRecordTaker& take) {
    CsvText out;
    std::string decoded;
    std::string_view text;
    out.refusal = utf8Text(raw, decoded, text);
    if (!out.refusal.empty()) return out;
    out.bytes = text.size();
    out.lines = lineCount(text);
    out.refusal = beyondLimits(out.bytes, out.lines, limits);
    if (!out.refusal.empty()) return out;
    for (char c : text)
        if (isBinaryByte(static_cast<unsigned char>(c))) {
            out.refusal = "the file holds binary data, not text";
            return out;
        }
    const SeparatorCounts counts = countSeparators(text);
    out.separator =
        knownHeader ? knownHeaderSeparator(text, counts, knownHeader) : detectSeparator(counts);
    parseRecords(text, out.separator, out, take ? &take : nullptr);
    return out;
}

std::string csvField(std::string_view field, char separator) {
    const bool needsQuotes =
        field.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos ||
        (!field.empty() && (isBlank(field.front()) || isBlank(field.back())));
    if (!needsQuotes) return std::string(field);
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

}  // namespace rvx
