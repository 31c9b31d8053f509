// File > Plan flight: the airport picker on the kept airport data (the Bay
// Area fixture of tests/data/airports), the corridor along the route with
// each airport's distance, the data's age, no data at all; and F2 in the
// picker's preview, which changes a row's comment by the COMMENT cell's
// rules before the import.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "Airports.h"
#include "ChannelOps.h"
#include "Harness.h"
#include "KeyScript.h"
#include "TempDir.h"

namespace {

using namespace rvx::keys;
using test::Keys;
using test::typed;
using test::operator+;  // NOLINT(misc-unused-using-decls): the check misses operators

constexpr std::int64_t kDay = 24 * 60 * 60;
// The rows of the box at 80 x 24 on the kept data.
constexpr int kCorridorRow = 5, kServiceRow = 6, kPreviewTop = 10, kSummaryRow = 22;

// The fixture kept as --airports update keeps it, its files daysOld old.
struct KeptData {
    explicit KeptData(int daysOld) {
        const std::int64_t when = static_cast<std::int64_t>(std::time(nullptr)) - daysOld * kDay;
        for (const char* name : {"airports.csv", "airport-frequencies.csv"}) {
            std::filesystem::copy_file(test::fixture(std::string("airports/") + name),
                                       dir.file(name));
            rvx::PosixFileSystem().setModificationTime(dir.file(name), when);
        }
    }
    test::TempDir dir;
};

// What the rows above the status line say, as one text (a notice too long
// for the status line goes there).
std::string saidAbove(const test::Harness& h) {
    std::string text;
    for (int row = h.console.height() - 2; row < h.console.height(); ++row) {
        const std::string part = test::rtrim(h.text(row, 1, h.console.width()));
        const std::size_t from = part.find_first_not_of(' ');
        if (from != std::string::npos) text += (text.empty() ? "" : " ") + part.substr(from);
    }
    return text;
}

kt::Settings keptIn(const std::string& directory) {
    kt::Settings s = test::defaultSettings();
    s.airportDirectory = directory;
    return s;
}

class PlanFlight : public ::testing::Test {
  protected:
    explicit PlanFlight(int daysOld = 2) : kept(daysOld), h(keptIn(kept.dir.path()), 80, 24) {}
    void SetUp() override { ASSERT_TRUE(h.start()); }

    // File > Plan flight and the keys in the picker. A run whose keys ended
    // inside the picker left Plan flight chosen: the next one opens the
    // picker afresh.
    void plan(const Keys& keys) {
        const bool open = h.program->runState().menuPath.depth() > 1;
        h.run((open ? Keys{} : Keys{Esc, "F", "P"}) + keys);
    }
    std::string line(int row) const { return test::rtrim(h.text(row, 4, h.console.width() - 6)); }
    std::vector<std::string> preview() const {
        std::vector<std::string> rows;
        for (int r = kPreviewTop; r < kSummaryRow - 1 && !line(r).empty(); ++r)
            rows.push_back(line(r));
        return rows;
    }
    std::string status() const { return test::rtrim(h.text(h.console.height(), 1, 60)); }
    std::string said() const { return saidAbove(h); }
    std::string comments() const {
        std::string out;
        for (int n = 1; n <= 50; ++n) {
            const std::string c = radio::channelComment(
                radio::channelBytes(*h.program->radio().model, h.program->image(), n));
            if (!c.empty()) out += c + " ";
        }
        return out;
    }

    KeptData kept;
    test::Harness h;
};

TEST_F(PlanFlight, TheRouteAndTheAirportsAlongItFromTheKeptData) {
    const auto before = h.program->image().bytes();
    plan(typed("kpao ksql koak") + Keys{Tab} + typed("7"));
    EXPECT_NE(h.row(2).find("AIRPORTS FROM THE AIRPORT DATA OF 20"), std::string::npos) << h.row(2);
    EXPECT_EQ(line(kCorridorRow),
              "Corridor: 7     nm  KSFO 6.6 nm off KSQL-KOAK, KHWD 5.1 nm off KSQL-KOAK");
    EXPECT_EQ(line(kServiceRow), "Services: [x]TWR 6  [x]GND 5  [x]ATIS 4  [ ]CTAF 1  [ ]AWOS 1");
    EXPECT_EQ(preview(),
              (std::vector<std::string>{
                  "   2  118.600  PAO-TWR  KPAO TWR     PALO ALTO TOWER",
                  "   3  125.000  PAO-GND  KPAO GND     PALO ALTO GROUND",
                  "   4  135.275  PAO-ATI  KPAO ATIS    ATIS",
                  "   5  119.000  SQL-TWR  KSQL TWR     SAN CARLOS TOWER",
                  "   6  121.600  SQL-GND  KSQL GND     SAN CARLOS GROUND",
                  "   7  120.500  SFO-TWR  KSFO TWR     6.6 nm off KSQL-KOAK  SAN FRANCISCO T",
                  "   8  121.800  SFO-GND  KSFO GND     6.6 nm off KSQL-KOAK  SFO GROUND",
                  "   9  118.850  SFO-ATI  KSFO ATIS    6.6 nm off KSQL-KOAK  ATIS",
                  "  10  120.200  HWD-TWR  KHWD TWR     5.1 nm off KSQL-KOAK  HAYWARD TOWER",
                  "  11  121.400  HWD-GND  KHWD GND     5.1 nm off KSQL-KOAK  HAYWARD GROUND",
                  "  12  126.700  HWD-ATI  KHWD ATIS    5.1 nm off KSQL-KOAK  ATIS"}))
        << "KNUQ, 1.1 nm off the line from KPAO, lies before the start of its leg";
    EXPECT_EQ(line(kSummaryRow), "15 go in; 34 channels left unused; 2 airports along the route");

    // Narrower: KSFO, 6.6 nm off, goes; KHWD, 5.1 nm off, stays.
    const Keys route = typed("kpao ksql koak") + Keys{Tab};
    plan(route + typed("6"));
    EXPECT_EQ(line(kCorridorRow), "Corridor: 6     nm  KHWD 5.1 nm off KSQL-KOAK");
    plan(route + typed("1000"));
    EXPECT_EQ(line(kCorridorRow), "Corridor: 1000  nm: a number from 0 to 500, please");
    plan(route);
    EXPECT_EQ(line(kCorridorRow), "Corridor:       nm  (the airports along each leg of the route)");

    plan(route + typed("7") + Keys{Enter});
    EXPECT_EQ(comments(),
              "PAO-TWR PAO-GND PAO-ATI SQL-TWR SQL-GND SFO-TWR SFO-GND SFO-ATI HWD-TWR HWD-GND "
              "HWD-ATI OAK-TW1 OAK-TW2 OAK-GND OAK-ATI ");
    EXPECT_EQ(said(),
              "Imported 15 channels; along the route: KSFO 6.6 nm off KSQL-KOAK, KHWD 5.1 "
              "nm off KSQL-KOAK");
    h.run({ctrl('Z')});
    EXPECT_EQ(h.program->image().bytes(), before) << "one undo step";
}

TEST_F(PlanFlight, AnIdentNotInTheDataIsSaidAndNothingGoesIn) {
    const auto before = h.program->image().bytes();
    plan(typed("KPAO KXYZ CA35") + Keys{Tab} + typed("10") + Keys{Enter});
    EXPECT_EQ(line(4), "          Not in the list: KXYZ  No frequencies: CA35");
    EXPECT_EQ(line(kCorridorRow), "Corridor: 10    nm  (no airport along the route)")
        << "a route not whole has no legs";
    EXPECT_EQ(line(kSummaryRow), "airport KXYZ: not in the file");
    EXPECT_EQ(h.program->image().bytes(), before);
    plan({Esc});
    EXPECT_EQ(status().substr(0, 42), "Nothing imported from the airport data of ");
}

class OldPlanFlight : public PlanFlight {
  protected:
    OldPlanFlight() : PlanFlight(62) {}
};

TEST_F(OldPlanFlight, DataOlderThanACycleSaysItsAge) {
    plan({});
    EXPECT_NE(line(kSummaryRow).find(", 62 days old: kt4820 --airports update"), std::string::npos)
        << line(kSummaryRow);
    plan(typed("K"));
    EXPECT_EQ(line(kSummaryRow).find("days old"), std::string::npos) << "until the first key";
}

TEST(PlanFlightWithoutData, SaysHowToGetItAndLoadStillWorks) {
    test::TempDir empty;
    test::Harness h(keptIn(empty.path() + "/airports"), 80, 24);
    ASSERT_TRUE(h.start());
    h.run({Esc, "F", "P"});
    EXPECT_EQ(saidAbove(h), "No airport data in " + empty.path() +
                                "/airports: kt4820 --airports update (or File > Load a list)");
    EXPECT_EQ(h.program->runState().menuPath, "63") << "back on the table";
    h.run(Keys{Esc, "F", "L", Home, Del, Del, Del, Del, Del} +
          typed(test::fixture("airport-frequencies.csv")) + Keys{Enter});
    EXPECT_NE(h.row(2).find("AIRPORTS FROM airport-frequencies.csv"), std::string::npos)
        << "File > Load of a list, as before";
}

// F2 in the preview of File > Load's picker: the comment, typed in place.
class CommentInPreview : public PlanFlight {};

TEST_F(CommentInPreview, ChangedByTheCellsRulesBeforeTheImport) {
    // KPAO's CTAF on too (skipped: the tower's frequency); on the preview's
    // second row (KPAO's ground), F2.
    const Keys toGround =
        typed("KPAO") + Keys{Tab, Tab, Right, Right, Right, Space, Tab, Down, F(2)};
    plan(toGround);
    EXPECT_EQ(line(kSummaryRow),
              "Comment: A-Z 0-9 - and blank, as ABC-DEF. Enter keeps it, Esc leaves it");
    EXPECT_EQ(h.console.cursorRow(), kPreviewTop + 1);
    EXPECT_EQ(h.console.cursorCol(), 4 + 15 + 7) << "after the comment planned";
    // A text the cell refuses: the reason, and the editor stays.
    plan(toGround + Keys{ctrl('U')} + typed("A-B-C") + Keys{Enter});
    EXPECT_EQ(line(kSummaryRow), "A-B-C: a comment holds 3 + 3 characters: ABC-DEF or ABC DEF");
    const Keys changed = toGround + Keys{ctrl('U')} + typed("kpaox") + Keys{Enter};
    plan(changed);
    EXPECT_EQ(line(kSummaryRow), "kpaox stored as KPA-OX") << "the cell's note";
    EXPECT_EQ(line(kPreviewTop + 1), "   3  125.000  KPA-OX   KPAO GND     PALO ALTO GROUND");
    // Esc leaves a comment as it was.
    plan(changed + Keys{Up, F(2), ctrl('U')} + typed("XYZ") + Keys{Esc});
    EXPECT_EQ(line(kPreviewTop), "   2  118.600  PAO-TWR  KPAO TWR     PALO ALTO TOWER");
    // A skipped row has none to change.
    plan(changed + Keys{PgDn, F(2)});
    EXPECT_EQ(line(kSummaryRow), "Only a row that goes in has a comment to change (F2).");
    plan(changed + Keys{Enter});
    EXPECT_EQ(comments(), "PAO-TWR KPA-OX  PAO-ATI ");
}

TEST_F(CommentInPreview, TheHelpNamesTheKey) {
    plan({F(1)});
    EXPECT_NE(h.screen().find("F2          in the preview: changes the comment of the row"),
              std::string::npos)
        << h.screen();
}

}  // namespace
