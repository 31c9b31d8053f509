// Cell input on the screen: for each case the image bytes before, the cell, the
// keys, and the image bytes after; every byte not named must stay as it was.
#include "CellInput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CellImages.h"
#include "CellStore.h"
#include "Cells.h"
#include "Channel.h"
#include "FieldChecks.h"
#include "Models.h"
#include "TestBytes.h"
#include "UiRig.h"
#include "console/Keyboard.h"
#include "console/Keys.h"
#include "image/MemoryImage.h"
#include "status/Ui.h"

namespace {

using rvx::Bytes;
using namespace rvx::keys;

using test::b;

using test::Writes;

// In the COMMON table the code picks the value of a row: 100 is the first and 110 the second. Row
// 0 with code 100 is the receive lower edge, with code 110 the receive upper edge, and row 1 holds
// the transmit edges the same way.
constexpr int kMemory = 61, kWx = 62, kCommon = 63;

// One scripted input. Rows count from 0 while channels count from 1, so row r of the memory table
// starts at 0xE010 + 16 * r: row 4 is channel 5 at 0xE050. An empty after means that the input
// must leave the whole image alone.
struct Case {
    const char* name;
    Writes before;
    int table, code, row;
    // Must hold at least one key, because the test takes front() and copies from begin() + 1.
    std::vector<std::string> keys;  // the first opens the input
    Writes after;                   // the bytes that change
    // vr40 picks the V40 model, which the DUP FREQ. and DUPLEX function cases run on; the other
    // cases run on the V30.
    bool vr40 = false, expert = false;
    const char* endsWith = nullptr;  // the key editCell gives back, when it matters
};

// The width the cell's text is formatted to: 10 for a COMMON value, 7 for frequency, comment and
// duplex frequency, 1 for the flag columns. Expected texts carry the padding this gives, as in "
// DISABLE  " with its ten characters.
int width(int table, int code) {
    if (table == kCommon) return 10;
    return code == 90 || code == 91 || code == 92 ? 7 : 1;
}

// clang-format off
const Case kCases[] = {
    // FREQUENCY
    {"118.5 stored, WX and inhibit cleared", {{0xE020, b({0x40, 0x10})}}, kMemory, 90, 1,
     {"1", "1", "8", ".", "5", Enter}, {{0xE020, b({0x00, 0x00, 0x11, 0x85, 0x00})}}},
    {"118.51 refused", {}, kMemory, 90, 1, {"1", "1", "8", ".", "5", "1", Enter}, {}},
    {"140.000 above the edge refused", {}, kMemory, 90, 1, {"1", "4", "0", Enter}, {}},
    {"INHIBIT on channel 5 writes the default frequency", {}, kMemory, 90, 4, {Backspace},
     {{0xE050, b({0x40, 0x00, 0x11, 0x80, 0x00})}}},
    {"INHIBIT typed on channel 5", {}, kMemory, 90, 4,
     {"i", "n", "h", "i", "b", "i", "t", Enter}, {{0xE050, b({0x40, 0x00, 0x11, 0x80, 0x00})}}},
    {"channel 1 has no INHIBIT: Backspace wraps to WX 1", {}, kMemory, 90, 0, {Backspace},
     {{0xE011, b({0x10, 0x01})}}},
    {"channel 1 cannot be typed INHIBIT", {}, kMemory, 90, 0, {"I"}, {}, false, false, "I"},
    {"WX 10 stored", {}, kMemory, 90, 2, {"W", "X", " ", "1", "0", Enter},
     {{0xE031, b({0x10, 0x10})}}},
    {"WX 11 refused", {}, kMemory, 90, 2, {"w", "x", "1", "1", Enter}, {}},
    {"Space on a frequency picks WX 1", {}, kMemory, 90, 2, {Space}, {{0xE031, b({0x10, 0x01})}}},
    {"Space on INHIBIT picks RX_FRQ.", {{0xE030, b({0x40, 0x00, 0x13})}}, kMemory, 90, 2, {Space},
     {{0xE030, b({0x00, 0x00, 0x11, 0x80, 0x00})}}},
    {"Esc stores nothing and is given back", {}, kMemory, 90, 2, {"1", "3", "0", Esc}, {}, false,
     false, "\x1b"},
    // COMMENT
    {"ABC-DEF sets the separator", {}, kMemory, 91, 3,
     {"A", "B", "C", "-", "D", "E", "F", Enter},
     {{0xE041, b({0x08})}, {0xE048, b({'A', 'B', 'C', 'D', 'E', 'F'})}}},
    {"ABC DEF clears it", {{0xE041, b({0x08})}}, kMemory, 91, 3,
     {"a", "b", "c", " ", "d", "e", "f", Enter},
     {{0xE041, b({0x00})}, {0xE048, b({'A', 'B', 'C', 'D', 'E', 'F'})}}},
    {"ABC_DEF is ABC DEF", {{0xE041, b({0x08})}}, kMemory, 91, 3,
     {"A", "B", "C", "_", "D", "E", "F", Enter},
     {{0xE041, b({0x00})}, {0xE048, b({'A', 'B', 'C', 'D', 'E', 'F'})}}},
    {"ABCDEFG keeps the separator", {{0xE041, b({0x08})}}, kMemory, 91, 3,
     {"A", "B", "C", "D", "E", "F", "G", Enter}, {{0xE048, b({'A', 'B', 'C', 'D', 'E', 'F'})}}},
    {"AB-CDEF refused", {}, kMemory, 91, 3, {"A", "B", "-", "C", "D", "E", "F", Enter}, {}},
    {"ABC-DE- refused", {}, kMemory, 91, 3, {"A", "B", "C", "-", "D", "E", "-", Enter}, {}},
    {"[BLANK] stores six 00h", {{0xE048, b({'A', 'B', 'C', 'D', 'E', 'F'})}}, kMemory, 91, 3,
     {Space}, {{0xE048, Bytes(6, '\0')}}},
    // DUP FREQ.
    {"SIMPLEX keeps the duplex frequency", {{0xE041, b({0x01})}, {0xE045, b({0x12, 0x50, 0x00})}},
     kMemory, 92, 3, {Space}, {{0xE041, b({0x00})}}, true},
    {"125.000 stored and duplex set", {}, kMemory, 92, 3, {"1", "2", "5", ".", "0", "0", "0", Enter},
     {{0xE041, b({0x01})}, {0xE045, b({0x12, 0x50, 0x00})}}, true},
    {"140.000 refused", {}, kMemory, 92, 3, {"1", "4", "0", ".", "0", "0", "0", Enter}, {}, true},
    {"DUPLEX keeps the frequency", {{0xE045, b({0x12, 0x50, 0x00})}}, kMemory, 92, 3, {Backspace},
     {{0xE041, b({0x01})}}, true},
    // Two-state cells
    {"Space on a LOCK-OUT space selects L", {}, kMemory, 1, 9, {Space}, {{0xE0A0, b({0x80})}}},
    {"l typed on LOCK-OUT", {}, kMemory, 1, 9, {"l"}, {{0xE0A0, b({0x80})}}},
    {"x typed on LOCK-OUT", {}, kMemory, 1, 9, {"x"}, {}},
    {"Tx INH", {{0xE0A0, b({0x20})}}, kMemory, 2, 9, {Space}, {{0xE0A0, b({0x00})}}},
    {"< typed on DISP SEL.", {{0xE0A8, b({'A'})}}, kMemory, 0, 9, {"<"}, {{0xE0A0, b({0x10})}}},
    {"WX lock-out", {}, kWx, 1, 9, {Space}, {{0xE35A, b({0x80})}}},
    {"BEEP OFF without the expert flag", {}, kCommon, 100, 3, {Space}, {{0xE334, b({0x10})}}},
    {"BEEP ON without the expert flag", {{0xE334, b({0x10})}}, kCommon, 100, 3, {Space},
     {{0xE334, b({0x00})}}},
    {"BEEP OFF with the expert flag", {}, kCommon, 100, 3, {Backspace}, {{0xE334, b({0x10})}},
     false, true},
    {"ANL typed ON", {}, kCommon, 100, 2, {"o", "n", Enter}, {{0xE333, b({0x10})}}},
    {"ANL typed XY stays and waits", {}, kCommon, 100, 2, {"o", "x", Enter, Esc}, {}},
    {"RxEDGE gives the key back without the expert flag", {}, kCommon, 100, 0, {Space}, {}, false,
     false, " "},
    {"USABLE ch closed without the expert flag", {}, kCommon, 100, 5, {Space}, {}},
    {"USABLE ch with the expert flag", {}, kCommon, 100, 5, {Space}, {{0xE360, b({0x04})}}, false,
     true},
    {"DUPLEX function", {}, kCommon, 100, 8, {Space}, {{0xE360, b({0x01})}}, true, true},
    // Edge cells
    {"[118.000] on the receive lower edge", {}, kCommon, 100, 0, {Space}, {{0xE360, b({0x20})}},
     false, true},
    {"[118.000] from user-defined receive edges", {{0xE360, b({0x40})}}, kCommon, 100, 0,
     {Backspace}, {{0xE360, b({0x20})}}, false, true},
    {"110.000 typed on the receive lower edge", {{0xE340, b({0x10, 0x80, 0x00})}}, kCommon, 100,
     0, {"1", "1", "0", ".", "0", "0", "0", Enter},
     {{0xE340, b({0x11, 0x00, 0x00})}, {0xE360, b({0x40})}}, false, true},
    {"[136.975] on the transmit upper edge", {{0xE360, b({0xC0})}}, kCommon, 110, 1, {Backspace},
     {{0xE360, b({0x50})}}, false, true},
    {"a value on the transmit lower edge makes both user-defined", {}, kCommon, 100, 1,
     {"1", "2", "2", Enter}, {{0xE348, b({0x12, 0x20, 0x00})}, {0xE360, b({0xC0})}}, false, true},
    {"the value item on the receive upper edge", {}, kCommon, 110, 0, {Backspace},
     {{0xE360, b({0x40})}}, false, true},
    {"an edge outside its range refused", {}, kCommon, 110, 0, {"2", "0", "0", Enter}, {}, false,
     true},
};
// clang-format on

TEST(EditCell, Cases) {
    // Image, radio and rig are built anew for each case, so no case sees the bytes, keys or cursor
    // of the one before and the order of the table does not matter.
    for (const Case& c : kCases) {
        rvx::MemoryImage image;
        test::cellTestImage(image, c.before);
        radio::RadioState radio(test::model(c.vr40 ? "V40" : "V30"), image);
        radio.expert = c.expert;
        // Validation comes before the expected bytes are taken, so anything it might change in the
        // image is part of the baseline and is not blamed on the input. A failure here leaves the
        // whole test, not just this case.
        ASSERT_EQ(radio::validateImage(radio), 0) << c.name;
        // A full copy of the image with the after bytes laid over it. Comparing all bytes, not
        // just the named ones, is what catches a stray write next to the cell.
        const std::vector<std::uint8_t> expected = test::bytesAfter(image, c.after);

        // The first key is not queued: it goes to editCell in key, as the key that opens the
        // input. With it in the queue as well, it would be typed twice.
        test::UiRig rig(std::vector<std::string>(c.keys.begin() + 1, c.keys.end()));
        // The names bind to the members of UiRig by position, so they must follow the order in
        // which it declares them.
        auto& [console, keys, errors, table, clock, ui] = rig;
        int w = width(c.table, c.code);
        std::string text = radio::formatCell(radio, c.table, c.code, c.row, w);
        std::string key = c.keys.front();
        // A position other than the origin, so that the cursor checks at the end of the loop can
        // tell a cursor left or put back here from one that was reset.
        console.moveCursor(9, 22);
        std::string ended;
        try {
            ended = kt::editCell(radio, ui, c.table, c.code, c.row, text, key);
        } catch (const rvx::KeysExhausted&) {
            // The input wanted a key after the script had ended. Only this case fails; the checks
            // below are passed over because the input never finished and ended holds no key.
            ADD_FAILURE() << c.name << ": waited for more keys";
            continue;
        }
        EXPECT_EQ(image.bytes(), expected) << c.name;
        // The key that ended the input comes back twice, as the result and in key. For 1, 3, 0,
        // Esc key goes in as "1" and both must come out as Esc.
        EXPECT_EQ(ended, key) << c.name;
        // Needed where the cell does not use the opening key: "I" on channel 1 and Space on RxEDGE
        // without the expert flag must come back unchanged.
        if (c.endsWith) {
            EXPECT_EQ(ended, c.endsWith) << c.name;
        }
        // Left-over keys show an input that closed too early. In "ANL typed XY" the Enter after o
        // and x must not close it; if it did, the Esc would still be queued.
        EXPECT_TRUE(keys.empty()) << c.name << ": keys left over";
        EXPECT_EQ(console.cursorRow(), 9) << c.name;
        EXPECT_EQ(console.cursorCol(), 22) << c.name;
    }
}

// Keeps one image and one radio through several edits of a test, so a later edit works on the
// state the earlier one left. The rig is a base class, which lets the tests use its ui and keys as
// their own members.
class EditCellTest : public ::testing::Test, protected test::UiRig {
  protected:
    // The radio is built with the V30 and switched here. The model and the expert flag are set
    // before validateImage, so that it sees the radio as the tests use it; the duplex tests need
    // the V40.
    EditCellTest() {
        test::cellTestImage(image);
        radio.model = &test::model("V40");
        radio.expert = true;
        radio::validateImage(radio);
    }
    // Runs one input and returns the cell's text formatted afresh from the radio, not the text
    // editCell was given. The result thus shows what the image and the derived edges now say. k
    // must hold at least the opening key.
    std::string edit(int tableCode, int code, int row, std::vector<std::string> k) {
        int w = width(tableCode, code);
        std::string text = radio::formatCell(radio, tableCode, code, row, w);
        std::string key = k.front();
        keys.add(std::vector<std::string>(k.begin() + 1, k.end()));
        kt::editCell(radio, ui, tableCode, code, row, text, key);
        w = width(tableCode, code);
        return radio::formatCell(radio, tableCode, code, row, w);
    }
    // Must stay above radio: members are constructed in the order of their declaration, and radio
    // is given the image.
    rvx::MemoryImage image;
    radio::RadioState radio{test::model("V30"), image};
};

TEST_F(EditCellTest, EdgeCellsDeriveTheEdgesAgain) {
    EXPECT_EQ(edit(kCommon, 100, 0, {Space}), "[118.000] ");
    // Edges are kept in kHz, so 118.000 MHz is 118000. The test does not derive them itself; the
    // edit has to.
    EXPECT_EQ(radio.edges.rxEdgeLow, 118000);
    // A user-defined value: both receive edges come from the image.
    EXPECT_EQ(edit(kCommon, 100, 0, {"1", "1", "5", Enter}), " 115.000  ");
    EXPECT_FALSE(radio.edges.rxEdgesPreset);
    // Only the lower edge was typed. The upper one changes its source along with it, and 130.000
    // is what the test image holds there.
    EXPECT_EQ(radio.edges.rxEdgeHigh, 130000);
    // Edges that leave out 120.000 turn channel 1 into "> limit".
    EXPECT_EQ(edit(kCommon, 110, 0, {"1", "1", "9", Enter}), " 119.000  ");
    int w = 7;
    EXPECT_EQ(radio::formatCell(radio, kMemory, 90, 0, w), "> limit");
}

TEST_F(EditCellTest, DuplexFunctionSwitchIsReadAgain) {
    EXPECT_FALSE(radio::locateCell(radio, kMemory, 92, 0).disabled);
    EXPECT_EQ(edit(kCommon, 100, 8, {Space}), " DISABLE  ");
    EXPECT_EQ(radio.edges.duplexFunctionOff, 1);
    // The cell is looked up again with no validation in between, so the edit alone must have
    // brought the switch up to date.
    EXPECT_TRUE(radio::locateCell(radio, kMemory, 92, 0).disabled);
}

TEST_F(EditCellTest, FrequencyCellDoesNotOpenWithUnusableReceiveEdges) {
    // 0x40 selects user-defined receive edges, and the lower edge is stored as decimal digits, so
    // the three bytes 99h read as 999.999, which is no usable edge.
    image.setByte(0xE360, 0x40);
    image.write(0xE340, b({0x99, 0x99, 0x99}));
    // Bytes written straight into the image go past editCell, so the edges must be derived here or
    // the radio would go on with the old ones.
    radio::deriveBandEdges(radio);
    int w = 7;
    std::string text = radio::formatCell(radio, kMemory, 90, 0, w);
    EXPECT_EQ(text, "Er:edge");
    std::string key = "1";
    // An empty result, not the key, tells that the input did not open.
    EXPECT_EQ(kt::editCell(radio, ui, kMemory, 90, 0, text, key), "");
    EXPECT_EQ(text, "Er:edge");
}

TEST_F(EditCellTest, RxFrqAfterWxGoesBackToTheDefaultFrequency) {
    EXPECT_EQ(edit(kMemory, 90, 4, {"W", "X", "7", Enter}), "WX    7");
    EXPECT_EQ(edit(kMemory, 90, 4, {Backspace}), "INHIBIT");  // the last item
    EXPECT_EQ(edit(kMemory, 90, 4, {Space}), "118.000");      // round to RX_FRQ.
    // The WX number is stored in the third byte of the channel, where the frequency has its first
    // two digits, so the earlier frequency is gone after WX 7. What comes back is 118.000 with the
    // inhibit and WX bits clear.
    EXPECT_EQ(image.read(0xE050, 5), b({0x00, 0x00, 0x11, 0x80, 0x00}));
}

}  // namespace
