// The channel list: export byte for byte, export then import over random
// images, every import error with the image left as it was, the tolerant
// reader's cases and the OurAirports layout.
#include "ChannelList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CellStore.h"
#include "Channel.h"
#include "DefaultRadio.h"
#include "clonefile/CloneFile.h"
#include "csv/Csv.h"
#include "os/Files.h"

namespace {

constexpr int kMemory = 61;
// Column codes of the memory table as storeCellText takes them. Its rows count from 0, so channel
// n is row n - 1, while Radio::set in the tests below takes the channel number itself.
constexpr int kFrequency = 90, kComment = 91, kDup = 92, kDisplay = 0, kLock = 1, kTx = 2;

// Naming airports is how these tests ask for the OurAirports layout; an import without options
// reads the text as a channel list.
radio::ChannelListOptions ofAirports(std::vector<std::string> idents) {
    radio::ChannelListOptions options;
    options.airports = std::move(idents);
    return options;
}

using Radio = test::DefaultRadio;

// Ends every line with CR LF, the last one too, as the export does.
std::string lines(const std::vector<std::string>& l) {
    std::string out;
    for (const std::string& s : l) out += s + "\r\n";
    return out;
}

// Each kind of channel, on both models.
TEST(ChannelListExport, ByteForByte) {
    // The models differ in the list by one column: the VR-40 adds the duplex frequency at the end
    // of each line.
    for (bool vr40 : {false, true}) {
        Radio r(vr40);
        r.set(1, kFrequency, "121.5");
        r.set(1, kComment, "TWR-ONE");
        r.set(1, kDisplay, "<");
        r.set(1, kLock, "L");
        // A WX channel has neither display choice nor comment, so these fields stay empty in its
        // line, while its lock-out is still written.
        r.set(2, kFrequency, "WX 7");
        r.set(2, kLock, "L");
        r.set(3, kFrequency, "121.9");
        r.set(3, kComment, "GND");
        r.set(3, kTx, "I");
        r.set(4, kFrequency, "118.025");
        r.set(4, kComment, "ABC DEF");
        if (vr40) r.set(4, kDup, "125.000");
        std::vector<std::string> expected = {
            "channel,frequency,display,comment,lockout,tx_inhibit",
            "1,121.500,<,TWR-ONE,L,",
            "2,WX 7,,,L,",
            "3,121.900,>,GND,,I",
            "4,118.025,>,ABC DEF,,",
        };
        // Channels 5 to 50 were never set and are unused. They are listed all the same, so a list
        // has a line for every channel.
        for (int ch = 5; ch <= 50; ++ch) expected.push_back(std::to_string(ch) + ",INHIBIT,,,,");
        if (vr40) {
            expected[0] += ",duplex_frequency";
            expected[1] += ",SIMPLEX";
            // The WX channel gets the comma but no value, since it has no duplex frequency. The
            // unused channels below do show SIMPLEX.
            expected[2] += ",";
            expected[3] += ",SIMPLEX";
            expected[4] += ",125.000";
            // The index in expected is the channel number, because the header line takes index 0.
            // Channels 1 to 4 were completed above, so the loop starts at 5.
            for (std::size_t i = 5; i < expected.size(); ++i) expected[i] += ",SIMPLEX";
        }
        EXPECT_EQ(radio::exportChannelList(r.radio), lines(expected)) << (vr40 ? "VR-40" : "VR-30");
    }
}

TEST(ChannelListExport, QuotesOnlyWhenNeeded) {
    // A comma, a quote or a leading blank calls for quotes, and a quote inside is doubled. The
    // blank matters because the import drops blanks outside quotes. An empty field stays bare.
    EXPECT_EQ(rvx::csvLine({"a", "b,c", "say \"hi\"", " x", ""}),
              "a,\"b,c\",\"say \"\"hi\"\"\",\" x\",\r\n");
}

// A random channel as the keyboard makes one: each cell given a value or left.
// Only what the table shows travels in the list, so a simplex channel keeps
// the duplex frequency it had (none is typed into it).
void randomChannel(Radio& r, int channel, std::mt19937& rng) {
    // The bounds of the distribution are both included, hence size() - 1; the list must not be
    // empty.
    auto pick = [&](std::vector<std::string> items) {
        return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(rng)];
    };
    // Three of the six items are empty, so about half of the channels get a frequency drawn from
    // the band below.
    std::string f = pick({"INHIBIT", "WX 3", "WX 10", "", "", ""});
    if (f.empty()) {
        // (136975 - 118000) / 25 is 759, and both bounds are included, so 760 frequencies are
        // possible, the two band edges among them.
        const int steps = std::uniform_int_distribution<int>(0, (136975 - 118000) / 25)(rng);
        char buf[16];
        // Works in whole kHz and divides last: one step gives 118025, printed as 118.025 with the
        // three decimals the table shows.
        std::snprintf(buf, sizeof buf, "%.3f", (118000 + 25 * steps) / 1000.0);
        f = buf;
    }
    // Channel 1 cannot be unused, so it gets the default frequency in place of INHIBIT.
    if (channel == 1 && f == "INHIBIT") f = "118.000";
    // The frequency goes first because it decides what the channel is: a WX channel takes no
    // comment. The results of the stores are not looked at, so a cell that is refused is no
    // failure here.
    radio::storeCellText(r.radio, kMemory, kFrequency, channel - 1, f);
    const std::string comment =
        pick({"[BLANK]", "TWR-ONE", "GND", "ATIS", "A1 B2", "APP-123", "X", "   -GEU", "   ABC",
              // Six blanks, as "_" types them: a comment, not none.
              "_______", "___-___"});
    radio::storeCellText(r.radio, kMemory, kComment, channel - 1, comment);
    // The display choice of a channel without comment is not shown (its cell
    // shows a dash), so the list cannot carry it: only channels with a
    // comment get one.
    if (comment != "[BLANK]")
        radio::storeCellText(r.radio, kMemory, kDisplay, channel - 1, pick({"<", ">"}));
    radio::storeCellText(r.radio, kMemory, kLock, channel - 1, pick({"L", " "}));
    radio::storeCellText(r.radio, kMemory, kTx, channel - 1, pick({"I", " "}));
    // The column is asked for first, so a model without it draws no number here. Adding or moving
    // a draw changes every channel that follows, even with the same seed.
    if (r.radio.model->hasColumn(kDup) && pick({"d", "s"}) == "d")
        radio::storeCellText(r.radio, kMemory, kDup, channel - 1,
                             pick({"118.000", "125.500", "136.975"}));
}

TEST(ChannelListRoundTrip, ExportThenImportGivesTheSameBytes) {
    // The fixed seed makes a failing round repeat. The distributions may give other values with
    // another standard library, though, so a round number means the same only on the same one.
    std::mt19937 rng(4820);
    const auto models = test::everyModel();
    for (int round = 0; round < 40; ++round) {
        // Each model in turn, the test models too.
        const radio::Model& model = *models[static_cast<std::size_t>(round) % models.size()];
        // The test models need not have 50 channels, so the count comes from the model.
        const int count = model.map.channelCount;
        Radio original(model);
        for (int ch = 1; ch <= count; ++ch) randomChannel(original, ch, rng);
        const std::string csv = radio::exportChannelList(original.radio);
        // Starts from the same default image as original. Bytes the list does not carry are
        // therefore equal from the start, and a difference comes from a value lost or changed on
        // the way.
        Radio fresh(model);
        const auto report = radio::importChannelList(fresh.radio, csv);
        ASSERT_TRUE(report.ok()) << report.errors.front();
        EXPECT_TRUE(report.warnings.empty());
        const auto& got = fresh.image.bytes();
        const auto& want = original.image.bytes();
        // Looks for the first difference by hand so that the message can name its address;
        // comparing the vectors would print them whole. at ends equal to the size when there is
        // none.
        std::size_t at = 0;
        while (at < got.size() && got[at] == want[at]) ++at;
        // The image begins at 0xE000, so the index plus that base is the address, shown in
        // hexadecimal together with the list that caused it.
        ASSERT_EQ(at, got.size()) << "round " << round << ": first difference at " << std::hex
                                  << 0xE000 + at << "\n"
                                  << csv;
        // Unused channels count as imported too, since the list has a line for each of them.
        EXPECT_EQ(report.channels.size(), static_cast<std::size_t>(count));
    }
}

// Every refused file: the errors in words, and the image byte for byte as it was.
struct ErrorCase {
    const char* name;
    // A std::string, because the binary case holds a zero byte: it is built with its length of 18,
    // where a plain C string would end at the zero.
    std::string text;
    // All messages in their order. The whole vector is compared, so an extra message fails as much
    // as a missing one.
    std::vector<std::string> errors;
};

// Must stay above the table of cases: both are set up at run time in the order they stand in the
// file, and the table's texts are built from this string.
std::string header = "channel,frequency,display,comment,lockout,tx_inhibit\n";

// A list without a channel column, so each of its 51 lines asks for an unused channel. The test
// has channels 1 and 3 in use, which leaves the 48 its message names.
std::string manyUnused() {
    std::string t = "frequency\n";
    // Six digits in kHz with a point after the third: 121500 becomes 121.500, and the last line,
    // with i at 50, is 122.750.
    for (int i = 0; i < 51; ++i) t += std::to_string(121500 + 25 * i).insert(3, ".") + "\n";
    return t;
}

// clang-format off
const std::vector<ErrorCase> kErrorCases = {
    {"off the steps", header + "5,121.500,,,,\n\n7,121.51,,,,\n",
     {"line 4, frequency 121.51: not on the 25 kHz steps (121.500 or 121.525?)"}},
    {"above the edge", "frequency\n121.5\n137.000\n",
     {"line 3, frequency 137.000: above the receive band edge 136.975"}},
    {"below the edge, bad comment, bad flag", header + "2,117.975,>,TWR/1,maybe,\n",
     {"line 2, frequency 117.975: below the receive band edge 118.000",
      "line 2, comment TWR/1: a comment takes only A to Z, 0 to 9, blank and -",
      "line 2, lockout maybe: not L or empty (yes or no, 1 or 0, x or empty)"}},
    {"channel out of range and twice", header + "51,121.5,,,,\n3,121.5,,,,\nx,121.5,,,,\n3,122.0,,,,\n",
     {"line 2, channel 51: not a channel number 1 to 50", "line 4, channel x: not a channel number 1 to 50",
      "line 5, channel 3: channel 3 is already on line 3"}},
    {"channel 1 unused", header + "1,,,,,\n", {"line 2, frequency (empty): channel 1 cannot be unused"}},
    {"a WX channel has no comment", header + "4,WX 3,,TWR,,\n",
     {"line 2, comment TWR: this cell does not apply to this row or model"}},
    {"comment too long", header + "4,121.5,,TOWER ONE,,\n",
     {"line 2, comment TOWER ONE: longer than the cell's 7 characters"}},
    {"too many channels", manyUnused(), {"51 channels needed, 48 unused"}},
    {"wrong number of fields", header + "4,121.5,,\n5,121.5,,,,,,\n6,121.5,,,,,x\n",
     {"line 2: 4 fields, the header line has 6", "line 4: 7 fields, the header line has 6"}},
    {"no known column", "name2,when\nx,y\n",
     {"line 1: neither a channel nor a frequency column (the header line names the columns: channel,frequency,display,comment,...)"}},
    {"a column twice", "frequency,FREQUENCY\n121.5,121.5\n", {"line 1: the column FREQUENCY is there twice"}},
    {"binary data", std::string("frequency\n121.5\0\1\n", 18), {"the file holds binary data, not text"}},
    {"too many lines", "frequency\n" + std::string(10000, '\n'), {"the file has more than 10000 lines"}},
    {"too large", "frequency\n" + std::string(1024 * 1024, ' '), {"the file is larger than 1 MiB"}},
    {"empty", "\r\n\r\n", {"the file holds no header line"}},
};
// clang-format on

TEST(ChannelListImport, EachErrorLeavesTheImageUnchanged) {
    for (const ErrorCase& c : kErrorCases) {
        Radio r;
        // Gives the image something to lose beyond its defaults, and takes one of the unused
        // channels counted in the "too many channels" case.
        r.set(3, kFrequency, "119.000");
        // auto makes a copy here, not a reference, so the bytes stay as they were whatever the
        // import does to the image.
        const auto before = r.image.bytes();
        const auto report = radio::importChannelList(r.radio, c.text);
        EXPECT_EQ(report.errors, c.errors) << c.name;
        EXPECT_EQ(r.image.bytes(), before) << c.name;
        // A refused list must not report channels either, not even for those of its lines that
        // were good.
        EXPECT_TRUE(report.channels.empty()) << c.name;
    }
}

// The forms spreadsheets write: each gives channel 5 at 121.500 with the
// comment TWR-ONE, locked out, and leaves channel 6 as it was.
TEST(ChannelListImport, TolerantReader) {
    // clang-format off
    const std::vector<std::pair<const char*, std::string>> forms = {
        {"plain", "channel,frequency,comment,lockout\n5,121.5,TWR-ONE,L\n"},
        {"semicolon", "channel;frequency;comment;lockout\n5;121.5;TWR-ONE;L\n"},
        {"semicolon, decimal comma", "channel;frequency;comment;lockout\n5;121,500;TWR-ONE;L\n"},
        {"semicolon, commas in a quoted field", "Kanal;frequency;comment;lockout\n\"x,y\";121.5;TWR-ONE;yes\n"},
        {"byte-order mark, CR LF", "\xEF\xBB\xBF" "channel,frequency,comment,lockout\r\n5,121.5,TWR-ONE,L\r\n"},
        {"quotes", "\"channel\",\"frequency\",\"comment\",\"lockout\"\n\"5\",\"121.500\",\"TWR-ONE\",\"x\"\n"},
        {"shuffled, blank lines", "lockout,comment,frequency,channel\n\n1,twr-one,121.5,5\n\n"},
        {"table headings", "CH,FREQUENCY,COMMENT,LOCK-OUT,DISP SEL.,Tx INH,DUP FREQ.\n5,121.5,TWR-ONE,L,,,\n"},
        {"aliases and blanks", "Channel , Name , Skip , FREQUENCY\n 5 ,TWR-ONE , 1 , 121.5000 \n"},
        {"blanks outside quotes", "channel, \"comment\" ,lockout,frequency\n5, \"TWR-ONE\"\t,L,121.5\n"},
        {"tabs, decimal comma", "channel\tfrequency\tcomment\tlockout\n5\t121,5\tTWR-ONE\tL\n"},
        {"commas, a tab at each line's end", "channel,frequency,comment,lockout\t\n5,121.5,TWR-ONE,L\t\n"},
        {"no channel column: the first unused", "frequency,comment,lockout\n121.5,TWR-ONE,L\n"},
    };
    // clang-format on
    for (const auto& [name, text] : forms) {
        Radio r;
        // Channels 2 to 4 are taken and channel 1 is in use by default, so the first unused one is
        // 5. The forms without a usable channel column therefore land on the same channel as those
        // that name it.
        r.set(2, kFrequency, "119.000");
        r.set(3, kFrequency, "119.000");
        r.set(4, kFrequency, "119.000");
        // Built through single cells from the same start. Comparing the whole images then also
        // proves that channel 6 and the rest were not touched.
        Radio expected;
        expected.set(2, kFrequency, "119.000");
        expected.set(3, kFrequency, "119.000");
        expected.set(4, kFrequency, "119.000");
        expected.set(5, kFrequency, "121.5");
        expected.set(5, kComment, "TWR-ONE");
        expected.set(5, kLock, "L");
        const auto report = radio::importChannelList(r.radio, text);
        // name is a plain char pointer, so it is turned into a string to compare the characters
        // and not the addresses.
        if (std::string(name) == "semicolon, commas in a quoted field") {
            // A column named in another language is ignored; the lines fill.
            EXPECT_EQ(report.warnings, std::vector<std::string>{"line 1: columns ignored: Kanal"});
        } else if (std::string(name) == "table headings") {
            // The heading is known, but this radio is a VR-30, which has no such column. That
            // gives a warning, and the rest of the line is still imported.
            EXPECT_EQ(
                report.warnings,
                std::vector<std::string>{
                    "line 1: the VR-30 has no duplex frequency: duplex_frequency is ignored"});
        } else {
            // The text after << is worked out only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(report.warnings.empty()) << name << ": " << report.warnings.front();
        }
        ASSERT_TRUE(report.ok()) << name << ": " << report.errors.front();
        EXPECT_EQ(r.image.bytes(), expected.image.bytes()) << name;
        EXPECT_EQ(report.channels, std::vector<int>{5}) << name;
    }
}

// Whatever is stored other than it reads is said, line and column first.
TEST(ChannelListImport, StoreNotesAreWarnings) {
    Radio r;
    const auto report = radio::importChannelList(
        r.radio, "channel,frequency,comment\n1,118.0,ABCDEFG\n2,135.27,GUARD\n3,118.0,   -ABC\n");
    ASSERT_TRUE(report.ok()) << report.errors.front();
    // The cell holds six characters and a separator after the third. ABCDEFG therefore loses its G
    // and reads ABC DEF, and GUARD becomes GUA RD. 135.27 is taken as the step 135.275 with its
    // last digit left off.
    EXPECT_EQ(report.warnings, (std::vector<std::string>{
                                   "line 2, comment ABCDEFG: stored as ABC DEF",
                                   "line 3, frequency 135.27: read as 135.275",
                                   "line 3, comment GUARD: stored as GUA RD",
                               }));
    const std::string csv = radio::exportChannelList(r.radio);
    // The three leading blanks are part of the comment and survive, in quotes; being stored as
    // they read, they gave no warning above.
    EXPECT_NE(csv.find("\r\n3,118.000,>,\"   -ABC\",,\r\n"), std::string::npos) << csv;
}

TEST(ChannelListImport, OurAirportsLayout) {
    const std::string text = test::fixtureText("airport-frequencies.csv");
    Radio r;
    const auto report =
        radio::importChannelList(r.radio, text, ofAirports({"ksfo", "EGLL", "KOAK"}));
    ASSERT_TRUE(report.ok()) << report.errors.front();
    // Rows of an airport that cannot be stored are skipped with a warning, and the others go in.
    // In a channel list, a frequency off the steps or above the edge refuses the whole file.
    EXPECT_EQ(
        report.warnings,
        // clang-format off
              (std::vector<std::string>{
                  "line 5, frequency_mhz 120.500 (KSFO TWR): the same frequency of KSFO is already a channel, skipped",
                  "line 7, frequency_mhz 118.505 (EGLL TWR): not on the 25 kHz steps (118.500 or 118.525?), skipped",
                  "line 11, frequency_mhz 137.1 (KOAK GND): above the receive band edge 136.975, skipped",
              }));
    // clang-format on
    EXPECT_EQ(report.channels, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    const std::string csv = radio::exportChannelList(r.radio);
    // The comment is made from the last three letters of the airport and three of the type, which
    // just fit around the separator: KSFO and TWR give SFO-TWR, EGLL and ATIS give GLL-ATI.
    EXPECT_EQ(csv.substr(0, csv.find("9,INHIBIT")),
              lines({"channel,frequency,display,comment,lockout,tx_inhibit", "1,118.000,,,,",
                     "2,120.500,>,SFO-TWR,,", "3,121.800,>,SFO-GND,,", "4,118.850,>,SFO-ATI,,",
                     "5,118.200,>,SFO-CLD,,", "6,121.900,>,GLL-GND,,", "7,128.075,>,GLL-ATI,,",
                     "8,122.950,>,OAK-UNI,,"}));

    Radio none;
    const auto before = none.image.bytes();
    const auto missing = radio::importChannelList(none.radio, text, ofAirports({"KJFK"}));
    // An airport that was asked for and is not found is an error, not a warning, and nothing is
    // stored.
    EXPECT_EQ(missing.errors, std::vector<std::string>{"airport KJFK: not in the file"});
    EXPECT_EQ(none.image.bytes(), before);
}

// A list without a channel column fills unused channels, but not with a
// frequency and comment that already are a channel, in the image before it
// or from an earlier line of its own.
TEST(ChannelListImport, ARowAlreadyAChannelIsSkipped) {
    Radio r;
    r.set(2, kFrequency, "121.5");
    r.set(2, kComment, "TWR-ONE");
    const auto report = radio::importChannelList(
        r.radio,
        "frequency,comment\n121.500,TWR-ONE\n122.8,GND\n122.800,gnd\n121.5,GND\n121.500,TWR ONE\n");
    ASSERT_TRUE(report.ok()) << report.errors.front();
    EXPECT_EQ(report.warnings, (std::vector<std::string>{
                                   "line 2, frequency 121.500: the same frequency and comment are "
                                   "already channel 2, skipped",
                                   "line 4, frequency 122.800: the same frequency and comment are "
                                   "already channel 3, skipped",
                               }));
    EXPECT_EQ(report.channels, (std::vector<int>{3, 4, 5}));
    const std::string csv = radio::exportChannelList(r.radio);
    EXPECT_NE(csv.find("\r\n3,122.800,>,GND,,\r\n4,121.500,>,GND,,\r\n5,121.500,>,TWR ONE,,\r\n"
                       "6,INHIBIT,"),
              std::string::npos)
        << csv;

    // A list with a channel column puts each line where it says.
    const auto placed =
        radio::importChannelList(r.radio, "channel,frequency,comment\n9,122.8,GND\n");
    // The same frequency and comment already are channel 3. With a channel given, that is neither
    // skipped nor worth a warning.
    EXPECT_TRUE(placed.warnings.empty());
    EXPECT_EQ(placed.channels, std::vector<int>{9});

    // Past the unused channels, a line already there still needs none.
    std::string many = "frequency,comment\n";
    for (int i = 0; i < 45; ++i) many += std::to_string(118000 + 25 * i).insert(3, ".") + ",X\n";
    many += "119.100,X\n122.8,GND\n";
    const auto full = radio::importChannelList(r.radio, many);
    EXPECT_EQ(full.errors, std::vector<std::string>{"45 channels needed, 44 unused"});
    // The warnings are given even though the list is refused.
    EXPECT_EQ(full.warnings, (std::vector<std::string>{
                                 "line 47, frequency 119.100: the same frequency and comment are "
                                 "already on line 46, skipped",
                                 "line 48, frequency 122.8: the same frequency and comment are "
                                 "already channel 3, skipped",
                             }));
}

// Twice the same airports: the second import adds nothing and changes nothing.
TEST(ChannelListImport, AnOurAirportsListImportedAgainAddsNothing) {
    const std::string text = test::fixtureText("airport-frequencies.csv");
    Radio r;
    // Stores channels 2 and 3 from the two usable EGLL rows. The second import must recognise both
    // by the comment made for them, not by the text in the file.
    ASSERT_TRUE(radio::importChannelList(r.radio, text, ofAirports({"EGLL"})).ok());
    const auto before = r.image.bytes();
    const auto again = radio::importChannelList(r.radio, text, ofAirports({"EGLL"}));
    ASSERT_TRUE(again.ok()) << again.errors.front();
    // Adding nothing is still a success: the report is ok and its list of channels is empty.
    EXPECT_TRUE(again.channels.empty());
    EXPECT_EQ(again.warnings, (std::vector<std::string>{
                                  "line 7, frequency_mhz 118.505 (EGLL TWR): not on the 25 kHz "
                                  "steps (118.500 or 118.525?), skipped",
                                  "line 8, frequency_mhz 121.9 (EGLL GND): the same frequency and "
                                  "comment are already channel 2, skipped",
                                  "line 9, frequency_mhz 128.075 (EGLL ATIS): the same frequency "
                                  "and comment are already channel 3, skipped",
                              }));
    EXPECT_EQ(r.image.bytes(), before);
}

// Files made by the probe of faulty lists: each gives its error or its
// channels, and a refused one leaves the image as it was.
TEST(ChannelListImport, FaultyFiles) {
    const struct {
        const char* file;
        // Empty when the file must be imported; only then is exported compared.
        std::vector<std::string> errors;
        const char* exported;  // what export gives of channels 2 to 4 after a good import
    } cases[] = {
        {"unclosed-quote.csv", {"line 2: the quote that opens a field here is never closed"}, ""},
        {"unclosed-quote-header.csv",
         {"line 1: the quote that opens a field here is never closed"},
         ""},
        {"quoted-line-end.csv",
         {"line 2: a quoted field holds a line end (no value of a list takes one)"},
         ""},
        {"after-closing-quote.csv",
         {"line 2: text after the closing quote of a field (a quote inside a quoted field is "
          "written twice: \"\")"},
         ""},
        {"leading-blanks.csv",
         {},
         "2,121.500,>,\"   -ABC\",,\r\n3,122.800,>,\"  X\",,\r\n4,118.300,>,\"  Y\",,\r\n"},
        {"excel-unicode.csv",
         {},
         "2,121.500,>,TWR-ONE,,\r\n3,135.275,>,GUA RD,,\r\n4,118.300,>,APP,,\r\n"},
        // A tab at the end of every line of a comma list: the commas make the
        // header one this import knows.
        {"tabs-and-commas.csv",
         {},
         "2,121.500,>,TWR-ONE,,\r\n3,122.800,>,GND,,\r\n4,118.300,>,APP,,\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text;
        rvx::PosixFileSystem files;
        bool tooBig = false;
        // The directory and "/csv/" are joined by the compiler, so TEST_DATA_DIR must be a string
        // literal. The limit of 1 << 20 bytes is the 1 MiB a channel list may have.
        ASSERT_EQ(rvx::readTextFile(files, std::string(TEST_DATA_DIR "/csv/") + c.file, 1 << 20,
                                    text, tooBig),
                  0);
        Radio r;
        const auto before = r.image.bytes();
        const auto report = radio::importChannelList(r.radio, text);
        EXPECT_EQ(report.errors, c.errors);
        if (!c.errors.empty()) {
            EXPECT_EQ(r.image.bytes(), before);
            // After a refusal there are no imported channels to compare, and exported is empty.
            continue;
        }
        const std::string csv = radio::exportChannelList(r.radio);
        // The line end in front makes sure that the 2 is a whole channel number at the start of a
        // line, not the end of 12. Adding 2 steps over it, and the same step at the other end
        // keeps the line end of channel 4.
        const auto from = csv.find("\r\n2,") + 2;
        EXPECT_EQ(csv.substr(from, csv.find("\r\n5,") + 2 - from), c.exported);
    }
}

// Values of any size and with any characters: each message one short line.
TEST(ChannelListImport, MessagesQuoteValuesShortOnOneLine) {
    Radio r;
    // 900 KiB stays under the 1 MiB limit, so the list is refused for this value and not for its
    // size.
    const std::string huge(900 * 1024, 'A');
    const auto report = radio::importChannelList(
        r.radio, "channel,frequency,comment," + std::string(100, 'A') +
                     ",x\x7F\xC2\x9B\n2,121.5,\"" + huge + "\",,\n3,121.5,\"T\tW\",,\n");
    // A name is cut after 40 characters and marked with dots. Bytes that are not printable ASCII
    // are written as escapes, so they cannot break or garble the line.
    EXPECT_EQ(report.warnings,
              std::vector<std::string>{"line 1: columns ignored: " + std::string(40, 'A') +
                                       "..., x\\x7F\\xC2\\x9B"});
    // The tab inside the quotes belongs to the value and does not split the field. The message
    // writes it as two characters, a backslash and a t.
    EXPECT_EQ(
        report.errors,
        (std::vector<std::string>{
            "line 2, comment " + std::string(40, 'A') + "...: longer than the cell's 7 characters",
            "line 3, comment T\\tW: a comment takes only A to Z, 0 to 9, blank and -",
        }));
    std::string names = "frequency";
    for (int i = 0; i < 500; ++i) names += ",unknown" + std::to_string(i);
    // The line has 500 commas for the 501 columns of the header, so its number of fields is right
    // and the ignored columns are the one thing to warn about.
    const auto many =
        radio::importChannelList(r.radio, names + "\n121.5" + std::string(500, ',') + "\n");
    ASSERT_EQ(many.warnings.size(), 1u);
    EXPECT_LT(many.warnings.front().size(), 200u);
    // The message names 12 of the 500 columns and counts the other 488, which keeps it one short
    // line.
    EXPECT_NE(many.warnings.front().find(" and 488 more"), std::string::npos)
        << many.warnings.front();
}

// The published list is far longer than a channel list may be; its airports
// are picked from the whole of it.
TEST(ChannelListImport, AnOurAirportsListBeyondTheChannelListLimits) {
    std::string text =
        "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\","
        "\"frequency_mhz\"\n";
    // 30000 lines are also beyond the 10000 a channel list may have, so both limits are passed at
    // once.
    for (int i = 0; i < 30000; ++i)
        text += std::to_string(70000 + i) + ",1,\"XX" + std::to_string(i) +
                "\",\"TWR\",\"A TOWER OF SOME LENGTH\",118.1\n";
    // The airport that is wanted stands in the last line, so it is found only if the text is read
    // to its end.
    text += "99999,2,\"KSFO\",\"TWR\",\"SAN FRANCISCO TOWER\",120.5\n";
    // Guards the test itself: if the limit is raised or the lines get shorter, it fails here and
    // does not pass without testing anything.
    ASSERT_GT(text.size(), radio::kChannelListLimits.maxBytes);
    Radio r;
    const auto report = radio::importChannelList(r.radio, text, ofAirports({"KSFO"}));
    ASSERT_TRUE(report.ok()) << report.errors.front();
    EXPECT_EQ(report.channels, std::vector<int>{2});
    const std::string csv = radio::exportChannelList(r.radio);
    EXPECT_NE(csv.find("\r\n2,120.500,>,SFO-TWR,,\r\n"), std::string::npos);
}

}  // namespace
