// Published airport lists: the comment table (two towers told apart), the
// plan of an import (the services and their counts, the rows that go in and
// the channel each takes, the rows skipped and why) and replacing an
// airport's channels in place with every other byte of the image as it was.
#include "AirportImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Airports.h"
#include "ChannelOps.h"
#include "DefaultRadio.h"
#include "csv/Csv.h"
#include "os/Files.h"

namespace {

constexpr int kFrequency = 90, kComment = 91, kLock = 1;

std::string fixtureText() {
    return test::fixtureText("airport-frequencies.csv");
}

const char* const kHeader =
    "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n";

radio::AirportChoice choose(std::vector<std::string> airports,
                            std::optional<std::vector<std::string>> services = std::nullopt,
                            bool replace = false) {
    radio::AirportChoice c;
    c.airports = std::move(airports);
    c.services = std::move(services);
    c.replace = replace;
    return c;
}

// The plan's rows as "CHANNEL FREQUENCY COMMENT" ("-" for no channel),
// then "(in place)" or "(unchanged)", or "skipped: why".
std::vector<std::string> rowsOf(const radio::AirportPlan& plan, const radio::AirportList& list) {
    std::vector<std::string> out;
    for (const radio::PlannedRow& p : plan.rows) {
        const radio::AirportRow r = list.row(p.row);
        std::string line = (p.channel ? std::to_string(p.channel) : "-") + " ";
        if (p.fate == radio::PlannedRow::kSkipped) {
            out.push_back(line + std::string(r.ident) + " " + std::string(r.type) +
                          " skipped: " + p.why);
            continue;
        }
        line += p.frequency + " " + p.comment;
        if (p.fate == radio::PlannedRow::kInPlace) line += " (in place of " + p.was + ")";
        if (p.fate == radio::PlannedRow::kUnchanged) line += " (unchanged)";
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> servicesOf(const radio::AirportPlan& plan) {
    std::vector<std::string> out;
    for (const auto& s : plan.services) out.push_back(s.type + " " + std::to_string(s.rows));
    return out;
}

TEST(CommentTable, AirportAndServiceAndNumberMakeTheComment) {
    struct Case {
        const char* ident;
        const char* type;
        int number;
        const char* comment;
    };
    // clang-format off
    const Case cases[] = {
        {"KSFO", "TWR", 0, "SFO-TWR"},  {"egll", "atis", 0, "GLL-ATI"},
        {"KPAO", "CTAF", 0, "PAO-CTA"}, {"KSQL", "UNIC", 0, "SQL-UNI"},
        {"KSQL", "AWOS", 0, "SQL-AWO"}, {"KOAK", "A/G", 0, "OAK-AG"},
        {"EGLL", "TWR", 1, "GLL-TW1"},  {"EGLL", "TWR", 2, "GLL-TW2"},
        {"EGLL", "ATIS", 2, "GLL-AT2"}, {"EGLL", "TWR", 10, "GLL-T10"},
        {"X1", "TWR", 0, "X1 -TWR"},    {"US-0042", "GND", 0, "042-GND"},
        {"KSFO", "", 0, "SFO"},         {"--", "TWR", 0, "TWR"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ident) + " " + c.type);
        const std::string comment = radio::airportComment(c.ident, c.type, c.number);
        EXPECT_EQ(comment, c.comment);
        // What groups channels by airport reads back the airport of the ident.
        if (*c.type && std::string(c.ident) != "--") {
            EXPECT_EQ(radio::commentAirport(comment), radio::airportCode(c.ident));
        }
    }
    EXPECT_TRUE(radio::knownService("atis") && radio::knownService("atis")->chosenAtFirst);
    EXPECT_FALSE(radio::knownService("CLD")->chosenAtFirst);
    EXPECT_EQ(radio::knownService("AWOS"), nullptr);
}

// Two towers of one airport get numbered comments; one tower does not, even
// where a second row of it was skipped.
TEST(CommentTable, TwoTowersOfOneAirportAreToldApart) {
    test::DefaultRadio r;
    const radio::AirportList list = radio::readAirportList(
        std::string(kHeader) +
        "1,1,\"EGLL\",\"TWR\",\"HEATHROW TOWER\",118.505\n"  // 8.33 kHz: skipped
        "2,1,\"EGLL\",\"TWR\",\"HEATHROW TOWER\",118.7\n"
        "3,1,\"EGLL\",\"TWR\",\"HEATHROW TOWER\",124.475\n"
        "4,1,\"EGLL\",\"GND\",\"HEATHROW GROUND\",121.9\n"
        "5,1,\"EGLL\",\"GND\",\"HEATHROW GROUND\",121.900\n"  // the same: merged
        "6,2,\"EGKK\",\"TWR\",\"GATWICK TOWER\",124.225\n");
    const radio::AirportPlan plan = planAirportImport(r.radio, list, choose({"EGLL", "egkk"}));
    ASSERT_TRUE(plan.ok()) << plan.errors.front();
    EXPECT_EQ(rowsOf(plan, list),
              (std::vector<std::string>{
                  "- EGLL TWR skipped: not on the 25 kHz steps (118.500 or 118.525?)",
                  "2 118.700 GLL-TW1", "3 124.475 GLL-TW2", "4 121.900 GLL-GND",
                  "- EGLL GND skipped: the same frequency of EGLL is already a channel",
                  "5 124.225 GKK-TWR"}));
}

// Each row reads back as the file has it, whatever texts it shares with the
// rows before it (the list keeps a text once where rows share it).
TEST(AirportList, EachRowReadsBackAsTheFileHasIt) {
    const radio::AirportList list =
        radio::readAirportList(std::string(kHeader) +
                               "1,1,\"ksfo\",\"twr\",\"TOWER\",120.5\n"
                               "2,1,\"KSFO\",\"GND\",\"TOWER\",121.8\n"
                               "3,2,\"KOAK\",\"TWR\",\"\",118.3\n"
                               "4,2,\"KOAK\",\" TWR \",\"OAKLAND, TOWER\",118.3\n"
                               "5,3,\"KSFO\",\"GND\",\"again\",121.8\n");
    ASSERT_TRUE(list.layout);
    const std::vector<std::string> expected = {
        "2 KSFO TWR 120.5 TOWER", "3 KSFO GND 121.8 TOWER", "4 KOAK TWR 118.3 ",
        "5 KOAK TWR 118.3 OAKLAND, TOWER", "6 KSFO GND 121.8 again"};
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const radio::AirportRow r = list.row(i);
        EXPECT_EQ(std::to_string(r.line) + " " + std::string(r.ident) + " " + std::string(r.type) +
                      " " + std::string(r.mhz) + " " + std::string(r.details),
                  expected[i]);
    }
}

// A list of one airport with rows past counting: the rows skipped past the
// first thousand are counted, not listed, and one warning says how many.
TEST(AirportPlan, RowsSkippedPastAThousandAreCounted) {
    test::DefaultRadio r;
    std::string text = kHeader;
    for (int i = 1; i <= 3000; ++i) text += std::to_string(i) + ",1,\"KSFO\",\"TWR\",\"T\",120.5\n";
    const radio::AirportList list = radio::readAirportList(text);
    const radio::AirportPlan plan = planAirportImport(r.radio, list, choose({"KSFO"}));
    ASSERT_TRUE(plan.ok()) << plan.errors.front();
    ASSERT_EQ(plan.rows.size(), 1001u);
    EXPECT_EQ(plan.rows.back().fate, radio::PlannedRow::kSkipped);
    EXPECT_EQ(plan.skipsUnlisted, 1999);
    ASSERT_EQ(plan.warnings.size(), 1001u);
    EXPECT_EQ(plan.warnings.back(), "and 1999 more rows skipped, not listed one by one");
}

// The four airports of a flight, their usual services: the services with
// their counts in the table's order then the others, every row with its
// channel or why it is skipped.
TEST(AirportPlan, TheRowsOfTheAirportsAndServicesChosenAndTheirChannels) {
    test::DefaultRadio r;
    const std::string text = fixtureText();
    const radio::AirportList list = radio::readAirportList(text);
    ASSERT_TRUE(list.layout);
    ASSERT_TRUE(list.errors.empty());
    const auto before = r.image.bytes();
    const radio::AirportPlan plan = planAirportImport(
        r.radio, list, choose({"ksfo", "KSJC", "KPAO", "KSQL"}, {{"TWR", "gnd", "ATIS"}}));
    EXPECT_EQ(r.image.bytes(), before);  // a plan changes nothing
    ASSERT_TRUE(plan.ok()) << plan.errors.front();
    EXPECT_EQ(servicesOf(plan), (std::vector<std::string>{"TWR 6", "GND 4", "ATIS 3", "CLD 2",
                                                          "CTAF 1", "UNIC 1", "AWOS 1"}));
    EXPECT_EQ(rowsOf(plan, list),
              (std::vector<std::string>{
                  "2 120.500 SFO-TWR", "3 121.800 SFO-GND", "4 118.850 SFO-ATI",
                  "- KSFO TWR skipped: the same frequency of KSFO is already a channel",
                  "5 120.100 SJC-TW1", "6 124.000 SJC-TW2", "7 121.700 SJC-GND",
                  "8 126.950 SJC-ATI", "9 118.600 PAO-TWR", "10 125.000 PAO-GND",
                  "11 135.275 PAO-ATI", "12 119.000 SQL-TWR", "13 121.600 SQL-GND"}));
    EXPECT_EQ(plan.needed, 12);
    EXPECT_EQ(plan.unused, 49);
    EXPECT_TRUE(plan.airportsThere.empty());

    // Written as planned, then the same again: everything is there already.
    const radio::AirportImportResult done = radio::applyAirportPlan(r.radio, plan);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.written, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(radio::channelComment(radio::channelBytes(*r.radio.model, r.image, 6)), "SJC-TW2");
    const radio::AirportPlan again = planAirportImport(r.radio, list, choose({"KSJC"}, {{"TWR"}}));
    EXPECT_EQ(rowsOf(again, list),
              (std::vector<std::string>{
                  "- KSJC TWR skipped: the same frequency and comment are already channel 5",
                  "- KSJC TWR skipped: the same frequency and comment are already channel 6"}));
    EXPECT_EQ(again.airportsThere, (std::vector<std::pair<std::string, int>>{{"SJC", 4}}));
}

// The airports go in in the order asked for, a flight's route; each one's
// rows in the list's order.
TEST(AirportPlan, TheAirportsInTheOrderAskedFor) {
    test::DefaultRadio r;
    const radio::AirportList list = radio::readAirportList(fixtureText());
    const radio::AirportPlan plan =
        planAirportImport(r.radio, list, choose({"KSQL", "ksjc", "KSQL"}, {{"TWR", "GND"}}));
    EXPECT_EQ(rowsOf(plan, list), (std::vector<std::string>{
                                      "2 119.000 SQL-TWR", "3 121.600 SQL-GND", "4 120.100 SJC-TW1",
                                      "5 124.000 SJC-TW2", "6 121.700 SJC-GND"}));
    // Once in the radio, they are named in that order too.
    ASSERT_TRUE(radio::applyAirportPlan(r.radio, plan).ok());
    EXPECT_EQ(planAirportImport(r.radio, list, choose({"KSQL", "KSJC"})).airportsThere,
              (std::vector<std::pair<std::string, int>>{{"SQL", 2}, {"SJC", 3}}));
}

TEST(AirportPlan, WhatCannotBeImportedIsSaidAndNothingChanges) {
    test::DefaultRadio r;
    const std::string text = fixtureText();
    const radio::AirportList list = radio::readAirportList(text);
    struct Case {
        radio::AirportChoice choice;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {choose({"KSQL", "KJFK", "kxyz"}),
         {"airport KJFK: not in the file", "airport KXYZ: not in the file"},
         {}},
        // A service mistyped brings nothing, and is said.
        {choose({"KSQL"}, {{"twe"}}),
         {},
         {"service TWE: not among the services of the airports chosen (TWR, GND, UNIC, AWOS)"}},
        {choose({}, {{}}), {}, {}},  // nothing chosen: nothing goes in
    };
    for (const Case& c : cases) {
        const radio::AirportPlan plan = planAirportImport(r.radio, list, c.choice);
        EXPECT_EQ(plan.errors, c.errors);
        EXPECT_EQ(plan.warnings, c.warnings);
        const auto before = r.image.bytes();
        const radio::AirportImportResult done = radio::applyAirportPlan(r.radio, plan);
        EXPECT_EQ(done.errors, c.errors);
        EXPECT_TRUE(done.written.empty());
        EXPECT_EQ(r.image.bytes(), before);
    }
    // More than the unused channels: each row still says what it would be.
    for (int n = 2; n <= 49; ++n) r.set(n, kFrequency, "136.975");
    const radio::AirportPlan full = planAirportImport(r.radio, list, choose({"KSFO"}));
    EXPECT_EQ(full.errors, std::vector<std::string>{"4 channels needed, 1 unused"});
    EXPECT_EQ(rowsOf(full, list),
              (std::vector<std::string>{
                  "50 120.500 SFO-TWR", "- 121.800 SFO-GND", "- 118.850 SFO-ATI",
                  "- KSFO TWR skipped: the same frequency of KSFO is already a channel",
                  "- 118.200 SFO-CLD"}));
    // A list with a faulty line cannot be imported at all.
    const radio::AirportList faulty =
        radio::readAirportList(std::string(kHeader) + "1,1,\"KSFO\",\"TWR\",120.5\n");
    EXPECT_EQ(faulty.errors, std::vector<std::string>{"line 2: 5 fields, the header line has 6"});
    EXPECT_EQ(planAirportImport(r.radio, faulty, choose({"KSFO"})).errors, faulty.errors);
}

// A new edition of the list: KSJC's second tower moved, its ground and ATIS
// gone, a third tower new. Replaced, KSJC's channels change where they stand
// (the lock-out set on one stays), the ones gone become unused, the new one
// takes the lowest unused channel, and every other byte is as it was.
TEST(AirportReplace, AnAirportsChannelsUpdatedInPlaceAndNothingElse) {
    test::DefaultRadio r;
    const std::string text = fixtureText();
    const radio::AirportList list = radio::readAirportList(text);
    const auto four = choose({"KSFO", "KSJC", "KPAO", "KSQL"}, {{"TWR", "GND", "ATIS"}});
    ASSERT_TRUE(radio::applyAirportPlan(r.radio, planAirportImport(r.radio, list, four)).ok());
    r.set(6, kLock, "L");
    const rvx::MemoryImage before = r.image;

    const radio::AirportList edition =
        radio::readAirportList(std::string(kHeader) +
                               "1,1,\"KSJC\",\"TWR\",\"SAN JOSE TOWER\",120.1\n"
                               "2,1,\"KSJC\",\"TWR\",\"SAN JOSE TOWER\",124.1\n"
                               "3,1,\"KSJC\",\"TWR\",\"SAN JOSE TOWER\",127\n"
                               "4,1,\"KSJC\",\"CLD\",\"CLEARANCE\",118\n");
    const radio::AirportPlan plan =
        planAirportImport(r.radio, edition, choose({"KSJC"}, {{"TWR", "GND", "ATIS"}}, true));
    ASSERT_TRUE(plan.ok()) << plan.errors.front();
    EXPECT_EQ(rowsOf(plan, edition),
              (std::vector<std::string>{"5 120.100 SJC-TW1 (unchanged)",
                                        "6 124.100 SJC-TW2 (in place of 124.000 SJC-TW2)",
                                        "7 127.000 SJC-TW3"}));
    ASSERT_EQ(plan.freed.size(), 2u);
    EXPECT_EQ(plan.freed[0].channel, 7);
    EXPECT_EQ(plan.freed[1].channel, 8);
    EXPECT_EQ(plan.freed[1].comment, "SJC-ATI");
    const radio::AirportImportResult done = radio::applyAirportPlan(r.radio, plan);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.written, (std::vector<int>{6, 7}));
    EXPECT_EQ(done.inPlace, std::vector<int>{6});
    EXPECT_EQ(done.unchanged, std::vector<int>{5});
    EXPECT_EQ(done.freed, (std::vector<int>{7, 8}));

    // The image expected: the one before, with channel 6's frequency typed
    // over, 7 a new unused channel given the third tower, 8 a new unused one.
    rvx::MemoryImage expected = before;
    radio::RadioState model = r.radio.over(expected);
    ASSERT_TRUE(radio::storeCellText(model, 61, kFrequency, 5, "124.100").stored);
    radio::putChannel(*model.model, expected, 7, radio::unusedChannel(model));
    radio::putChannel(*model.model, expected, 8, radio::unusedChannel(model));
    ASSERT_TRUE(radio::storeCellText(model, 61, kFrequency, 6, "127.000").stored);
    ASSERT_TRUE(radio::storeCellText(model, 61, kComment, 6, "SJC-TW3").stored);
    const auto& got = r.image.bytes();
    const auto& want = expected.bytes();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "byte " << std::hex << r.image.firstAddress() + i;

    // The same edition replaced again changes nothing.
    const auto settled = r.image.bytes();
    const radio::AirportPlan again =
        planAirportImport(r.radio, edition, choose({"KSJC"}, {{"TWR"}}, true));
    EXPECT_EQ(rowsOf(again, edition), (std::vector<std::string>{"5 120.100 SJC-TW1 (unchanged)",
                                                                "6 124.100 SJC-TW2 (unchanged)",
                                                                "7 127.000 SJC-TW3 (unchanged)"}));
    EXPECT_TRUE(again.freed.empty());
    EXPECT_TRUE(radio::applyAirportPlan(r.radio, again).written.empty());
    EXPECT_EQ(r.image.bytes(), settled);
}

// A channel of the airport takes its row by comment, else by frequency,
// else by service; channel 1, which cannot be unused, stays as it is; a
// comment typed in another shape ("SJC OPS") is no channel of the airport.
TEST(AirportReplace, EachRowTakesTheChannelThatMatchesItBest) {
    test::DefaultRadio r;
    r.set(1, kComment, "SJC-CLD");
    r.set(3, kFrequency, "120.100");
    r.set(3, kComment, "SJC-TWR");  // one tower, now two: TW1 by frequency
    r.set(4, kFrequency, "121.650");
    r.set(4, kComment, "SJC-GND");  // the ground moved: by comment
    r.set(5, kFrequency, "126.900");
    r.set(5, kComment, "SJC-AT");  // typed by hand: by service
    r.set(6, kFrequency, "120.500");
    r.set(6, kComment, "SFO-TWR");  // another airport
    r.set(7, kFrequency, "122.800");
    r.set(7, kComment, "SJC OPS");  // not the comment table's shape: no airport's
    const rvx::Bytes one = radio::channelBytes(*r.radio.model, r.image, 1),
                     six = radio::channelBytes(*r.radio.model, r.image, 6),
                     seven = radio::channelBytes(*r.radio.model, r.image, 7);
    const radio::AirportList list = radio::readAirportList(fixtureText());
    const radio::AirportPlan plan =
        planAirportImport(r.radio, list, choose({"KSJC"}, {{"TWR", "GND", "ATIS"}}, true));
    ASSERT_TRUE(plan.ok()) << plan.errors.front();
    EXPECT_EQ(rowsOf(plan, list),
              (std::vector<std::string>{"3 120.100 SJC-TW1 (in place of 120.100 SJC-TWR)",
                                        "2 124.000 SJC-TW2",
                                        "4 121.700 SJC-GND (in place of 121.650 SJC-GND)",
                                        "5 126.950 SJC-ATI (in place of 126.900 SJC-AT)"}));
    ASSERT_EQ(plan.freed.size(), 1u);
    EXPECT_TRUE(plan.freed[0].kept);
    EXPECT_EQ(plan.warnings.back(),
              "channel 1 (118.000 SJC-CLD): channel 1 cannot be unused, kept as it is");
    ASSERT_TRUE(radio::applyAirportPlan(r.radio, plan).ok());
    EXPECT_EQ(radio::channelBytes(*r.radio.model, r.image, 1), one);
    EXPECT_EQ(radio::channelBytes(*r.radio.model, r.image, 6), six);
    EXPECT_EQ(radio::channelBytes(*r.radio.model, r.image, 7), seven);
    EXPECT_EQ(radio::channelComment(radio::channelBytes(*r.radio.model, r.image, 5)), "SJC-ATI");
}

}  // namespace
