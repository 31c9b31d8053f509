// The airport picker that File > Load of a published frequency list opens:
// the idents typed (one not in the list said at once), the services toggled,
// the preview with each row's channel and why a row is skipped, Esc that
// changes nothing, Enter that imports as one undo step, the question when
// the radio holds an airport's channels, F1, and the box at any size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Airports.h"
#include "ChannelOps.h"
#include "DefaultRadio.h"
#include "Harness.h"
#include "KeyScript.h"
#include "TempDir.h"
#include "text/Text.h"

namespace {

using namespace rvx::keys;
using test::Keys;
using test::typed;
using test::operator+;  // NOLINT(misc-unused-using-decls): the check misses operators

const std::string kList = test::fixture("airport-frequencies.csv");

// The rows of the box at 80 x 24.
constexpr int kIdentRow = 3, kNoteRow = 4, kServiceRow = 5, kSummaryRow = 22;

class Picker : public ::testing::Test {
  protected:
    explicit Picker(int width = 80, int height = 24) : h(test::defaultSettings(), width, height) {}
    void SetUp() override { ASSERT_TRUE(h.start()); }

    // File > Load of a list, and the keys in the picker it opens. A run
    // whose keys ended inside the picker left Load open: the next one
    // starts at its file dialog again.
    void load(const std::string& path, const Keys& keys) {
        const bool inLoad = h.program->runState().menuPath.depth() > 1;
        h.run((inLoad ? Keys{} : Keys{Esc, "F", "L"}) + Keys{Home, Del, Del, Del, Del, Del} +
              typed(path) + Keys{Enter} + keys);
    }
    void pick(const Keys& keys) { load(kList, keys); }

    // A row of the box's text (from column 4), trailing blanks removed.
    std::string line(int row) const { return test::rtrim(h.text(row, 4, h.console.width() - 6)); }
    // The preview's rows from `from` until a blank one.
    std::vector<std::string> preview(int from) const {
        std::vector<std::string> rows;
        const int divider = h.console.height() - 3;
        for (int r = from; r < divider && !line(r).empty(); ++r) rows.push_back(line(r));
        return rows;
    }
    bool inverted(int row, int col) const {
        const rvx::Cell c = h.cell(row, col);
        return c.fg == 0 && c.bg == 7;
    }
    std::string status() const { return test::rtrim(h.text(h.console.height(), 1, 60)); }
    const rvx::MemoryImage& image() const { return h.program->image(); }
    std::string comment(int channel) const {
        return radio::channelComment(radio::channelBytes(radio::defaultModel(), image(), channel));
    }

    test::Harness h;
};

TEST_F(Picker, TheIdentsTypedShowTheirServicesAndThePreviewAtOnce) {
    const auto before = image().bytes();
    pick(typed("ksfo kxyz"));
    EXPECT_NE(h.row(2).find("AIRPORTS FROM airport-frequencies.csv"), std::string::npos);
    EXPECT_EQ(line(kIdentRow), "Airports: ksfo kxyz");
    EXPECT_EQ(h.console.cursorRow(), kIdentRow);
    EXPECT_EQ(h.console.cursorCol(), 4 + 10 + 9);
    EXPECT_TRUE(h.console.cursorVisible());
    EXPECT_EQ(line(kNoteRow), "          Not in the list: KXYZ");
    EXPECT_EQ(line(kServiceRow), "Services: [x]TWR 2  [x]GND 1  [x]ATIS 1  [ ]CLD 1");
    EXPECT_EQ(line(8), "  CH  FREQ.    COMMENT  FROM");
    EXPECT_EQ(preview(9),
              (std::vector<std::string>{
                  "   2  120.500  SFO-TWR  KSFO TWR     SAN FRANCISCO TOWER",
                  "   3  121.800  SFO-GND  KSFO GND     SFO GROUND",
                  "   4  118.850  SFO-ATI  KSFO ATIS    ATIS",
                  "   -  120.500           KSFO TWR     skipped: the same frequency of KSFO i"}));
    EXPECT_EQ(line(kSummaryRow), "airport KXYZ: not in the file");
    EXPECT_TRUE(inverted(kSummaryRow, 4));
    // Enter while an ident is not in the list imports nothing.
    pick(typed("ksfo kxyz") + Keys{Enter});
    EXPECT_EQ(line(kSummaryRow), "airport KXYZ: not in the file");
    EXPECT_EQ(image().bytes(), before);

    pick(typed("ksfo kxyz") + Keys{Backspace, Backspace, Backspace, Backspace});
    EXPECT_EQ(line(kNoteRow), "");
    EXPECT_EQ(line(kSummaryRow), "3 go in, 1 skipped; 46 channels left unused");
    EXPECT_FALSE(inverted(kSummaryRow, 4));
    // Nothing typed: the summary says what to do, and Enter does nothing.
    pick({Enter});
    EXPECT_EQ(line(kServiceRow), "Services: (those of the airports typed)");
    EXPECT_EQ(line(kSummaryRow), "Type the idents of the airports first (KSFO KOAK).");
    EXPECT_EQ(image().bytes(), before);
}

// Idents beyond ASCII are taken as typed, in either case, and every text of
// the list shows with its control characters written out (a list holds no
// C0 control but the tab: it would be binary data), never sent raw.
TEST_F(Picker, IdentsBeyondAsciiAndControlCharactersOfTheList) {
    test::TempDir dir;
    const std::string list = dir.write(
        "koeln.csv",
        "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n"
        "1,1,\"KÖLN\",\"TWR\",\"TOWER\t\x7F]0;pwned\",124.975\n"
        "2,1,\"KÖLN\",\"GND\",\"Zürich\xC2\x9B"
        "2J\",121.725\n");
    for (const Keys& ident : {typed("K\x99LN"), typed("k\x94ln")}) {
        load(list, ident);
        EXPECT_EQ(line(kNoteRow), "") << line(kNoteRow);
        EXPECT_EQ(line(kSummaryRow), "2 go in; 47 channels left unused");
        EXPECT_EQ(preview(9), (std::vector<std::string>{
                                  "   2  124.975  KLN-TWR  KÖLN TWR     TOWER\\t\\x7F]0;pwned",
                                  "   3  121.725  KLN-GND  KÖLN GND     Zürich\\xC2\\x9B2J"}));
        h.run({Esc});
    }
    load(list, typed("K\x99LX"));
    EXPECT_EQ(line(kNoteRow), "          Not in the list: KÖLX");
    EXPECT_EQ(line(kSummaryRow), "airport KÖLX: not in the file");
}

// Each control character a list may hold (the tab, DEL and every C1 one;
// any other C0 one makes the file binary data) is written out in the preview.
TEST_F(Picker, EachControlCharacterOfADescriptionIsWrittenOut) {
    test::TempDir dir;
    std::vector<std::string> controls = {"\t", "\x7F"};
    for (int c = 0x80; c < 0xA0; ++c)
        controls.push_back(std::string("\xC2") + static_cast<char>(c));
    for (const std::string& c : controls) {
        const std::string list =
            dir.write("list.csv",
                      "airport_ident,type,description,frequency_mhz\nKSFO,TWR,A" + c + "B,120.5\n");
        load(list, typed("KSFO"));
        const std::vector<std::string> rows = preview(9);
        ASSERT_EQ(rows.size(), 1u) << rvx::shownText(c);
        EXPECT_EQ(rows[0], "   2  120.500  SFO-TWR  KSFO TWR     A" + rvx::shownText(c) + "B");
        h.run({Esc});
    }
}

TEST_F(Picker, ServicesToggledChangeThePreview) {
    // Tab to the services, on to CLD, on with Space.
    pick(typed("KSFO KSJC") + Keys{Tab, Right, Right, Right, Space});
    EXPECT_EQ(line(kServiceRow), "Services: [x]TWR 4  [x]GND 2  [x]ATIS 2  [x]CLD 2");
    EXPECT_TRUE(inverted(kServiceRow, 4 + 10 + 31));  // the focus on CLD
    EXPECT_FALSE(inverted(kServiceRow, 4 + 10 + 20));
    EXPECT_FALSE(h.console.cursorVisible());
    const std::string skipped =
        "   -  120.500           KSFO TWR     skipped: the same frequency of KSFO i";
    EXPECT_EQ(preview(9), (std::vector<std::string>{
                              "   2  120.500  SFO-TWR  KSFO TWR     SAN FRANCISCO TOWER",
                              "   3  121.800  SFO-GND  KSFO GND     SFO GROUND",
                              "   4  118.850  SFO-ATI  KSFO ATIS    ATIS",
                              "   5  118.200  SFO-CLD  KSFO CLD     CLEARANCE DELIVERY",
                              "   6  120.100  SJC-TW1  KSJC TWR     SAN JOSE TOWER",
                              "   7  124.000  SJC-TW2  KSJC TWR     SAN JOSE TOWER",
                              "   8  121.700  SJC-GND  KSJC GND     SAN JOSE GROUND",
                              "   9  126.950  SJC-ATI  KSJC ATIS    ATIS",
                              "  10  118.000  SJC-CLD  KSJC CLD     CLEARANCE DELIVERY", skipped}));
    EXPECT_EQ(line(kSummaryRow), "9 go in, 1 skipped; 40 channels left unused");
    // TWR off: the towers go, the one left of SJC's two is not numbered.
    pick(typed("KSFO KSJC") + Keys{Tab, Space, Right, Space});
    EXPECT_EQ(line(kServiceRow), "Services: [ ]TWR 4  [ ]GND 2  [x]ATIS 2  [ ]CLD 2");
    EXPECT_EQ(preview(9), (std::vector<std::string>{"   2  118.850  SFO-ATI  KSFO ATIS    ATIS",
                                                    "   3  126.950  SJC-ATI  KSJC ATIS    ATIS"}));
    // Every service off: nothing goes in, and Enter says so.
    const auto before = image().bytes();
    pick(typed("KSFO") + Keys{Tab, Space, Right, Space, Right, Space});
    EXPECT_EQ(line(kSummaryRow), "0 go in; 49 channels left unused");
    pick(typed("KSFO") + Keys{Tab, Space, Right, Space, Right, Space, Enter});
    EXPECT_EQ(line(kSummaryRow), "Nothing goes in: turn a service on (Space).");
    EXPECT_EQ(image().bytes(), before);
}

TEST_F(Picker, EscLeavesEverythingAsItWas) {
    const auto before = image().bytes();
    const std::string path = h.program->runState().menuPath.text();
    pick(typed("KSFO") + Keys{Esc});
    EXPECT_EQ(image().bytes(), before);
    EXPECT_EQ(status(), "Nothing imported from airport-frequencies.csv");
    EXPECT_EQ(h.program->history().undoable(), 0u);
    EXPECT_EQ(h.program->runState().menuPath, path);
    EXPECT_EQ(h.row(2).find("AIRPORTS FROM"), std::string::npos);  // the box is gone
}

// Four airports of a flight: Enter imports them as the preview said, in one
// step that Ctrl+Z takes back whole and Ctrl+Y makes again.
TEST_F(Picker, EnterImportsThePreviewAsOneUndoStep) {
    const auto before = image().bytes();
    pick(typed("ksfo ksjc kpao ksql") + Keys{Enter});
    EXPECT_EQ(status(), "Imported 12 channels from airport-frequencies.csv");
    EXPECT_EQ(h.program->runState().menuPath, "61");
    const char* comments[] = {"SFO-TWR", "SFO-GND", "SFO-ATI", "SJC-TW1", "SJC-TW2", "SJC-GND",
                              "SJC-ATI", "PAO-TWR", "PAO-GND", "PAO-ATI", "SQL-TWR", "SQL-GND"};
    for (int n = 2; n <= 13; ++n) EXPECT_EQ(comment(n), comments[n - 2]) << n;
    EXPECT_FALSE(radio::channelInUse(radio::defaultModel(), image(), 14));
    EXPECT_NE(h.row(13).find("  6 ║ 124.000 │  >  │ SJC-TW2 │"), std::string::npos);
    EXPECT_EQ(h.program->history().undoable(), 1u);
    const auto after = image().bytes();
    h.run({ctrl('Z')});
    EXPECT_EQ(image().bytes(), before);
    h.run({ctrl('Y')});
    EXPECT_EQ(image().bytes(), after);
}

// The radio holds SJC's channels: Enter asks, R replaces them in place (the
// other channels stay byte for byte), A adds beside them.
TEST_F(Picker, ChannelsOfAnAirportInTheRadioAreReplacedOrAddedAsAnswered) {
    pick(typed("KSFO KSJC") + Keys{Enter});
    const rvx::MemoryImage before = image();
    test::TempDir dir;
    std::string edition = test::fixtureText("airport-frequencies.csv");
    edition.replace(edition.find("TOWER\",124\n"), 11, "TOWER\",124.1\n");
    const std::string path = dir.write("edition.csv", edition);

    load(path, typed("KSJC") + Keys{Enter});
    EXPECT_EQ(line(6),
              "In the radio: SJC 4              ( ) replace in place  ( ) add beside them");
    EXPECT_EQ(line(kSummaryRow),
              "Replace the airports' channels in place (R), or add beside them (A)?");
    EXPECT_TRUE(inverted(6, 37) && inverted(6, 77));  // the question has the focus
    EXPECT_EQ(image().bytes(), before.bytes());

    load(path, typed("KSJC") + Keys{Enter, "r"});
    EXPECT_EQ(line(6),
              "In the radio: SJC 4              (*) replace in place  ( ) add beside them");
    EXPECT_TRUE(inverted(6, 37) && !inverted(6, 77));
    EXPECT_EQ(preview(9), (std::vector<std::string>{
                              "   5  120.100  SJC-TW1  KSJC TWR     as it is",
                              "   6  124.100  SJC-TW2  KSJC TWR     in place of 124.000 SJC-TW2",
                              "   7  121.700  SJC-GND  KSJC GND     as it is",
                              "   8  126.950  SJC-ATI  KSJC ATIS    as it is"}));
    EXPECT_EQ(line(kSummaryRow), "1 goes in (in place), 3 unchanged; 42 channels left unused");

    load(path, typed("KSJC") + Keys{Enter, "r", Enter});
    EXPECT_EQ(status(), "Imported 1 channel, 1 in place");
    EXPECT_NE(h.row(13).find("  6 ║ 124.100 │  >  │ SJC-TW2 │"), std::string::npos);
    // Every byte but channel 6's frequency (E060h to E06Fh) as it was.
    const auto& now = image().bytes();
    const auto& was = before.bytes();
    ASSERT_EQ(now.size(), was.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        const rvx::Address a = image().firstAddress() + static_cast<rvx::Address>(i);
        if (a < 0xE060 || a > 0xE06F) {
            EXPECT_EQ(now[i], was[i]) << std::hex << a;
        }
    }

    // The same again changes nothing, and Enter says so.
    load(path, typed("KSJC") + Keys{Enter, "r", Enter});
    EXPECT_EQ(line(kSummaryRow), "Nothing changes: the radio has these channels as the list has.");
    EXPECT_EQ(h.program->history().undoable(), 2u);
    h.run({Esc});  // Load opens again on the file dialog: left

    // Added instead: the new tower takes the next unused channel.
    h.run({ctrl('Z')});
    load(path, typed("KSJC") + Keys{Tab, Tab, "a", Enter});
    EXPECT_EQ(status(), "Imported 1 channel from edition.csv");
    EXPECT_EQ(comment(6), "SJC-TW2");
    EXPECT_EQ(comment(9), "SJC-TW2");
}

TEST_F(Picker, F1NamesTheKeysAndTheBoxComesBack) {
    pick(typed("KSFO") + Keys{F(1)});
    const std::string screen = h.screen();
    EXPECT_NE(screen.find("KEYS OF THE AIRPORT LIST"), std::string::npos) << screen;
    for (const char* k : {"Tab ", "Space ", "Enter ", "Esc ", "PgUp PgDn ", "R  A "})
        EXPECT_NE(screen.find(k), std::string::npos) << k;
    pick(typed("KSFO") + Keys{F(1), "x"});
    EXPECT_EQ(h.screen().find("KEYS OF THE AIRPORT LIST"), std::string::npos);
    EXPECT_EQ(line(kIdentRow), "Airports: KSFO");
    EXPECT_EQ(preview(9).size(), 4u);
}

// Opened from the File menu, the box leaves nothing of the menus above it;
// what the list says in UTF-8 shows as the status line shows it.
TEST_F(Picker, NothingOfTheMenusAboveTheBoxAndTheListsTextAsTheStatusLineShowsIt) {
    test::TempDir dir;
    const std::string path = dir.write(
        "zurich.csv",
        "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n"
        "1,2,\"LSZH\",\"TWR\",\"ZÜRICH TÖWER\",118.1\n");
    load(path, typed("LSZH"));
    EXPECT_EQ(test::rtrim(h.row(1)), "");
    EXPECT_EQ(preview(9),
              (std::vector<std::string>{"   2  118.100  SZH-TWR  LSZH TWR     ZÜRICH TÖWER"}));
    load(path, typed("LSZH") + Keys{Tab, Tab});
    EXPECT_EQ(line(kSummaryRow), "Line 2, LSZH TWR 118.1: ZÜRICH TÖWER");
}

// The preview takes the rows and columns there are, and a change of size
// while the box waits draws it anew with what was typed.
class BigPicker : public Picker {
  protected:
    BigPicker() : Picker(120, 40) {}
};

TEST_F(BigPicker, TheBoxUsesTheRoomAndFollowsAResize) {
    pick(typed("ksfo ksjc kpao ksql") + Keys{Tab, Right, Right, Right, Space});
    EXPECT_EQ(test::rtrim(h.row(1)), "") << "nothing of the menus above the box";
    EXPECT_EQ(h.text(2, 119, 1), "┐");
    EXPECT_EQ(h.text(39, 2, 1), "└");
    EXPECT_EQ(line(kServiceRow),
              "Services: [x]TWR 6  [x]GND 4  [x]ATIS 3  [x]CLD 2  [ ]CTAF 1  [ ]UNIC 1  [ ]AWOS 1");
    // Fourteen rows in and the one skipped, each whole.
    const std::vector<std::string> rows = preview(9);
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows.back(),
              "   -  120.500           KSFO TWR     skipped: the same frequency of KSFO is already "
              "a channel");

    h.keys.onKey = [this](const std::string& k) {
        if (k == Resize) h.console.resize(80, 24);
    };
    pick(typed("ksfo ksjc kpao ksql") + Keys{Resize});
    EXPECT_EQ(h.text(2, 79, 1), "┐");
    EXPECT_EQ(h.text(23, 2, 1), "└");
    for (int r = 2; r <= 23; ++r)
        EXPECT_EQ(h.text(r, 80, 1), " ") << "nothing of the wider box, row " << r;
    EXPECT_EQ(line(kIdentRow), "Airports: ksfo ksjc kpao ksql");
    EXPECT_EQ(line(kServiceRow),
              "Services: [x]TWR 6  [x]GND 4  [x]ATIS 3  [ ]CLD 2  [ ]CTAF 1  [ ]UNIC 1");
    EXPECT_EQ(line(kServiceRow + 1), "          [ ]AWOS 1");
    EXPECT_EQ(line(kSummaryRow), "12 go in, 1 skipped; 37 channels left unused");
}

}  // namespace
