// The CSV reader: the records it gives for each form a file may take, the
// texts it refuses and why, the raw read of a file, and how a message quotes
// a value from one.
#include "csv/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/Files.h"
#include "text/Text.h"

namespace {

using Fields = std::vector<std::string>;

// One row of the table. A row expects either records or a refusal: when refusal is set, the loop
// looks at neither the separator nor the listed records. The defaults let plain rows stop after
// the records, and a row with another separator writes {} to step over the refusal.
struct ReadCase {
    const char* what;
    // A std::string rather than a C string, so a text can hold NUL bytes; such rows give the
    // length or build the text with utf16.
    std::string text;
    std::vector<std::pair<int, Fields>> records;  // line, fields
    std::string refusal = {};
    char separator = ',';
};

// Writes the byte-order mark and then two bytes for each code unit, so "a" in little endian
// becomes FF FE 61 00. Units are not checked or paired, and a character beyond U+FFFF goes out as
// its two surrogates.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        // The braces build a string of exactly these two characters, a zero byte included. With
        // parentheses the first would be taken as a repeat count.
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

// clang-format off
const std::vector<ReadCase> kReadCases = {
    {"blanks kept as written", "a,b\n   -ABC ,  x\n", {{1, {"a", "b"}}, {2, {"   -ABC ", "  x"}}}},
    {"blanks outside the quotes go", "a,b\n  \"A,B\"  , c\n\"\"\"q\"\"\"\t,\" d \"\n",
     {{1, {"a", "b"}}, {2, {"A,B", " c"}}, {3, {"\"q\"", " d "}}}},
    {"a quote inside an unquoted field is a character", "a,b\n12\" x,y\n", {{1, {"a", "b"}}, {2, {"12\" x", "y"}}}},
    {"blank and empty lines skipped, lines counted", "a\r\n   \r\n,\r\n\r\n1\r\n", {{1, {"a"}}, {5, {"1"}}}},
    {"a semicolon list", "a;b\n1,5;x\n", {{1, {"a", "b"}}, {2, {"1,5", "x"}}}, {}, ';'},
    {"tabs on the header line", "a\tb,c\n1,5\t x \n", {{1, {"a", "b,c"}}, {2, {"1,5", " x "}}}, {}, '\t'},
    {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" "a\n1\n", {{1, {"a"}}, {2, {"1"}}}},
    {"a DOS end-of-file byte at the end", "a\n1\n\x1A", {{1, {"a"}}, {2, {"1"}}}},
    {"UTF-16, little endian", utf16(u"a\tb\r\nZ\u00FCrich\t\U0001F4FB\r\n", false),
     {{1, {"a", "b"}}, {2, {"Z\xC3\xBCrich", "\xF0\x9F\x93\xBB"}}}, {}, '\t'},
    {"UTF-16, big endian", utf16(u"a,b\n1,\u20AC\n", true), {{1, {"a", "b"}}, {2, {"1", "\xE2\x82\xAC"}}}},
    // Refused as a whole.
    {"a quote never closed", "a,b,notes\n1,2,\"opens\n3,4,\n5,6,\n", {},
     "line 2: the quote that opens a field here is never closed"},
    {"a quote never closed on the last line", "a,b\n1,\"2", {}, "line 2: the quote that opens a field here is never closed"},
    {"a quote never closed on the header line", "a,\"b\n1,2\n", {}, "line 1: the quote that opens a field here is never closed"},
    {"a line end in quotes", "a,b\n1,\"x\r\ny\"\n2,z\n", {},
     "line 2: a quoted field holds a line end (no value of a list takes one)"},
    {"text after a closing quote", "a,b\n1,\"x\"y,z\n", {},
     "line 2: text after the closing quote of a field (a quote inside a quoted field is written twice: \"\")"},
    {"binary data", std::string("a\n1\0\n", 5), {}, "the file holds binary data, not text"},
    {"a DOS end-of-file byte before the end", "a\n\x1A" "1\n", {}, "the file holds binary data, not text"},
    {"UTF-16 of an odd length", utf16(u"a\n", false) + "x", {},
     "the file is not valid UTF-16 text (it begins with a UTF-16 byte-order mark)"},
    {"UTF-16 with half a surrogate pair", utf16(u"a\n", false) + std::string("\x3D\xD8" "a\0", 4), {},
     "the file is not valid UTF-16 text (it begins with a UTF-16 byte-order mark)"},
    {"UTF-16 of a NUL", utf16(std::u16string(u"a\n") + u'\0', true), {}, "the file holds binary data, not text"},
};
// clang-format on

TEST(ReadCsv, EachFormAndEachRefusal) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        const rvx::CsvText csv = rvx::readCsv(c.text);
        EXPECT_EQ(csv.refusal, c.refusal);
        if (!c.refusal.empty()) {
            EXPECT_TRUE(csv.records.empty());
            continue;
        }
        EXPECT_EQ(csv.separator, c.separator);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(csv.records.size(), c.records.size());
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(csv.records[i].line, c.records[i].first) << i;
            EXPECT_EQ(csv.records[i].fields, c.records[i].second) << i;
        }
    }
}

TEST(ReadCsv, LimitsOfTheTextAsRead) {
    const std::string text = "a\n1\n2\n";
    // 2 + 2048 = 2050 bytes against a limit of 1024, while the two lines stay within the limit of
    // 10, so only the size can be the reason.
    EXPECT_EQ(rvx::readCsv("a\n" + std::string(2048, '1'), {1024, 10}).refusal,
              "the file is larger than 1 KiB");
    // The other way round: 6 bytes are within 100, but three lines are more than 2.
    EXPECT_EQ(rvx::readCsv(text, {100, 2}).refusal, "the file has more than 2 lines");
    const rvx::CsvText csv = rvx::readCsv(text);
    EXPECT_EQ(csv.bytes, 6u);
    // The line end after "2" closes the third line and does not begin a fourth.
    EXPECT_EQ(csv.lines, 3u);
    // csvBeyond judges a text already read by the counts kept in it, with the same wording as
    // readCsv. The limit itself is still allowed: 3 lines pass a limit of 3.
    EXPECT_EQ(rvx::csvBeyond(csv, {100, 2}), "the file has more than 2 lines");
    EXPECT_EQ(rvx::csvBeyond(csv, {100, 3}), "");
}

// A first line with more than one kind of separator is split on the one
// that makes it a header the reader knows; on the usual choice when none does.
TEST(ReadCsv, AHeaderIsSplitWhereTheReaderKnowsIt) {
    // The size is tested first, because a split on the wrong separator can leave a single field
    // and f[1] would not exist.
    const rvx::CsvHeaderTest known = [](const Fields& f) {
        return f.size() >= 2 && f[0] == "channel" && f[1] == "frequency";
    };
    const struct {
        const char* what;
        std::string text;
        char separator;
        // Whether the header, once split, should satisfy the test above; false only for the row
        // where no separator can make it do so.
        bool known = true;
    } cases[] = {
        {"commas, a tab at the end of the header", "channel,frequency,comment\t\n1,2,x\n", ','},
        {"commas, a tab in a column's name", "channel,frequency,com\tment\n1,2,x\n", ','},
        {"tabs, a comma in a column's name", "channel\tfrequency\tcom,ment\n1\t2\tx\n", '\t'},
        {"semicolons, commas and a tab", "channel;frequency;a,b\tc\n1;2;x\n", ';'},
        {"none known: the tab as ever", "chan,freq\tx\n1,2\t3\n", '\t', false},
    };
    for (const auto& c : cases) {
        // For "channel,frequency,com\tment" a split on the tab gives "channel,frequency,com" and
        // "ment", which the test rejects; the comma gives "channel" and "frequency" first, so the
        // comma is chosen.
        const rvx::CsvText csv = rvx::readCsv(c.text, {}, known);
        EXPECT_EQ(csv.separator, c.separator) << c.what;
        ASSERT_EQ(csv.records.size(), 2u) << c.what;
        EXPECT_EQ(known(csv.records[0].fields), c.known) << c.what;
    }
}

// A taker that wants no more gets no more, also of the records that a lone
// CR ends on the same line.
TEST(ReadCsv, ATakerThatWantsNoMoreGetsNoMore) {
    // The same first two records with LF, with lone CRs and with a mix. In the last text "1,2",
    // "3,4" and "5" are parted only by CRs, so stopping has to work between them too.
    for (const std::string text : {"a,b\n1,2\n3,4\n", "a,b\r1,2\r3,4\n", "a,b\n1,2\r3,4\r5\n"}) {
        std::vector<Fields> taken;
        const rvx::CsvRecordTaker take = [&taken](rvx::CsvRecord& r) {
            taken.push_back(r.fields);
            // True asks for another record: after the first the size is 1, after the second it is
            // 2 and the answer is false.
            return taken.size() < 2;
        };
        const rvx::CsvText csv = rvx::readCsv(text, {}, {}, take);
        EXPECT_EQ(taken, (std::vector<Fields>{{"a", "b"}, {"1", "2"}})) << text;
        // With a taker the records go to it alone and are not gathered in the result as well.
        EXPECT_TRUE(csv.records.empty()) << text;
    }
}

// A field written and read back is the same field.
TEST(ReadCsv, WhatCsvLineWritesReadsBack) {
    // Each field tests something else the writer must preserve: leading blanks, the separator,
    // quotes, an empty value, and blanks at both ends.
    const Fields fields = {"plain", "   -ABC", "a,b", "say \"x\"", "", " both "};
    const rvx::CsvText csv =
        rvx::readCsv(rvx::csvLine({"h1", "h2", "h3", "h4", "h5", "h6"}) + rvx::csvLine(fields));
    ASSERT_EQ(csv.refusal, "");
    ASSERT_EQ(csv.records.size(), 2u);
    // Record 0 is the header line, written with six names to match the six fields.
    EXPECT_EQ(csv.records[1].fields, fields);
}

// The file as it is: CR LF kept, a 1Ah byte no end, a limit that stops it.
TEST(ReadTextFile, ByteForByte) {
    // A file system in which every name opens the same bytes and opening for writing fails with 1.
    struct OneFile : rvx::FileSystem {
        std::string bytes;
        int openRead(const std::string&, std::unique_ptr<rvx::InputFile>& file) override {
            file = rvx::memoryInputFile(bytes);
            return 0;
        }
        int openWrite(const std::string&, std::unique_ptr<rvx::OutputFile>&) override { return 1; }
        bool exists(const std::string&) override { return true; }
        bool isDirectory(const std::string&) override { return false; }
    } files;
    // 6 + 9000 = 9006 bytes: within the first limit of 10000 and past the second of 8999.
    files.bytes = "a\r\n\x1A\xFF\xFE" + std::string(9000, 'x');
    std::string text;
    // Starts as true so that the first read has to clear it.
    bool tooBig = true;
    ASSERT_EQ(rvx::readTextFile(files, "f", 10000, text, tooBig), 0);
    EXPECT_FALSE(tooBig);
    EXPECT_EQ(text, files.bytes);
    // Too large a file is not an error number: the call still returns 0, sets tooBig and empties
    // the text left from the first read.
    ASSERT_EQ(rvx::readTextFile(files, "f", 8999, text, tooBig), 0);
    EXPECT_TRUE(tooBig);
    EXPECT_EQ(text, "");
}

TEST(ShownValue, ShortOneLinePlainText) {
    const struct {
        std::string value, shown;
    } cases[] = {
        {"TWR-ONE", "TWR-ONE"},
        {std::string(900 * 1024, 'A'), std::string(40, 'A') + "..."},
        {std::string(40, 'B'), std::string(40, 'B')},
        {"x\r\ny\tz\x1B[2J\x7F", "x\\r\\ny\\tz\\e[2J\\x7F"},
        {"a\xC2\x9B"
         "1m",
         "a\\xC2\\x9B1m"},  // a control character of the second set
        {"Z\xC3\xBCrich " + std::string(40, 'x'), "Z\xC3\xBCrich " + std::string(33, 'x') + "..."},
        {"\xE0\n", "\\xE0\\n"},  // a broken character hides no line end
        // Bytes that are not UTF-8, each written out: stray, overlong,
        // a surrogate, past U+10FFFF.
        {"a\x9B"
         "b\xFF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80",
         "a\\x9Bb\\xFF\\xC0\\xAF\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(rvx::shownValue(c.value), c.shown) << c.shown;
}

// Every control character of either set, wherever a message quotes it, is
// written out, and nothing is cut from a whole text.
TEST(ShownText, EveryControlCharacterOfEitherSetIsWrittenOut) {
    // Room for the four characters of an escape such as \x1F and the closing NUL.
    char hex[8];
    for (int c = 0; c < 0x20; ++c) {
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        // Four characters have short names; the rest, NUL included, take the hexadecimal form.
        const std::string expected = c == '\r'   ? "\\r"
                                     : c == '\n' ? "\\n"
                                     : c == '\t' ? "\\t"
                                     : c == 0x1B ? "\\e"
                                                 : hex;
        // Appending a char keeps the NUL of c == 0 inside the string, where a C string would end.
        EXPECT_EQ(rvx::shownText(std::string("a") + static_cast<char>(c) + "b"),
                  "a" + expected + "b")
            << c;
    }
    EXPECT_EQ(rvx::shownText("a\x7F"
                             "b"),
              "a\\x7Fb");
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8. Both bytes are written out, so U+0085 becomes
    // \xC2\x85.
    for (int c = 0x80; c < 0xA0; ++c) {
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        EXPECT_EQ(rvx::shownText(std::string("a\xC2") + static_cast<char>(c) + "b"),
                  std::string("a\\xC2") + hex + "b")
            << c;
    }
    // C2 A0 is U+00A0, the first character past that range, and stays as it is.
    EXPECT_EQ(rvx::shownText("\xC2\xA0\xE2\x82\xAC"), "\xC2\xA0\xE2\x82\xAC");  // no controls
    EXPECT_EQ(rvx::shownText(std::string(900, 'x')), std::string(900, 'x'));
    // shownLines keeps the line feeds that part the lines but writes out the other controls, even
    // the CR just before a line feed.
    EXPECT_EQ(rvx::shownLines("one\x1B]0;t\x07\ntwo\r\n"), "one\\e]0;t\\x07\ntwo\\r\n");
}

}  // namespace
