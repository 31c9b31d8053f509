// The airport data a flight is planned from, and the airports along a
// route: a small world on the equator whose distances are known by hand
// (one degree of arc is 60.04 nm on the Earth's mean sphere).
//
//   XSTA (0, 0) --- leg 1 along the equator --- XMID (0, 1)
//                                                  |  leg 2 north along 1°E
//                                                XEND (1, 1)
#include "AirportData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RouteCorridor.h"

namespace {

// 2 nm south of the equator is -0.033311°, 4 nm north 0.066622°.
constexpr const char* kAirports =
    "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\"\n"
    "1,\"XSTA\",\"small_airport\",\"Start Field\",0,0,10\n"
    "2,\"XMID\",\"small_airport\",\"Middle Field\",0,1,10\n"
    "3,\"XEND\",\"small_airport\",\"End Field\",1,1,10\n"
    "4,\"XFOU\",\"small_airport\",\"Four Miles North\",0.066622,0.5,10\n"
    "5,\"XTWO\",\"small_airport\",\"Two Miles South\",-0.033311,0.2,10\n"
    "6,\"XPAS\",\"small_airport\",\"Past The Middle\",0.016655,1.2,10\n"
    "7,\"XBEF\",\"small_airport\",\"Before The Start\",0,-0.2,10\n"
    "8,\"XCLO\",\"small_airport\",\"Close To Leg Two\",0.5,1.03,10\n"
    "9,\"XNOF\",\"small_airport\",\"No Frequencies\",0.01,0.4,10\n";

// Nine rows for eight airports: XFOU has two, a tower and a ground, and XNOF has none. The counts
// and the gaps in the results below rest on this, so a row added here changes what several tests
// expect.
constexpr const char* kFrequencies =
    "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n"
    "1,1,\"XSTA\",\"TWR\",\"START TOWER\",118.1\n"
    "2,2,\"XMID\",\"TWR\",\"MIDDLE TOWER\",118.2\n"
    "3,3,\"XEND\",\"TWR\",\"END TOWER\",118.3\n"
    "4,4,\"XFOU\",\"TWR\",\"FOUR TOWER\",118.4\n"
    "5,4,\"XFOU\",\"GND\",\"FOUR GROUND\",121.7\n"
    "6,5,\"XTWO\",\"TWR\",\"TWO TOWER\",118.5\n"
    "7,6,\"XPAS\",\"TWR\",\"PAST TOWER\",118.6\n"
    "8,7,\"XBEF\",\"TWR\",\"BEFORE TOWER\",118.7\n"
    "9,8,\"XCLO\",\"CTAF\",\"CTAF\",122.8\n";

// The readers report by string: empty means the text was accepted, anything else is the reason for
// refusal. EXPECT lets a test go on after a failure here, so a broken reader shows up first at
// these two lines.
radio::AirportData world() {
    radio::AirportData data;
    EXPECT_EQ(data.readAirports(kAirports), "");
    EXPECT_EQ(data.readFrequencies(kFrequencies), "");
    return data;
}

// The route turns a right angle at XMID, so a place near the corner can lie beyond the end of one
// leg and still be beside the other.
const std::vector<std::string> kRoute = {"XSTA", "XMID", "XEND"};

// One line of text carries ident, rounded distance and leg, so comparing the lists checks all
// three and the order as well.
std::vector<std::string> texts(const std::vector<radio::NearAirport>& near) {
    std::vector<std::string> out;
    for (const radio::NearAirport& a : near) out.push_back(radio::nearAirportText(a));
    return out;
}

// The lookup by name takes lower case, and an unknown ident gives an empty name. The ASSERT lines
// stop the test before a null pointer or a missing second row would be used.
TEST(AirportData, NamesFrequenciesAndPlacesByIdent) {
    const radio::AirportData data = world();
    EXPECT_EQ(data.name("xfou"), "Four Miles North");
    EXPECT_EQ(data.name("KXYZ"), "");
    ASSERT_NE(data.airport("XEND"), nullptr);
    EXPECT_DOUBLE_EQ(data.airport("XEND")->latitude, 1.0);
    const std::vector<radio::AirportRow> rows = data.frequencies("XFOU");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].type, "GND");
    EXPECT_EQ(rows[1].mhz, "121.7");
    EXPECT_TRUE(data.frequencies("XNOF").empty());
    EXPECT_EQ(data.airportsWithFrequencies().size(), 8u) << "XNOF has none";
}

TEST(AirportData, WhatIsNotTheirLayoutOrNotWholeIsRefused) {
    const struct {
        std::string text;
        // Only the start of the message: the loop cuts the reader's answer to this length, so more
        // words may follow.
        const char* reason;
        // Picks the reader: true for readFrequencies, false for readAirports.
        bool frequencies;
    } cases[] = {
        {"<html><body>Not Found</body></html>\n", "not OurAirports' airports.csv", false},
        {"", "the file is empty", false},
        {std::string(kAirports) + "10,\"XCUT\",\"small_airport\"\n",
         "line 11: 3 fields, the header line has 7", false},
        {std::string(kAirports) + "10,\"XBAD\",\"heliport\",\"Bad\",north,0,1\n",
         "line 11, latitude_deg north: not a number of degrees", false},
        {std::string(kAirports) + "10,\"XBAD\",\"heliport\",\"Bad\",0,190,1\n",
         "line 11, longitude_deg 190: not a number of degrees", false},
        {"\"id\",\"ident\",\"name\"\n1,\"X\",\"Y\"\n", "not OurAirports' airport-frequencies.csv",
         true},
        {std::string(kFrequencies) + "10,8,\"XCLO\",\"CTAF\"\n",
         "line 11: 4 fields, the header line has 6", true},
    };
    for (const auto& c : cases) {
        radio::AirportData data;
        const std::string why =
            c.frequencies ? data.readFrequencies(c.text) : data.readAirports(c.text);
        EXPECT_EQ(why.substr(0, std::string(c.reason).size()), c.reason) << c.text;
        EXPECT_TRUE(data.airports().empty() && data.frequencyList().size() == 0) << c.text;
    }
}

// Dates are counted in seconds. An age of exactly 28 days still gives no notice; 62 days gives
// one, with the age in whole days.
TEST(AirportData, ItsAgeIsSaidPastOneCycle) {
    const std::int64_t day = 24 * 60 * 60, date = 20000 * day + 12 * 60 * 60;
    EXPECT_EQ(radio::dataAgeNotice(date, date + 28 * day), "");
    EXPECT_EQ(
        radio::dataAgeNotice(date, date + 62 * day),
        "airport data of " + radio::dataDateText(date) + ", 62 days old: kt4820 --airports update");
    EXPECT_EQ(radio::dataAgeNotice(0, date), "") << "a date not known says nothing";
    radio::AirportData data;
    data.airportsDate = date;
    data.frequenciesDate = date - day;
    EXPECT_EQ(data.date(), date - day) << "the older file's";
}

// Distance is measured square to a leg, and only where that foot falls on the leg. XFOU is
// 0.066622 * 60.04 = 4.0 nm north of leg 1, XCLO 0.03 * 60.04 = 1.8 nm east of leg 2. The list
// runs in the order passed, not by distance, so XCLO comes last though it is nearest. The route's
// own airports are never listed.
TEST(RouteCorridor, FourMilesOffComesInAtFiveNotAtThree) {
    const radio::AirportData data = world();
    EXPECT_EQ(texts(radio::airportsNearRoute(data, kRoute, 5)),
              (std::vector<std::string>{"XTWO 2.0 nm off XSTA-XMID", "XFOU 4.0 nm off XSTA-XMID",
                                        "XCLO 1.8 nm off XMID-XEND"}))
        << "XPAS lies past the end of the first leg, XBEF before its start, XNOF has no "
           "frequencies";
    EXPECT_EQ(texts(radio::airportsNearRoute(data, kRoute, 3)),
              (std::vector<std::string>{"XTWO 2.0 nm off XSTA-XMID", "XCLO 1.8 nm off XMID-XEND"}));
    // Width 0 finds nothing, not even the route's airports, which lie at distance 0.
    EXPECT_TRUE(radio::airportsNearRoute(data, kRoute, 0).empty());
    // XPAS, past the end of the first leg, is along the second, 12 nm off;
    // XBEF, as near the start of the first, is along none.
    EXPECT_EQ(
        texts(radio::airportsNearRoute(data, kRoute, 13)),
        (std::vector<std::string>{"XTWO 2.0 nm off XSTA-XMID", "XFOU 4.0 nm off XSTA-XMID",
                                  "XPAS 12.0 nm off XMID-XEND", "XCLO 1.8 nm off XMID-XEND"}));
}

// routeOrder merges two lists: the route keeps its order, and each airport found goes in after the
// start of its leg. XTWO at 0.2°E thus comes before XFOU at 0.5°E, both between XSTA and XMID.
TEST(RouteCorridor, TheAirportsAlongGoBetweenTheRoutesInTheOrderPassed) {
    const radio::AirportData data = world();
    const std::vector<radio::NearAirport> near = radio::airportsNearRoute(data, kRoute, 5);
    EXPECT_EQ(radio::routeOrder(kRoute, near),
              (std::vector<std::string>{"XSTA", "XTWO", "XFOU", "XMID", "XCLO", "XEND"}));
    // The corridor is searched again for the reversed route, since the legs, and the distances
    // along them, now start from the other end.
    const std::vector<std::string> back = {"XEND", "XMID", "XSTA"};
    EXPECT_EQ(radio::routeOrder(back, radio::airportsNearRoute(data, back, 5)),
              (std::vector<std::string>{"XEND", "XCLO", "XMID", "XFOU", "XTWO", "XSTA"}))
        << "flown the other way, from the start of each leg";
    // One of the named services is enough: XTWO stays with a tower alone, and XFOU has both. The
    // order of the list is kept.
    EXPECT_EQ(texts(radio::withServices(data, near, std::set<std::string>{"TWR", "GND"})),
              (std::vector<std::string>{"XTWO 2.0 nm off XSTA-XMID", "XFOU 4.0 nm off XSTA-XMID"}))
        << "XCLO has only a CTAF";
}

TEST(RouteCorridor, ARouteOfOneAirportTakesThoseAroundIt) {
    const radio::AirportData data = world();
    EXPECT_EQ(texts(radio::airportsNearRoute(data, {"XSTA"}, 13)),
              (std::vector<std::string>{"XBEF 12.0 nm off XSTA", "XTWO 12.2 nm off XSTA"}));
}

}  // namespace
