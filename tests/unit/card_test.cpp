// The kneeboard card: what it shows of an image (the groups by airport in
// route order, the other comments after them, the marks, the WX channels),
// how airport data names it (idents, names, services in words; the kept
// files read for the airports it needs), where its layout puts it on each
// paper (everything on the page, in order, legible, the largest print that
// fits one page, the legend only of the marks used), the file it goes to,
// and the PDF writer's pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Channel.h"
#include "ChannelList.h"
#include "DefaultRadio.h"
#include "KeptAirports.h"
#include "TempDir.h"
#include "card/CardAirports.h"
#include "card/CardContent.h"
#include "card/CardLayout.h"
#include "card/CardMaker.h"
#include "card/CardNames.h"
#include "clonefile/CloneFile.h"
#include "document/PdfWriter.h"
#include "errors/ErrorState.h"
#include "os/Files.h"

namespace {

using kt::card::CardContent;
using kt::card::GroupKind;

// The default image with a channel list imported into it.
rvx::MemoryImage imageWith(const std::string& csv, bool vr40 = false) {
    // The radio is local, so the image is handed back by value and each test may change its own
    // copy.
    test::DefaultRadio r(vr40);
    // A failed import is reported with EXPECT, since ASSERT returns without a value and cannot
    // stand in a function that returns one. The test on `errors.empty()` keeps the message from
    // indexing an empty list.
    const auto report = radio::importChannelList(r.radio, csv);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors[0]);
    return r.image;
}

// The rows each pick a different path. Channel 6 has INHIBIT for a frequency and is left off the
// card, so SQL is met first at channel 10. GUARD and NORCAL have no hyphen and "   -ABC" has
// blanks before it, so these three name no airport. Channel 5 is a memory channel tuned to a WX
// channel.
const char* const kPlan =
    "channel,frequency,comment,lockout,tx_inhibit\n"
    "1,121.500,GUARD,,\n"
    "2,120.500,SFO-TWR,,\n"
    "3,118.300,OAK-TWR,,\n"
    "4,121.800,SFO-GND,L,\n"
    "5,WX 3,,L,\n"
    "6,INHIBIT,SQL-TWR,,\n"
    "7,118.850,SFO-ATI,,I\n"
    "8,122.750,\"   -ABC\",,\n"
    "9,135.650,NORCAL,,\n"
    "10,119.000,SQL-TWR,,\n";

// The groups as "NAME: numbers" lines.
std::vector<std::string> groupsOf(const CardContent& card) {
    // The kind is looked at before the name, so the WX group and the group of other channels get
    // fixed labels whatever their `name` holds. A group without channels still gives its line, as
    // "WX:" with nothing after the colon.
    std::vector<std::string> out;
    for (const auto& g : card.groups) {
        std::string line = g.kind == GroupKind::Wx      ? "WX"
                           : g.kind == GroupKind::Other ? "-"
                                                        : g.name;
        line += ":";
        for (const auto& c : g.channels) line += " " + std::to_string(c.number);
        out.push_back(line);
    }
    return out;
}

TEST(CardContent, AirportsInRouteOrderThenTheOtherChannelsThenWx) {
    // Airports stand in the order their first shown channel has, not by the alphabet: SFO at 2,
    // OAK at 3, SQL at 10. Later channels of SFO, 4 and 7, join the group already there.
    const CardContent card = kt::card::cardContent(imageWith(kPlan), test::model("V30"));
    EXPECT_EQ(groupsOf(card),
              (std::vector<std::string>{"SFO: 2 4 7", "OAK: 3", "SQL: 10", "-: 1 8 9", "WX: 5"}));
    // Ten rows less the inhibited channel 6.
    EXPECT_EQ(card.channelCount(), 9);
    const auto& sfo = card.groups[0].channels;
    EXPECT_EQ(sfo[0].frequency, "120.500");
    EXPECT_EQ(sfo[0].comment, "SFO-TWR");
    EXPECT_TRUE(sfo[1].lockOut);
    EXPECT_FALSE(sfo[1].txInhibit);
    EXPECT_TRUE(sfo[2].txInhibit);
    const auto& other = card.groups[3].channels;
    // The comment comes back from the image as three characters, a blank and the rest, so GUARD
    // reads "GUA RD" and NORCAL below reads "NOR CAL".
    EXPECT_EQ(other[0].comment, "GUA RD");
    EXPECT_EQ(other[1].comment, "   -ABC");
    EXPECT_EQ(other[2].comment, "NOR CAL");
    EXPECT_EQ(card.groups[4].channels[0].frequency, "WX 3");
    EXPECT_TRUE(card.groups[4].channels[0].lockOut);
    EXPECT_TRUE(card.wxEnabled);
    // Channel 5 is locked out as a memory channel, which is kept apart from the lock-outs of the
    // WX table. That table stays without any here.
    EXPECT_TRUE(card.wxLockedOut.empty());
    // The codes are a set, so they come sorted and not in route order. The other and WX groups add
    // none.
    EXPECT_EQ(kt::card::airportCodes(card), (std::set<std::string>{"OAK", "SFO", "SQL"}));
}

TEST(CardContent, TheWxTableItsLockOutsAndTheDuplexOfTheVr40) {
    // The list fills channel 2 alone. Channel 1, which the last check of this test finds among the
    // others, comes from the default image.
    rvx::MemoryImage image =
        imageWith("channel,frequency,comment,duplex_frequency\n2,121.500,SFO-TWR,122.000\n", true);
    // The lock-out of a WX channel is the 0x80 bit of the byte at 0xE350 plus its number: WX 3 is
    // at 0xE353 and WX 9 at 0xE359.
    image.setByte(0xE353, 0x80);  // WX 3 locked out
    image.setByte(0xE359, 0x80);  // WX 9
    CardContent card = kt::card::cardContent(image, test::model("V40"));
    EXPECT_EQ(card.groups[0].channels[0].duplex, "122.000");
    EXPECT_EQ(card.wxLockedOut, (std::vector<int>{3, 9}));
    EXPECT_EQ(groupsOf(card).back(), "WX:");  // the WX table, without memory WX channels
    // The same image read as a V30 shows no duplex frequency: the model passed in decides this,
    // not the bytes of the image.
    EXPECT_EQ(kt::card::cardContent(image, test::model("V30")).groups[0].channels[0].duplex, "");

    // The bit is set with OR so that the other settings in this byte stay as they are. With it set
    // the WX group goes from the card altogether, although two WX channels are still locked out.
    image.setByte(0xE360, image.byte(0xE360) | 0x02);  // WX ch DISABLE
    card = kt::card::cardContent(image, test::model("V40"));
    EXPECT_FALSE(card.wxEnabled);
    EXPECT_EQ(groupsOf(card), (std::vector<std::string>{"SFO: 2", "-: 1"}));
}

TEST(CardNames, ServicesInWords) {
    // The words that already name the airport, which the service must not repeat: "OAKLAND TOWER
    // NORTH" leaves "TOWER NORTH", and "OAK GROUND" leaves "GROUND". The cases also hold that
    // short forms are spelled out, that brackets and text after a comma go, and that a description
    // without the service itself gets it in front, so TWR with "SOUTH" gives "TOWER SOUTH".
    const std::vector<std::string> oakland = {"METROPOLITAN", "OAKLAND", "INTERNATIONAL",
                                              "AIRPORT",      "KOAK",    "OAK"};
    // One row: the type and description as airport data has them, and the words the card must
    // show. Where the description is empty or a long sentence, the words come from the type, as
    // MISC does.
    struct Case {
        const char* type;
        const char* description;
        const char* service;
    };
    // clang-format off
    const Case cases[] = {
        {"TWR",  "OAKLAND TOWER",                 "TOWER"},
        {"TWR",  "OAKLAND TOWER NORTH",           "TOWER NORTH"},
        {"twr",  "Oakland Twr (North)",           "TOWER NORTH"},
        {"TWR",  "NORTH TOWER",                   "NORTH TOWER"},
        {"GND",  "OAK GROUND",                    "GROUND"},
        {"GND",  "GROUND HIGH",                   "GROUND HIGH"},
        {"ATIS", "OAKLAND \"INFO\"",              "ATIS"},
        {"CLD",  "CLEARANCE DELIVERY",            "CLEARANCE"},
        {"CLD",  "",                              "CLEARANCE"},
        {"APP",  "NORCAL APP",                    "NORCAL APPROACH"},
        {"CTAF", "CTAF WHEN THE TOWER IS CLOSED", "CTAF"},
        {"TWR",  "TOWER, second entry",           "TOWER"},
        {"TWR",  "SOUTH",                         "TOWER SOUTH"},
        {"UNIC", "UNICOM",                        "UNICOM"},
        {"RMP",  "OAKLAND RAMP CONTROL",          "RAMP CONTROL"},
        {"MISC", "",                              "MISC"},
        {"MISC", "AN ANNOUNCEMENT OF THE FIELD",  "MISC"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share one EXPECT line.
        SCOPED_TRACE(std::string(c.type) + " " + c.description);
        EXPECT_EQ(kt::card::spelledService(c.type, c.description, oakland), c.service);
    }
}

TEST(CardNames, AirportNamesAsHeadingsShowThem) {
    // The heading drops "Airport", "Airfield" and "International" with what follows them, as in
    // "Reid-Hillview Airport of Santa Clara County". A name that begins with "Airport" keeps it,
    // or "Airport Lake" would lose its meaning. A name with letters outside ASCII is not put in
    // capitals.
    const std::pair<const char*, const char*> cases[] = {
        {"Palo Alto Airport", "PALO ALTO"},
        {"San Francisco International Airport", "SAN FRANCISCO"},
        {"Metropolitan Oakland International Airport", "METROPOLITAN OAKLAND"},
        {"Reid-Hillview Airport of Santa Clara County", "REID-HILLVIEW"},
        {"Moffett Federal Airfield", "MOFFETT FEDERAL"},
        {"Airport Lake", "AIRPORT LAKE"},
        {"Flughafen K\xc3\xb6ln/Bonn", "Flughafen K\xc3\xb6ln/Bonn"},  // as written
        {"", ""},
    };
    for (const auto& [name, heading] : cases) EXPECT_EQ(kt::card::headingName(name), heading);
}

// Airport data held in memory.
class FakeFacts : public kt::card::AirportFacts {
  public:
    // One published frequency. An airport with several has several rows under the same ident.
    struct Row {
        std::string ident, type, description;
        int kHz;
    };
    // The order of the rows matters: `identsOf` and `frequenciesOf` answer in this order, so a
    // test can put a wrong candidate first.
    std::vector<Row> rows;
    std::map<std::string, std::string> names;

    // A code matches the end of an ident, so PAO finds both SPAO and KPAO. The search in `out`
    // keeps an ident with many rows from being listed more than once.
    std::vector<std::string> identsOf(std::string_view code) const override {
        std::vector<std::string> out;
        for (const Row& r : rows)
            if (r.ident.ends_with(code) && std::find(out.begin(), out.end(), r.ident) == out.end())
                out.push_back(r.ident);
        return out;
    }
    // An ident without a name gives an empty string, not an error.
    std::string nameOf(std::string_view ident) const override {
        const auto at = names.find(std::string(ident));
        return at == names.end() ? "" : at->second;
    }
    // Both ident and frequency must match exactly. Two services on one frequency both come back,
    // and the caller has to choose between them.
    std::vector<kt::card::FrequencyFacts> frequenciesOf(std::string_view ident,
                                                        int kHz) const override {
        std::vector<kt::card::FrequencyFacts> out;
        for (const Row& r : rows)
            if (r.ident == ident && r.kHz == kHz) out.push_back({r.type, r.description});
        return out;
    }
    std::string date() const override { return "2024-04-20"; }
};

TEST(CardNames, EachAirportNamedByTheIdentThatPublishesItsFrequencies) {
    // The comments carry the airport code before the hyphen and a short service after it. NCT
    // looks like an airport code but has no row in the data below, and "GUA RD" has no hyphen.
    CardContent card = kt::card::cardContent(
        imageWith("channel,frequency,comment\n1,118.600,PAO-TWR\n2,125.000,PAO-GND\n"
                  "3,135.275,PAO-ATI\n4,127.200,OAK-TW1\n5,118.300,OAK-TW2\n6,121.500,GUA RD\n"
                  "7,135.650,NCT-APP\n8,122.800,PAO-CTA\n"),
        test::model("V30"));
    FakeFacts facts;
    // SPAO stands first, so `identsOf` lists it before KPAO. Taking the first ident found would
    // name the group wrongly; KPAO wins because its rows hold 118600, 125000 and 135275, while
    // SPAO has just 119000.
    facts.rows = {{"SPAO", "TWR", "OTHER PALO", 119000},  // the same code, not these frequencies
                  {"KPAO", "TWR", "PALO ALTO TOWER", 118600},
                  {"KPAO", "CTAF", "CTAF", 118600},  // shares the tower's: TWR by the comment
                  {"KPAO", "GND", "PALO ALTO GROUND", 125000},
                  {"KPAO", "ATIS", "ATIS", 135275},
                  {"KOAK", "TWR", "OAKLAND TOWER NORTH", 127200},
                  {"KOAK", "TWR", "OAKLAND TOWER SOUTH", 118300}};
    facts.names = {{"KPAO", "Palo Alto Airport"},
                   {"KOAK", "Metropolitan Oakland International Airport"}};
    ASSERT_TRUE(kt::card::nameAirports(card, facts));
    // An ASSERT, as the lines after it index the first group.
    ASSERT_EQ(groupsOf(card)[0], "PAO: 1 2 3 8");
    EXPECT_EQ(card.groups[0].ident, "KPAO");
    EXPECT_EQ(card.groups[0].airportName, "PALO ALTO");
    std::vector<std::string> services;
    // The services are gathered in the order of the groups, not of the channel numbers: four of
    // PAO, two of OAK, then NCT's channel 7 and last channel 6 among the others. The last two have
    // no airport data and stay empty.
    for (const auto& g : card.groups)
        for (const auto& c : g.channels) services.push_back(c.service);
    EXPECT_EQ(services, (std::vector<std::string>{"TOWER", "GROUND", "ATIS", "",  // 122.8: none
                                                  "TOWER NORTH", "TOWER SOUTH", "", ""}));
    EXPECT_EQ(card.groups[1].airportName, "METROPOLITAN OAKLAND");
    EXPECT_EQ(card.groups[2].name, "NCT");  // no airport of that code: as it was
    EXPECT_EQ(card.groups[2].ident, "");

    // No ident ends in XYZ, so nothing could be named and the call answers false.
    CardContent unknown = kt::card::cardContent(imageWith("channel,frequency,comment\n2,121.500,"
                                                          "XYZ-TWR\n"),
                                                test::model("V30"));
    EXPECT_FALSE(kt::card::nameAirports(unknown, facts));
}

const char* const kFrequencies =
    "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n"
    "1,1,\"KSFO\",\"TWR\",\"SAN FRANCISCO TOWER\",120.5\n"
    "2,2,\"KPAO\",\"TWR\",\"PALO ALTO TOWER\",118.6\n"
    "3,2,\"KPAO\",\"ATIS\",\"ATIS\",135.27\n"
    "4,3,\"KOAK\",\"TWR\",\"OAKLAND, \"\"NORTH\"\"\",127.2\n"
    "5,3,\"KOAK\",\"GND\"\n"
    "6,4,\"XPAO\",\"TWR\",\"ELSEWHERE\",120.1\n";

TEST(CardAirports, OnlyTheAirportsOfTheCodesAskedForAreRead) {
    test::TempDir dir;
    dir.write("airport-frequencies.csv", kFrequencies);
    dir.write("airports.csv", test::fixtureText("airports.csv"));
    // The date the facts give is the file's own time, so it is set here to a known day; the file
    // was written just now.
    ASSERT_EQ(test::setFileTime(dir.file("airport-frequencies.csv"), 2024, 4, 20, 12, 0, 0), 0);
    rvx::PosixFileSystem files;
    const kt::card::AirportSources sources = kt::card::keptSources(files, dir.path());
    EXPECT_EQ(sources.frequencies, dir.file("airport-frequencies.csv"));
    EXPECT_EQ(sources.airports, dir.file("airports.csv"));

    const kt::card::CardAirportData data =
        kt::card::readCardAirports(files, sources, {"PAO", "OAK"});
    // The facts may be absent, so this must hold before they are dereferenced.
    ASSERT_TRUE(data.facts);
    const kt::card::AirportFacts& facts = *data.facts;
    // Both airports ending in PAO are kept. The reader does not choose between them; that is left
    // to `nameAirports`, which has the card's frequencies to go by.
    EXPECT_EQ(facts.identsOf("PAO"), (std::vector<std::string>{"KPAO", "XPAO"}));
    EXPECT_TRUE(facts.identsOf("SFO").empty());  // not asked for
    EXPECT_EQ(facts.nameOf("KPAO"), "Palo Alto Airport");
    EXPECT_EQ(facts.nameOf("KOAK"), "Metropolitan Oakland International Airport");
    // An airport can have frequencies and no name. It then answers with an empty string.
    EXPECT_EQ(facts.nameOf("XPAO"), "");
    ASSERT_EQ(facts.frequenciesOf("KPAO", 135275).size(), 1u);  // 135.27 names 135.275
    EXPECT_EQ(facts.frequenciesOf("KPAO", 135275)[0].type, "ATIS");
    ASSERT_EQ(facts.frequenciesOf("KOAK", 127200).size(), 1u);
    EXPECT_EQ(facts.frequenciesOf("KOAK", 127200)[0].description, "OAKLAND, \"NORTH\"");
    // 120.5 is in the list, but for KSFO. A frequency of another airport must not turn up under
    // KPAO.
    EXPECT_TRUE(facts.frequenciesOf("KPAO", 120500).empty());
    EXPECT_EQ(facts.date(), "2024-04-20");
    // The faulty line, with its own number.
    EXPECT_EQ(data.problems,
              std::vector<std::string>{"airport-frequencies.csv: line 6: 4 fields, the header "
                                       "line has 6"});
}

TEST(CardAirports, WhatCannotBeReadIsSaid) {
    test::TempDir dir;
    rvx::PosixFileSystem files;
    // An empty directory gives empty paths, and an empty path for the frequencies gives no facts
    // in the next check.
    EXPECT_EQ(kt::card::keptSources(files, dir.path()).frequencies, "");
    EXPECT_FALSE(kt::card::readCardAirports(files, {}, {"PAO"}).facts);

    // A well-formed CSV file of the wrong kind: it is refused by its header. The problem names the
    // file without its directory.
    const std::string list = dir.write("list.csv", "channel,frequency\n1,121.500\n");
    kt::card::CardAirportData data = kt::card::readCardAirports(files, {list, ""}, {"PAO"});
    EXPECT_FALSE(data.facts);
    EXPECT_EQ(data.problems,
              std::vector<std::string>{"list.csv: not an airport frequency list (its header names "
                                       "no airport_ident, type and frequency_mhz)"});
    data = kt::card::readCardAirports(files, {dir.file("none.csv"), ""}, {"PAO"});
    EXPECT_EQ(data.problems, std::vector<std::string>{"none.csv: File not found"});
    // A control character in a row asked for: the reader refuses the list, and says so.
    const std::string hostile = dir.write(
        "hostile.csv", std::string(kFrequencies) + "7,2,\"KPAO\",\"GND\",\"\x1b]0;x\x07\",125\n");
    data = kt::card::readCardAirports(files, {hostile, ""}, {"PAO"});
    EXPECT_FALSE(data.facts);
    EXPECT_EQ(data.problems,
              std::vector<std::string>{"hostile.csv: the file holds binary data, not text"});
}

TEST(CardAirports, TheKeptDirectoryByTheXdgRule) {
    // The inner function captures the map by value, so it owns the strings that its returned
    // pointers lead into. A variable that is not in the map gives a null pointer, as `getenv`
    // does.
    auto lookup = [](const std::map<std::string, std::string>& vars) {
        return [vars](const char* name) -> const char* {
            const auto at = vars.find(name);
            return at == vars.end() ? nullptr : at->second.c_str();
        };
    };
    EXPECT_EQ(kt::airportDataDirectory(lookup({{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}})),
              "/d/kt4820/airports");
    // A relative XDG_DATA_HOME is passed over as if it were not set, and the path is built from
    // HOME. With neither variable the result is empty.
    EXPECT_EQ(kt::airportDataDirectory(lookup({{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}})),
              "/h/.local/share/kt4820/airports");
    EXPECT_EQ(kt::airportDataDirectory(lookup({})), "");
}

// Every text of the document, page by page, in the order laid out.
std::vector<std::string> textsOf(const rvx::Document& doc) {
    // The page breaks are lost here. Tests that care which page a text is on look at `pages`
    // themselves.
    std::vector<std::string> out;
    for (const rvx::Page& p : doc.pages)
        for (const rvx::PageText& t : p.texts) out.push_back(t.text);
    return out;
}

// The whole text must be equal; a part of a longer text does not count.
bool holds(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// A list of n channels: channel k at 118.000 + k * 0.175 MHz (wrapping
// below 136), of airports named by `airportOf`.
std::string channelList(int n, const std::function<std::string(int)>& airportOf,
                        bool marks = true) {
    std::string csv = "channel,frequency,comment,lockout,tx_inhibit\n";
    for (int k = 1; k <= n; ++k) {
        // Channel 1 is 118.175 and channel 50 is 126.750, so the lists of these tests stay below
        // the wrap. The step of 175 kHz keeps to multiples of 25 kHz and gives each channel its
        // own frequency.
        const int kHz = 118000 + (k * 175) % 18000;
        char f[16];
        std::snprintf(f, sizeof f, "%d.%03d", kHz / 1000, kHz % 1000);
        // For k = 12 the comment ends in "-S25", from 12 % 10 and 12 % 7. With marks, every fourth
        // channel is locked out and every third inhibited, so channel 12 has both.
        csv += std::to_string(k) + "," + f + "," + airportOf(k) + "-S" + std::to_string(k % 10) +
               std::to_string(k % 7) + "," + (marks && k % 4 == 0 ? "L" : "") + "," +
               (marks && k % 3 == 0 ? "I" : "") + "\n";
    }
    return csv;
}

std::string fourAirports(int k) {
    // Shares 50 channels out in runs: 1 to 13 are SFO, 14 to 25 OAK, 26 to 38 PAO and 39 to 50
    // SQL. For k = 14 the index is 52 / 50 = 1. k must lie from 1 to 50, as 51 would give index 4,
    // past the end.
    const char* names[] = {"SFO", "OAK", "PAO", "SQL"};
    return names[(k - 1) * 4 / 50];
}
std::string airportEach(int k) {
    // A different code for each channel: 1 gives AAB, 25 gives AAZ and 26 gives ABA. Every channel
    // then needs a heading of its own, which takes the most room on the page.
    return std::string("A") + static_cast<char>('A' + k / 26) + static_cast<char>('A' + k % 26);
}

// The layout together with the content it was made from, so that a test can compare what is on the
// page with what should be.
struct Laid {
    kt::card::LaidOutCard laid;
    CardContent card;
    const rvx::Document& doc() const { return laid.document; }
};
// Lays out the card without airport data. A given `service` is put on the channels of airport
// groups alone, as if the data had named it, to fill the service column with a text of known
// length.
Laid laidOut(const std::string& csv, const kt::card::Paper& paper,
             const kt::card::CardTitle& title = {"tower.RVX", "2024-05-01",
                                                 "tower.RVX  2024-05-01"},
             const std::string& service = "") {
    Laid l;
    l.card = kt::card::cardContent(imageWith(csv), test::model("V30"));
    for (auto& g : l.card.groups)
        for (auto& c : g.channels)
            if (g.kind == GroupKind::Airport) c.service = service;
    l.laid = kt::card::layoutCard(l.card, paper, title);
    return l;
}

const kt::card::Paper& kneeboard() {
    return *kt::card::paperNamed("kneeboard");
}

TEST(CardLayout, OnEveryPaperEachChannelInOrderOnThePageAndLegible) {
    for (const auto& [what, csv] : std::vector<std::pair<const char*, std::string>>{
             {"the plan", kPlan},
             {"fifty channels of four airports", channelList(50, fourAirports)},
             {"fifty airports", channelList(50, airportEach)}}) {
        for (const kt::card::Paper& paper : kt::card::papers()) {
            SCOPED_TRACE(std::string(what) + " on " + paper.name);
            const Laid l = laidOut(csv, paper, {"tower.RVX", "2024-05-01", ""}, "TOWER NORTH");
            EXPECT_EQ(l.doc().width, paper.width);
            EXPECT_EQ(l.doc().height, paper.height);
            // Number, frequency, service and comment of each channel, group by group.
            std::vector<std::string> want;
            // The expected texts follow the same walk over groups and channels that the layout
            // must take. Empty services and comments are left out, because no text is expected for
            // them.
            for (const auto& g : l.card.groups)
                for (const auto& c : g.channels) {
                    want.push_back(std::to_string(c.number));
                    want.push_back(c.frequency);
                    if (!c.service.empty()) want.push_back(c.service);
                    if (!c.comment.empty()) want.push_back(c.comment);
                }
            // A service may be cut to the column ("TOWER N...").
            auto is = [](const std::string& text, const std::string& wanted) {
                // A text ending in "..." passes if what stands before the dots begins the wanted
                // text.
                return text == wanted || (text.ends_with("...") &&
                                          wanted.starts_with(text.substr(0, text.size() - 3)));
            };
            const std::vector<std::string> texts = textsOf(l.doc());
            // `at` moves on when a text is the next one wanted and passes over the rest, such as
            // headings and marks. It reaches the end only if all wanted texts occur in this order.
            std::size_t at = 0;
            for (const std::string& t : texts)
                if (at < want.size() && is(t, want[at])) ++at;
            // The message is evaluated only on failure, when `at` is still inside `want`.
            EXPECT_EQ(at, want.size()) << "missing or out of order: " << want[at];
            for (const rvx::Page& p : l.doc().pages) {
                for (const rvx::PageText& t : p.texts) {
                    // All text keeps 10 units from each edge. `y` is the baseline, counted down
                    // from the top, so `y` less the size stands for the top of the text.
                    EXPECT_GE(t.x, 10) << t.text;
                    EXPECT_LE(t.x + rvx::monospaceWidth(t.text, t.size), paper.width - 10)
                        << t.text;
                    EXPECT_GE(t.y - t.size, 10) << t.text;
                    EXPECT_LE(t.y, paper.height - 10) << t.text;
                    // Each of the three lists has this frequency: it is channel 1 of the plan, and
                    // channel 20 of the generated lists, as 118000 + 20 * 175 = 121500.
                    if (t.text == "121.500") {
                        EXPECT_GE(t.size, kt::card::kSmallestFrequency);
                    }
                }
            }
            EXPECT_GE(l.laid.frequency, kt::card::kSmallestFrequency);
            EXPECT_LE(l.laid.frequency, kt::card::kLargestFrequency);
        }
    }
}

TEST(CardLayout, NoTwoTextsOfAPageOverlap) {
    for (const kt::card::Paper& paper : kt::card::papers()) {
        for (const std::string& csv : {std::string(kPlan), channelList(50, fourAirports)}) {
            SCOPED_TRACE(paper.name);
            const Laid l = laidOut(csv, paper, {"tower.RVX", "2024-05-01", "tower.RVX"}, "GROUND");
            for (const rvx::Page& p : l.doc().pages) {
                for (std::size_t i = 0; i < p.texts.size(); ++i) {
                    // Starting at i + 1 looks at each pair once and never at a text with itself.
                    for (std::size_t j = i + 1; j < p.texts.size(); ++j) {
                        const rvx::PageText &a = p.texts[i], &b = p.texts[j];
                        // Two texts are clear of each other if they are apart in one direction.
                        // Touching edges count as apart.
                        const bool apartX = a.x + rvx::monospaceWidth(a.text, a.size) <= b.x ||
                                            b.x + rvx::monospaceWidth(b.text, b.size) <= a.x;
                        // A text is taken to reach from its baseline up by three quarters of its
                        // size. At size 12 that is 9, so baselines at 100 and 109 just pass.
                        const bool apartY =
                            a.y <= b.y - b.size * 0.75 || b.y <= a.y - a.size * 0.75;
                        EXPECT_TRUE(apartX || apartY) << a.text << " / " << b.text;
                    }
                }
            }
        }
    }
}

// The print as large as the page allows: a short plan far larger than
// fifty channels, which still fit one kneeboard page, headings and WX
// channels with them, at 12 points or more.
TEST(CardLayout, TheLargestPrintThatFitsOnePage) {
    // Six channels from 121.000 to 126.000, three of PAO and three of SQL, so the short plan has
    // two headings to fit as well.
    std::string six = "channel,frequency,comment,lockout\n";
    for (int k = 1; k <= 6; ++k)
        six += std::to_string(k) + ",12" + std::to_string(k) + ".000," +
               (k <= 3 ? "PAO-" : "SQL-") + "TW" + std::to_string(k) + ",\n";
    const Laid shortPlan = laidOut(six, kneeboard(), {}, "TOWER NORTH");
    // 48 channels and two WX channels make the 50, which brings in the WX heading along with the
    // four airports.
    std::string fifty = channelList(48, fourAirports);
    fifty += "49,WX 1,,,\n50,WX 3,,L,\n";
    const Laid longPlan = laidOut(fifty, kneeboard(), {}, "CLEARANCE");
    EXPECT_GE(shortPlan.laid.frequency, 20);
    EXPECT_LE(shortPlan.laid.frequency, kt::card::kLargestFrequency);
    EXPECT_GT(shortPlan.laid.frequency, longPlan.laid.frequency);
    EXPECT_EQ(longPlan.doc().pages.size(), 1u);
    EXPECT_GE(longPlan.laid.frequency, kt::card::kSmallestFrequency);
    EXPECT_EQ(longPlan.laid.columns, 2);
    EXPECT_EQ(longPlan.card.channelCount(), 50);
    // Each frequency in the size the layout says.
    for (const rvx::PageText& t : longPlan.doc().pages[0].texts)
        if (t.bold && t.text.size() == 7 && t.text[3] == '.') {
            EXPECT_EQ(t.size, longPlan.laid.frequency);
        }

    // Bigger paper, bigger print.
    EXPECT_GT(laidOut(fifty, *kt::card::paperNamed("a4"), {}, "CLEARANCE").laid.frequency,
              longPlan.laid.frequency);
}

TEST(CardLayout, ASecondPageOnlyWhenTheSmallestPrintDoesNotFitOne) {
    for (const char* name : {"a5", "kneeboard"}) {
        SCOPED_TRACE(name);
        // With fifty airports there is a heading for each channel, about twice the lines of a list
        // with four airports.
        const Laid l = laidOut(channelList(50, airportEach), *kt::card::paperNamed(name));
        ASSERT_EQ(l.doc().pages.size(), 2u);
        // The print must be down at its smallest before a second page is taken.
        EXPECT_EQ(l.laid.frequency, kt::card::kSmallestFrequency);
        const std::vector<std::string> texts = textsOf(l.doc());
        EXPECT_TRUE(holds(texts, "page 1 of 2"));
        EXPECT_TRUE(holds(texts, "page 2 of 2"));
        // The title on both pages.
        EXPECT_EQ(l.doc().pages[1].texts[0].text, "tower.RVX");
    }
}

TEST(CardLayout, AGroupGoingOnInTheNextColumnHasItsHeadingAgain) {
    const Laid l = laidOut(channelList(50, fourAirports), kneeboard());
    int continued = 0;
    // Adds 1 for each text with that ending, as a bool counts as 0 or 1.
    for (const std::string& t : textsOf(l.doc())) continued += t.ends_with(" (cont.)");
    // One break falls inside a group. Groups that begin and end in the same column must not repeat
    // their heading.
    EXPECT_EQ(continued, 1);
}

TEST(CardLayout, HeadingsNameTheAirportAndTheLegendOnlyTheMarksUsed) {
    // The list is made without marks, so neither word of the legend may appear anywhere on the
    // card.
    Laid l = laidOut(channelList(8, fourAirports, false), kneeboard());
    std::vector<std::string> texts = textsOf(l.doc());
    EXPECT_TRUE(holds(texts, "SFO"));  // no data: the code
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(),
                             [](const std::string& t) { return t.find("lock-out") != t.npos; }));
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(),
                             [](const std::string& t) { return t.find("inhibit") != t.npos; }));

    CardContent card = kt::card::cardContent(imageWith(kPlan), test::model("V30"));
    // The names are set by hand, as `nameAirports` would set them. The heading then has ident, two
    // blanks and name in place of the code.
    card.groups[0].ident = "KSFO";
    card.groups[0].airportName = "SAN FRANCISCO";
    texts = textsOf(kt::card::layoutCard(card, kneeboard(), {}).document);
    EXPECT_TRUE(holds(texts, "KSFO  SAN FRANCISCO"));
    EXPECT_TRUE(holds(texts, "OTHER"));
    EXPECT_TRUE(holds(texts, "L lock-out  I Tx inhibit"));

    // Only a lock-out (of a WX channel): only its mark.
    l = laidOut("channel,frequency,comment,lockout\n1,121.500,SFO-TWR,\n2,WX 2,,L\n", kneeboard());
    // The legend is one text and `holds` compares it whole, so a legend that also named the
    // inhibit mark would fail here.
    EXPECT_TRUE(holds(textsOf(l.doc()), "L lock-out"));
}

TEST(CardLayout, TheTitleAndTheFootLine) {
    // The byte 0xff is not valid UTF-8. It is drawn as "?", while the document's title keeps the
    // bytes as given. The title is the first text laid out and the foot line the last.
    Laid l = laidOut(kPlan, kneeboard(),
                     {"KSFO - KSQL \xff", "", "tower.RVX  2024-05-01  airport data of 2024-04-20"});
    std::vector<std::string> texts = textsOf(l.doc());
    EXPECT_EQ(texts[0], "KSFO - KSQL ?");
    EXPECT_EQ(texts.back(), "tower.RVX  2024-05-01  airport data of 2024-04-20");
    EXPECT_EQ(l.doc().title, "KSFO - KSQL \xff");

    l = laidOut(kPlan, kneeboard());
    texts = textsOf(l.doc());
    // With a date given, it follows straight after the title, which the next check relies on to
    // find both.
    EXPECT_EQ(texts[0], "tower.RVX");
    EXPECT_EQ(texts[1], "2024-05-01");

    // A title too long for the line is cut short of the date.
    l = laidOut(kPlan, kneeboard(), {std::string(200, 'W'), "2024-05-01", ""});
    const rvx::PageText& title = l.doc().pages[0].texts[0];
    const rvx::PageText& date = l.doc().pages[0].texts[1];
    EXPECT_TRUE(title.text.ends_with("..."));
    EXPECT_LT(title.x + rvx::monospaceWidth(title.text, title.size), date.x);
}

TEST(CardFile, BesideTheCloneFileOrAsNamedWithItsExtension) {
    // The last extension gives way to .pdf, and a name without one gets it added. A point in a
    // directory name or at the start of the file name begins no extension: "dir.v2/plan" and
    // ".hidden" keep theirs.
    const std::pair<const char*, const char*> beside[] = {
        {"plan.RVX", "plan.pdf"},   {"/home/me/trip.rvx", "/home/me/trip.pdf"},
        {"plan", "plan.pdf"},       {"dir.v2/plan", "dir.v2/plan.pdf"},
        {".hidden", ".hidden.pdf"}, {"a.b.RVX", "a.b.pdf"},
    };
    for (const auto& [from, card] : beside) EXPECT_EQ(kt::card::cardPathFor(from), card);
    // An extension the user typed is kept, even one that is not pdf; the ending is added only to a
    // name that has none.
    const std::pair<const char*, const char*> named[] = {{"card", "card.pdf"},
                                                         {"card.PDF", "card.PDF"},
                                                         {"out/card", "out/card.pdf"},
                                                         {"notes.txt", "notes.txt"}};
    for (const auto& [given, card] : named) EXPECT_EQ(kt::card::withPdfExtension(given), card);
}

TEST(PdfWriter, OnePdfPageForEachPageOfTheDocument) {
    rvx::Document doc;
    doc.width = 360;
    doc.height = 576;
    doc.title = "card";
    doc.pages.resize(2);
    // The values are x, y, size, bold and text.
    doc.pages[0].texts.push_back({36, 72, 15, true, "121.500"});
    doc.pages[0].lines.push_back({36, 80, 300, 80, 1});
    // The text ends in the middle of a UTF-8 character. Writing must still succeed.
    doc.pages[1].texts.push_back({36, 72, 12, false, "not UTF-8 \xc3"});
    rvx::PdfWriter pdf;
    std::string bytes, reason;
    ASSERT_TRUE(pdf.write(doc, bytes, reason)) << reason;
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    // "/Type /Page" opens each page's dictionary, "/Type /Pages" their list.
    std::size_t pages = 0;
    // The search text is also the beginning of "/Type /Pages", so that match is found too.
    // Comparing 12 characters, the length of "/Type /Pages", leaves it out of the count.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 2u);
    // The media box has the document's width and height unchanged, with its origin at 0 0.
    EXPECT_NE(bytes.find("/MediaBox [ 0 0 360 576 ]"), std::string::npos);
}

TEST(DocumentText, PrintableAndFit) {
    // A tab and a line break become blanks, a valid two-byte character stays, and a stray byte
    // becomes "?".
    EXPECT_EQ(rvx::printableText("a\tb\nc\xc3\xa9\xff"), "a b c\xc3\xa9?");
    // Each of the three bytes is replaced by itself, not the sequence as one.
    EXPECT_EQ(rvx::printableText("\xed\xa0\x80"), "???");  // a surrogate is not UTF-8
    // Five bytes, three characters: the count is of characters, as widths on the page need.
    EXPECT_EQ(rvx::characterCount("\xc3\xa9t\xc3\xa9"), 3u);
    EXPECT_EQ(rvx::fitText("KSFO-KOAK", 20), "KSFO-KOAK");
    // The dots count towards the limit: 6 leaves room for three characters and "...".
    EXPECT_EQ(rvx::fitText("KSFO-KOAK", 6), "KSF...");
    // The limit is in characters, so a two-byte letter is never cut in half: 4 leaves one letter
    // and the dots.
    EXPECT_EQ(rvx::fitText("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4), "\xc3\xa9...");
    // Below three there is no room for the full dots, and the result is as many dots as fit.
    EXPECT_EQ(rvx::fitText("abcdef", 2), "..");
}

}  // namespace
