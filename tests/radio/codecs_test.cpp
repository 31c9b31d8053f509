/*
 * Turns bytes written at fixed addresses of a radio image into table cell texts, and checks how
 * validation judges and repairs the same bytes. The fixture's RadioState works on the fixture's
 * image, so a raw write shows in the next cell formatted. Band edges and the DUPLEX function are
 * held in the state instead: after E340h to E360h change, deriveBandEdges, readDuplexFunction or
 * validateImage has to run before cells depend on them. Setting radio.model to V30 or V40 applies
 * that model's rules to the same bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Cells.h"
#include "Channel.h"
#include "FieldChecks.h"
#include "Model.h"
#include "Models.h"
#include "TestBytes.h"
#include "errors/ErrorState.h"
#include "image/MemoryImage.h"

namespace {

using rvx::Bytes;

using test::b;

constexpr int kMemory = radio::table::kMemory, kWx = radio::table::kWx,
              kCommon = radio::table::kCommon;

// A VR-30 or VR-40 image with preset edges 108.000-135.975 (E360h = 00h) and
// channels 1 to 50 at 118.000 MHz, simplex, duplex 118.000, no comment.
class CodecTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto tables = radio::defaultModel().imageTables;
        image.create(tables.first, tables.last);
        for (int n = 1; n <= 50; ++n)
            channel(n, b({0x00, 0x00, 0x11, 0x80, 0x00, 0x11, 0x80, 0x00}));
        radio::deriveBandEdges(radio);
    }
    // Writes bytes at the start of channel n.
    void channel(int n, const Bytes& bytes) {
        // Sixteen bytes a channel from E000h: n = 7 gives E070h, n = 50 gives E320h. A write
        // shorter than the record leaves the rest as it was, which the tests use to change one
        // part of a channel.
        image.write(static_cast<rvx::Address>(0xE000 + 16 * n), bytes);
    }
    void comment(int n, const Bytes& six) {
        image.write(static_cast<rvx::Address>(0xE008 + 16 * n), six);
    }
    // Rows count from 0, so row 6 of the memory table is channel 7. formatCell can change the
    // width it is given, hence the local variable: 7 for the frequency, comment and duplex
    // columns, 10 for the common table, 1 for the others.
    std::string cell(int table, int code, int row) {
        int width = code == 90 || code == 91 || code == 92 ? 7 : table == kCommon ? 10 : 1;
        std::string text = radio::formatCell(radio, table, code, row, width);
        return text;
    }
    rvx::MemoryImage image;
    radio::RadioState radio{test::model("V30"), image};
};

// Bit 6 of byte +0 means INHIBIT and wins over the rest. Bit 4 of byte +1 means WX, with a BCD
// number 1 to 10 in byte +2. Otherwise bytes +2 to +4 are six BCD digits: 13 59 75 is 135.975. 11
// 80 10 is 118.010, off the 25 kHz steps, and 1A is no BCD byte, so both give Er:data.
TEST_F(CodecTest, FrequencyCellTexts) {
    const struct {
        Bytes first5;  // bytes +0 to +4
        const char* text;
        bool valid;
    } cases[] = {
        {b({0x00, 0x00, 0x11, 0x80, 0x00}), "118.000", true},
        {b({0x40, 0x00, 0x99, 0x99, 0x99}), "INHIBIT", true},  // whatever the frequency holds
        {b({0x40, 0x10, 0x00, 0x00, 0x00}), "INHIBIT", true},
        {b({0x00, 0x10, 0x07, 0x80, 0x00}), "WX    7", true},
        {b({0x00, 0x10, 0x10, 0x80, 0x00}), "WX   10", true},
        {b({0x00, 0x10, 0x00, 0x80, 0x00}), "WX  No?", false},
        {b({0x00, 0x10, 0x11, 0x80, 0x00}), "WX  No?", false},
        {b({0x00, 0x00, 0x11, 0x80, 0x10}), "Er:data", false},
        {b({0x00, 0x00, 0x1A, 0x80, 0x00}), "Er:data", false},
        {b({0x00, 0x00, 0x10, 0x50, 0x00}), "< limit", false},
        {b({0x00, 0x00, 0x13, 0x60, 0x00}), "> limit", false},
        {b({0x00, 0x00, 0x13, 0x59, 0x75}), "135.975", true},
    };
    for (const auto& c : cases) {
        channel(7, c.first5);
        EXPECT_EQ(cell(kMemory, 90, 6), c.text) << rvx::bytesToHex(c.first5);
        radio::ChannelRecord r;
        EXPECT_EQ(radio::decodeChannel(radio, 0xE070, r), c.valid) << rvx::bytesToHex(c.first5);
    }
}

TEST_F(CodecTest, WxChannelDisablesItsOtherCells) {
    channel(3, b({0x00, 0x10, 0x07}));
    // The comment must not be empty: an empty one gives "-" in column 0 by itself, and the WX rule
    // would go untested there.
    comment(3, b({'A', 'B', 'C', 'D', 'E', 'F'}));
    radio.model = &test::model("V40");
    EXPECT_EQ(cell(kMemory, 0, 2), "-");
    EXPECT_EQ(cell(kMemory, 2, 2), "-");
    EXPECT_EQ(cell(kMemory, 91, 2), "-------");
    EXPECT_EQ(cell(kMemory, 92, 2), "-------");
    EXPECT_EQ(cell(kMemory, 1, 2), " ");  // the lock-out still applies
    EXPECT_TRUE(radio::locateCell(radio, kMemory, 92, 2).disabled);
    EXPECT_FALSE(radio::locateCell(radio, kMemory, 1, 2).disabled);
}

TEST_F(CodecTest, CommentAndDisplaySelectTexts) {
    const struct {
        Bytes six;
        bool separator;
        const char* comment;
        const char* display;
    } cases[] = {
        {b({'A', 'B', 'C', 'D', 'E', 'F'}), true, "ABC-DEF", ">"},
        {b({'A', 'B', 'C', 'D', 'E', 'F'}), false, "ABC DEF", ">"},
        {b({0, 0, 0, 0, 0, 0}), false, "[BLANK]", "-"},
        {b({0, 0, 0, 0, 0, 0}), true, "[BLANK]", "-"},
        {b({0x41, 0, 0x42, 0, 0, 0}), false, "A B    ", ">"},
        {b({'1', 'a', '#', ' ', 0xC9, 'Z'}), true,
         "1?"
         "?- ?Z",
         ">"},
        {b({' ', ' ', ' ', ' ', ' ', ' '}), false, "       ", ">"},  // spaces are not empty
    };
    for (const auto& c : cases) {
        comment(9, c.six);
        image.putBit(3, 0xE091, c.separator);
        EXPECT_EQ(cell(kMemory, 91, 8), c.comment) << rvx::bytesToHex(c.six);
        EXPECT_EQ(cell(kMemory, 0, 8), c.display) << rvx::bytesToHex(c.six);
    }
    // The last case left six spaces in channel 9, a comment that is not empty, so this bit can
    // turn ">" into "<".
    image.putBit(4, 0xE090, 1);
    EXPECT_EQ(cell(kMemory, 0, 8), "<");
}

TEST_F(CodecTest, TwoStateMemoryAndWxCells) {
    channel(2, b({0xA0}));
    EXPECT_EQ(cell(kMemory, 1, 1), "L");
    EXPECT_EQ(cell(kMemory, 2, 1), "I");
    channel(2, b({0x00}));
    EXPECT_EQ(cell(kMemory, 1, 1), " ");
    EXPECT_EQ(cell(kMemory, 2, 1), " ");
    image.setByte(0xE351, 0x80);
    // Row 9 is at E351h + 9 = E35Ah. 7Fh sets every bit but 7, so the blank shows that the other
    // bits do not count.
    image.setByte(0xE35A, 0x7F);
    EXPECT_EQ(cell(kWx, 1, 0), "L");
    EXPECT_EQ(cell(kWx, 1, 9), " ");
    const auto at = radio::locateCell(radio, kWx, 1, 9);
    EXPECT_EQ(at.address, 0xE35A);
    EXPECT_EQ(at.bit, 7);
}

TEST_F(CodecTest, DupFrequencyTexts) {
    radio.model = &test::model("V40");
    // Bit 0 of byte +1 makes the channel duplex; with it clear the cell says SIMPLEX whatever
    // bytes +5 to +7 hold. 110.000 is below the preset transmit edge of 118.000.
    const struct {
        Bytes mode;  // byte +1
        Bytes dup;   // bytes +5 to +7
        const char* text;
    } cases[] = {
        {b({0x00}), b({0x12, 0x50, 0x00}), "SIMPLEX"},
        {b({0x01}), b({0x12, 0x50, 0x00}), "125.000"},
        {b({0x01}), b({0x11, 0x00, 0x00}), "< limit"},  // duplex depends on it: no repair
    };
    for (const auto& c : cases) {
        image.write(0xE041, c.mode);
        image.write(0xE045, c.dup);
        EXPECT_EQ(cell(kMemory, 92, 3), c.text);
        EXPECT_EQ(image.read(0xE045, 3), c.dup);
    }
    // Simplex on the VR-40 with a duplex frequency that does not decode: a
    // row drawn changes nothing in the image (validation repairs it).
    image.write(0xE041, b({0x00}));
    image.write(0xE045, b({0x99, 0x99, 0x99}));
    const auto before = image.bytes();
    EXPECT_EQ(cell(kMemory, 92, 3), "SIMPLEX");
    EXPECT_EQ(cell(kMemory, 90, 3), "118.000");
    EXPECT_EQ(image.bytes(), before);
    // DUPLEX function off: the column does not apply.
    image.setByte(0xE360, 0x01);
    // The function's state is kept in radio, so it is read again after the raw write to E360h,
    // whose bit 0 disables it.
    radio::readDuplexFunction(radio);
    EXPECT_EQ(cell(kMemory, 92, 3), "-------");
}

// The repair depends on whether the duplex frequency is in use. A duplex channel of the VR-40 uses
// it, so 99 99 99 is refused and stays; where it is not used, validation writes 118.000 in its
// place and returns 0.
TEST_F(CodecTest, DuplexRepairOnTheVr30AgainstIllegalDataOnTheVr40) {
    image.write(0xE041, b({0x01}));  // channel 4 duplex
    image.write(0xE045, b({0x99, 0x99, 0x99}));
    radio.model = &test::model("V40");
    EXPECT_EQ(radio::validateImage(radio), rvx::err::kIllegalData);
    EXPECT_EQ(image.read(0xE045, 3), b({0x99, 0x99, 0x99}));

    radio.model = &test::model("V30");
    EXPECT_EQ(radio::validateImage(radio), 0);
    EXPECT_EQ(image.read(0xE045, 3), b({0x11, 0x80, 0x00}));

    // The VR-40 with the DUPLEX function disabled repairs it too.
    image.write(0xE045, b({0x99, 0x99, 0x99}));
    image.setByte(0xE360, 0x01);
    radio.model = &test::model("V40");
    // No readDuplexFunction call is needed first: validation takes the new E360h into account
    // itself.
    EXPECT_EQ(radio::validateImage(radio), 0);
    EXPECT_EQ(image.read(0xE045, 3), b({0x11, 0x80, 0x00}));
}

TEST_F(CodecTest, UnusableTransmitEdgesAreIllegalOnlyOnTheVr40) {
    // C0h puts both pairs of user-defined edges in force: receive at E340h, transmit at E348h,
    // each with three BCD bytes for the lower edge and three for the upper.
    image.setByte(0xE360, 0xC0);
    image.write(0xE340, b({0x10, 0x80, 0x00, 0x13, 0x59, 0x75}));
    image.write(0xE348, b({0x13, 0x00, 0x00, 0x12, 0x00, 0x00}));  // upside down
    radio.model = &test::model("V30");
    EXPECT_EQ(radio::validateImage(radio), rvx::err::kIllegalData);  // the edges themselves
    radio::ChannelRecord r;
    EXPECT_TRUE(radio::decodeChannel(radio, 0xE010, r));
    // A negative value stands for an error instead of a frequency. The VR-30 accepts the channel
    // all the same.
    EXPECT_EQ(r.dupFrequency, -4);
    radio.model = &test::model("V40");
    EXPECT_FALSE(radio::decodeChannel(radio, 0xE010, r));
}

TEST_F(CodecTest, AllZeroImageIsIllegalButItsFixedBytesAreWritten) {
    const auto tables = radio::defaultModel().imageTables;
    image.create(tables.first, tables.last);
    image.setByte(0xE010, 0x40);  // channel 1 inhibited
    EXPECT_EQ(radio::validateImage(radio), rvx::err::kIllegalData);
    EXPECT_EQ(image.read(0xE330, 3), b({0x01, 0x01, 0x20}));
    EXPECT_EQ(image.byte(0xE010), 0x00);  // channel 1 is never inhibited
    EXPECT_EQ(radio.edges.rxEdgeLow, 108000);
    EXPECT_EQ(radio.edges.rxEdgeHigh, 135975);
    EXPECT_EQ(cell(kMemory, 90, 0), "< limit");
    EXPECT_EQ(image.read(0xE000, 16), Bytes(16, '\0'));  // channel 0 untouched
}

TEST_F(CodecTest, ValidImageRewritesChannelZero) {
    // 55h differs from each of the sixteen expected bytes, so a byte that was not rewritten shows.
    image.write(0xE000, Bytes(16, '\x55'));
    EXPECT_EQ(radio::validateImage(radio), 0);
    EXPECT_EQ(image.read(0xE000, 16),
              b({0, 0, 0x11, 0x80, 0x00, 0x11, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Receive edges that leave out 118.000: channel 0 takes the lower edge.
    image.setByte(0xE360, 0x40);
    image.write(0xE340, b({0x12, 0x00, 0x00, 0x13, 0x00, 0x00}));
    // 125.000 lies inside the new edges; left at 118.000 the channels would be refused and channel
    // 0 not rewritten. Bytes +5 to +7 keep 118.000, which the preset transmit edges still allow.
    for (int n = 1; n <= 50; ++n) channel(n, b({0x00, 0x00, 0x12, 0x50, 0x00}));
    EXPECT_EQ(radio::validateImage(radio), 0);
    EXPECT_EQ(image.read(0xE002, 6), b({0x12, 0x00, 0x00, 0x11, 0x80, 0x00}));
}

TEST_F(CodecTest, BadUserEdgesMakeEveryFrequencyAnEdgeError) {
    image.setByte(0xE360, 0x40);
    // The upper edge is a good 130.000, but one edge that does not decode makes the pair unusable
    // for the rows tried below.
    image.write(0xE340, b({0x99, 0x99, 0x99, 0x13, 0x00, 0x00}));
    EXPECT_EQ(radio::validateImage(radio), rvx::err::kIllegalData);
    for (int row : {0, 25, 49}) EXPECT_EQ(cell(kMemory, 90, row), "Er:edge");
}

// Validation repairs every channel, also past the first bad one, and says
// which; its answer still comes from the first bad channel.
TEST_F(CodecTest, ValidationRepairsEveryChannelAndSaysWhich) {
    radio.model = &test::model("V30");
    channel(5, b({0x00, 0x00, 0x11, 0x80, 0x10}));  // invalid
    image.write(0xE065, b({0x99, 0x99, 0x99}));     // channel 6: a bad duplex frequency
    image.write(0xE0A5, b({0x99, 0x99, 0x99}));     // channel 10 too
    radio::Repairs repairs;
    EXPECT_EQ(radio::validateImage(radio, &repairs), rvx::err::kIllegalData);
    EXPECT_EQ(image.read(0xE065, 3), b({0x11, 0x80, 0x00}));
    EXPECT_EQ(image.read(0xE0A5, 3), b({0x11, 0x80, 0x00}));
    EXPECT_EQ(repairs.duplexFrequencies, (std::vector<int>{6, 10}));
    EXPECT_EQ(repairs.text(),
              "2 channels repaired: the DUP FREQ. of channels 6 and 10 (not used by the VR-30) did "
              "not decode and is now 118.000");
    // Done once: a second validation has nothing left to repair.
    EXPECT_EQ(radio::validateImage(radio, &repairs), rvx::err::kIllegalData);
    EXPECT_EQ(repairs.text(), "");

    image.putBit(6, 0xE010, 1);  // channel 1 unused
    image.write(0xE0B5, b({0x99, 0x99, 0x99}));
    radio::validateImage(radio, &repairs);
    EXPECT_EQ(repairs.text(),
              "2 channels repaired: channel 1 is in use again (the radio needs it); the DUP FREQ. "
              "of channel 11 (not used by the VR-30) did not decode and is now 118.000");
}

// Runs of channels are said as ranges.
TEST_F(CodecTest, RepairsSayRunsOfChannelsAsRanges) {
    radio.model = &test::model("V40");
    // Channels 3, 10 to 12 and 20 to 50 make 1 + 3 + 31 = 35. They are simplex, so the VR-40
    // repairs them instead of refusing them.
    for (int n : {3, 10, 11, 12}) image.write(0xE005 + 0x10 * n, b({0x99, 0x99, 0x99}));
    for (int n = 20; n <= 50; ++n) image.write(0xE005 + 0x10 * n, b({0x99, 0x99, 0x99}));
    radio::Repairs repairs;
    radio::validateImage(radio, &repairs);
    EXPECT_EQ(repairs.text(),
              "35 channels repaired: the DUP FREQ. of channels 3, 10-12 and 20-50 did not decode "
              "and is now 118.000");
}

TEST_F(CodecTest, CommonCells) {
    radio.model = &test::model("V40");
    EXPECT_EQ(cell(kCommon, 100, 0), "[108.000] ");
    EXPECT_EQ(cell(kCommon, 110, 0), "[135.975] ");
    EXPECT_EQ(cell(kCommon, 100, 1), "[118.000] ");
    // The names off and on mean a clear and a set bit, not the setting's own state: row 3 says ON
    // with its bit clear.
    const struct {
        int row;
        rvx::Address address;
        int bit;
        const char* off;
        const char* on;
    } rows[] = {
        {2, 0xE333, 4, " OFF      ", " ON       "}, {3, 0xE334, 4, " ON       ", " OFF      "},
        {4, 0xE335, 4, " OFF      ", " ON       "}, {5, 0xE360, 2, " ALL      ", " MEMO ONLY"},
        {6, 0xE360, 1, " ENABLE   ", " DISABLE  "}, {7, 0xE360, 3, "CONTINUOUS", " kHz ONLY "},
        {8, 0xE360, 0, " ENABLE   ", " DISABLE  "}, {9, 0xE361, 5, " ENABLE   ", " DISABLE  "},
    };
    for (const auto& r : rows) {
        image.putBit(r.bit, r.address, 0);
        EXPECT_EQ(cell(kCommon, 100, r.row), r.off) << r.row;
        image.putBit(r.bit, r.address, 1);
        EXPECT_EQ(cell(kCommon, 100, r.row), r.on) << r.row;
        EXPECT_EQ(cell(kCommon, 110, r.row), "----------") << r.row;
        const auto at = radio::locateCell(radio, kCommon, 100, r.row);
        EXPECT_EQ(at.address, r.address);
        EXPECT_EQ(at.bit, r.bit);
    }
    radio.model = &test::model("V30");
    EXPECT_TRUE(radio::locateCell(radio, kCommon, 100, 8).disabled);
    EXPECT_TRUE(radio::locateCell(radio, kCommon, 100, 9).disabled);
    EXPECT_TRUE(radio::locateCell(radio, kCommon, 100, 10).disabled);
    EXPECT_TRUE(radio::locateCell(radio, kCommon, 120, 0).disabled);
    EXPECT_FALSE(radio::locateCell(radio, kCommon, 100, 7).disabled);

    // User-defined edges upside down: a blank, the value, a blank and "?".
    image.setByte(0xE360, 0x40);
    image.write(0xE340, b({0x12, 0x00, 0x00, 0x11, 0x00, 0x00}));
    radio::deriveBandEdges(radio);
    EXPECT_EQ(cell(kCommon, 100, 0), " 120.000 ?");
    EXPECT_EQ(cell(kCommon, 110, 0), " 110.000 ?");
    image.write(0xE340, b({0x11, 0x00, 0x00, 0x99, 0x99, 0x99}));
    radio::deriveBandEdges(radio);
    EXPECT_EQ(cell(kCommon, 100, 0), " 110.000  ");
    EXPECT_EQ(cell(kCommon, 110, 0), " > limit  ");
}

TEST_F(CodecTest, CommonCellsSetTheirWidthToTen) {
    // The width goes in as 3 and comes out as 10, so a caller has to read it again after the call.
    int width = 3;
    EXPECT_EQ(radio::formatCell(radio, kCommon, 100, 2, width), " OFF      ");
    EXPECT_EQ(width, 10);
    width = 10;
    EXPECT_EQ(radio::formatCell(radio, kCommon, 110, 5, width), "----------");
}

}  // namespace
