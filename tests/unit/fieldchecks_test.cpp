/*
 * Checks the conversions between the radio's memory image and what the user sees: BCD bytes to
 * kHz, kHz to display text, typed text back to BCD bytes, and the option byte at E360h to band
 * edges and a duplex flag. The first two tests call plain functions. The others share a fixture:
 * they write bytes into its image, call the function, then look at the image or at radio.edges.
 * Negative numbers are error codes in decoding, in formatting and in the edges alike.
 */
#include "FieldChecks.h"

#include <gtest/gtest.h>

#include "Model.h"
#include "Models.h"
#include "TestBytes.h"
#include "image/MemoryImage.h"

namespace {

using rvx::Bytes;

using test::b;

class RadioTest : public ::testing::Test {
  protected:
    // Gives the image the model's table range before a test touches it. radio was constructed
    // earlier, so it sees the bytes written later because it works on this same image object.
    void SetUp() override {
        const auto tables = radio::defaultModel().imageTables;
        image.create(tables.first, tables.last);
    }
    rvx::MemoryImage image;
    radio::RadioState radio{test::model("V30"), image};
};

// Three bytes give six digits of kHz, so 11 80 00 is 118000. The limits are judged first: FF FF FF
// with low -3 gives -4, not the -1 for bad digits. A step miss also gives -1, as 118010 is 10 past
// a multiple of 25.
TEST(DecodeBcdValue, LimitsCodesAndStep) {
    const struct {
        Bytes bytes;
        int low, high, step, expected;
    } cases[] = {
        {b({0x11, 0x80, 0x00}), 108000, 135975, 25, 118000},
        {b({0x11, 0x80, 0x10}), 108000, 135975, 25, -1},  // off the 25 kHz raster
        {b({0x1A, 0x00, 0x00}), 108000, 135975, 25, -1},  // not BCD
        {b({0x10, 0x70, 0x00}), 108000, 135975, 25, -2},
        {b({0x13, 0x70, 0x00}), 108000, 135975, 25, -3},
        {b({0x11, 0x80, 0x00}), -3, 135975, 25, -4},  // unusable limits, whatever the bytes
        {b({0xFF, 0xFF, 0xFF}), -3, 135975, 25, -4},
        {b({0x11, 0x80, 0x00}), 120000, 110000, 25, -4},  // low above high
        {b({0x11, 0x80, 0x00}), 108000, -1, 25, -4},
        {b({0x99, 0x99, 0x99}), 103000, 199975, 25, -3},  // above is checked before the step
        {b({0x13, 0x59, 0x75}), 108000, 135975, 25, 135975},
        {b({0x10}), 1, 10, 1, 10},
        {b({0x00}), 1, 10, 1, -2},
        {b({0x11}), 1, 10, 1, -3},
        {b({0x07}), 1, 10, 1, 7},
        {b({0x0A}), 1, 10, 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(radio::decodeBcdValue(c.bytes, c.low, c.high, c.step), c.expected)
            << rvx::bytesToHex(c.bytes) << " " << c.low << "-" << c.high;
}

// The expected texts are all seven characters wide, with the last three digits after the period.
// Codes -1 to -4 are those decodeBcdValue returns; the other negative values tried show question
// marks.
TEST(FormatFrequency, TextsAndErrorCodes) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {118000, "118.000"}, {136975, "136.975"}, {1000, "001.000"}, {25, " 00.025"},
        {0, "  0.000"},      {-1, "Er:data"},     {-2, "< limit"},   {-3, "> limit"},
        {-4, "Er:edge"},     {-5, "???????"},     {-7, "???????"},   {199975, "199.975"},
    };
    for (const auto& c : cases) EXPECT_EQ(radio::formatFrequency(c.value), c.text) << c.value;
}

// The text is read as MHz and stored as kHz in BCD. Two decimals may shorten a 25 kHz channel,
// 118.02 for 118.025, but 118.020 means 118020 and misses the raster. The upper edge itself is
// accepted, as 200 with a high edge of 200000.
TEST_F(RadioTest, StoreFrequencyTextAcceptsOnlyRasterFrequenciesWithinTheEdges) {
    const struct {
        const char* text;
        int low, high;
        Bytes stored;  // empty: refused
    } cases[] = {
        {"118.025", 108000, 135975, b({0x11, 0x80, 0x25})},
        {"118.0", 108000, 135975, b({0x11, 0x80, 0x00})},
        {"118.5", 108000, 135975, b({0x11, 0x85, 0x00})},
        {" 118.5 ", 108000, 135975, b({0x11, 0x85, 0x00})},  // blanks at the ends are ignored
        {" 1 18.5 ", 108000, 135975, b({})},                 // a blank inside is no frequency
        {"118.", 108000, 135975, b({0x11, 0x80, 0x00})},
        {"0118.0", 108000, 135975, b({0x11, 0x80, 0x00})},
        {"118.0249", 108000, 135975, b({0x11, 0x80, 0x25})},  // rounds to the nearest kHz
        {"135.975", 108000, 135975, b({0x13, 0x59, 0x75})},
        {"200", 103000, 200000, b({0x20, 0x00, 0x00})},
        {"118.03", 108000, 135975, b({})},  // off the raster
        {"118.51", 108000, 135975, b({})},
        {"1.2.3", 108000, 135975, b({})},                    // two periods
        {"118,000", 108000, 135975, b({0x11, 0x80, 0x00})},  // a decimal comma
        {"118,0.0", 108000, 135975, b({})},
        {"118.02", 108000, 135975, b({0x11, 0x80, 0x25})},  // the 25 kHz channel it names
        {"135.27", 108000, 135975, b({0x13, 0x52, 0x75})},
        {"118.020", 108000, 135975, b({})},  // three decimals say what they mean
        {"100", 100000, 135975, b({})},      // 100 itself is refused
        {"100.025", 100000, 135975, b({0x10, 0x00, 0x25})},
        {"200.025", 103000, 300000, b({})},
        {"", 108000, 135975, b({})},
        {"       ", 108000, 135975, b({})},
        {".", 108000, 135975, b({})},
        {"107.975", 108000, 135975, b({})},  // below the edge
        {"136.000", 108000, 135975, b({})},  // above the edge
        {"118.000", -2, 135975, b({})},      // unusable edges
        {"118.000", 130000, 120000, b({})},
        {"118A", 108000, 135975, b({})},
        {"99999999999999999999", 108000, 135975, b({})},
    };
    for (const auto& c : cases) {
        // Known bytes are put back before each case, so a refused text can be shown to leave
        // memory untouched.
        image.write(0xE012, b({0x12, 0x34, 0x56}));
        const bool ok = radio::storeFrequencyText(image, 0xE012, c.text, c.low, c.high).problem ==
                        radio::FrequencyCheck::kOk;
        EXPECT_EQ(ok, !c.stored.empty()) << '"' << c.text << '"';
        EXPECT_EQ(image.read(0xE012, 3), c.stored.empty() ? b({0x12, 0x34, 0x56}) : c.stored)
            << '"' << c.text << '"';
        EXPECT_EQ(image.byte(0xE015), 0) << "nothing written past the three bytes";
    }
}

// Bit 0 of the nibble picks the upper preset, 135975 or 136975; bit 1 raises the preset receive
// low edge from 108000 to 118000; bit 2 switches receive to the user-defined edges. Bit 3 counts
// only together with bit 2, where it does the same for transmit, so 8 to B equal 0 to 3.
TEST_F(RadioTest, PresetBandEdgesForEveryHighNibble) {
    const struct {
        int nibble;
        int rxLow, rxHigh, txLow, txHigh;
        bool rxPreset, txPreset;
    } cases[] = {
        {0x0, 108000, 135975, 118000, 135975, true, true},
        {0x8, 108000, 135975, 118000, 135975, true, true},
        {0x1, 108000, 136975, 118000, 136975, true, true},
        {0x9, 108000, 136975, 118000, 136975, true, true},
        {0x2, 118000, 135975, 118000, 135975, true, true},
        {0xA, 118000, 135975, 118000, 135975, true, true},
        {0x3, 118000, 136975, 118000, 136975, true, true},
        {0xB, 118000, 136975, 118000, 136975, true, true},
        // User-defined receive edges (E340h-E345h: 110.000-130.000), preset transmit.
        {0x4, 110000, 130000, 118000, 135975, false, true},
        {0x6, 110000, 130000, 118000, 135975, false, true},
        {0x5, 110000, 130000, 118000, 136975, false, true},
        {0x7, 110000, 130000, 118000, 136975, false, true},
        // Both user-defined (E348h-E34Dh: 120.000-125.000).
        {0xC, 110000, 130000, 120000, 125000, false, false},
        {0xD, 110000, 130000, 120000, 125000, false, false},
        {0xE, 110000, 130000, 120000, 125000, false, false},
        {0xF, 110000, 130000, 120000, 125000, false, false},
    };
    // Each edge is three BCD bytes, low before high. They stay in place for all the cases, so the
    // preset rows also show that stored user edges are ignored.
    image.write(0xE340, b({0x11, 0x00, 0x00, 0x13, 0x00, 0x00}));
    image.write(0xE348, b({0x12, 0x00, 0x00, 0x12, 0x50, 0x00}));
    for (const auto& c : cases) {
        // The low nibble is filled with ones to show that it does not affect the edges: nibble 4
        // is written as 4F.
        image.setByte(0xE360, static_cast<unsigned char>(c.nibble << 4 | 0x0F));
        EXPECT_TRUE(radio::deriveBandEdges(radio)) << c.nibble;
        const auto& e = radio.edges;
        EXPECT_EQ(e.rxEdgeLow, c.rxLow) << c.nibble;
        EXPECT_EQ(e.rxEdgeHigh, c.rxHigh) << c.nibble;
        EXPECT_EQ(e.txEdgeLow, c.txLow) << c.nibble;
        EXPECT_EQ(e.txEdgeHigh, c.txHigh) << c.nibble;
        EXPECT_EQ(e.rxEdgesPreset, c.rxPreset) << c.nibble;
        EXPECT_EQ(e.txEdgesPreset, c.txPreset) << c.nibble;
    }
}

// A false result still leaves in radio.edges what was decoded, be it frequencies in the wrong
// order or a negative code.
TEST_F(RadioTest, UserDefinedEdgesThatDoNotFitAreUnusable) {
    image.setByte(0xE360, 0x40);
    image.write(0xE340, b({0x13, 0x00, 0x00, 0x11, 0x00, 0x00}));  // upside down
    EXPECT_FALSE(radio::deriveBandEdges(radio));
    EXPECT_EQ(radio.edges.rxEdgeLow, 130000);
    EXPECT_EQ(radio.edges.rxEdgeHigh, 110000);

    // C0 makes both pairs user-defined. The receive pair is good this time, so the failure comes
    // from transmit, where 105000 yields -2.
    image.setByte(0xE360, 0xC0);
    image.write(0xE340, b({0x11, 0x00, 0x00, 0x13, 0x00, 0x00}));
    image.write(0xE348, b({0x10, 0x50, 0x00, 0x13, 0x00, 0x00}));  // below 118.000
    EXPECT_FALSE(radio::deriveBandEdges(radio));
    EXPECT_EQ(radio.edges.txEdgeLow, -2);

    // With 40 transmit is preset again, so the bad bytes left at E348h no longer matter; 999999 is
    // above the limit and yields -3.
    image.setByte(0xE360, 0x40);
    image.write(0xE340, b({0x99, 0x99, 0x99, 0x13, 0x00, 0x00}));
    EXPECT_FALSE(radio::deriveBandEdges(radio));
    EXPECT_EQ(radio.edges.rxEdgeLow, -3);
}

// 31 has bit 0 set, while FE has every bit but bit 0 set, so reading any other bit would fail the
// second check.
TEST_F(RadioTest, DuplexFunctionIsBitZeroOfTheOptions) {
    image.setByte(0xE360, 0x31);
    radio::readDuplexFunction(radio);
    EXPECT_EQ(radio.edges.duplexFunctionOff, 1);
    image.setByte(0xE360, 0xFE);
    radio::readDuplexFunction(radio);
    EXPECT_EQ(radio.edges.duplexFunctionOff, 0);
}

}  // namespace
