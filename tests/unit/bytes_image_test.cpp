/*
 * Checks the hex text and packed BCD helpers on plain byte strings, then the memory image those
 * bytes live in. The image tests share a fixture that builds an image from the default model's
 * address tables, so each starts from zeroed memory. Reads and writes beyond the end are cut,
 * while those starting below the first address do nothing. The last test ties the block list to
 * the image size.
 */
#include <gtest/gtest.h>

#include "Model.h"
#include "TestBytes.h"
#include "image/Bytes.h"
#include "image/MemoryImage.h"

namespace {

using rvx::Bytes;

using test::b;

TEST(HexToBytes, Cases) {
    const struct {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"ABC", b({0xAB})},  // odd last character ignored
        {"", b({})},
        {"ab", b({0xAB})},                  // lower case
        {"118000", b({0x11, 0x80, 0x00})},  // decimal digits become packed BCD
        {"07", b({0x07})},
        {"1G", b({0x01})},  // leading digits of a bad pair
        {"ZZ", b({0x00})},
        {"G1", b({0x00})},
    };
    for (const auto& c : cases) EXPECT_EQ(rvx::hexToBytes(c.text), c.bytes) << c.text;
}

TEST(BytesToHex, UpperCaseWithLeadingZeros) {
    EXPECT_EQ(rvx::bytesToHex(b({0x0A, 0xFF, 0x00})), "0AFF00");
    EXPECT_EQ(rvx::bytesToHex(b({})), "");
    // Each of the 256 byte values must survive the way to text and back, leading zeros included.
    for (int v = 0; v < 256; ++v) EXPECT_EQ(rvx::hexToBytes(rvx::bytesToHex(b({v}))), b({v}));
}

// Both halves of every byte must be 0 to 9: 0x9A fails on the low half, 0xA0 on the high one, and
// a bad second byte is enough.
TEST(ByteTests, PackedBcd) {
    EXPECT_TRUE(rvx::isPackedBcd(b({0x99})));
    EXPECT_TRUE(rvx::isPackedBcd(b({0x00})));
    EXPECT_TRUE(rvx::isPackedBcd(b({})));
    EXPECT_FALSE(rvx::isPackedBcd(b({0x9A})));
    EXPECT_FALSE(rvx::isPackedBcd(b({0xA0})));
    EXPECT_FALSE(rvx::isPackedBcd(b({0x11, 0x1A})));
}

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tables = radio::defaultModel().imageTables;
        // Both ends are included: 0xE36F - 0xE000 + 1 = 880 bytes.
        image.create(tables.first, tables.last);
    }
    rvx::ImageTables tables;
    rvx::MemoryImage image;
};

TEST_F(ImageTest, CreatedAllZeroAndFixedInSize) {
    ASSERT_EQ(image.size(), 880u);
    for (auto v : image.bytes()) EXPECT_EQ(v, 0);
    EXPECT_EQ(image.read(0xE36F, 1).size(), 1u);
    EXPECT_EQ(image.read(0xE36E, 3).size(), 2u);
    // Only 0xE36E and 0xE36F are left, so 1 and 2 are stored and 3 is dropped.
    image.write(0xE36E, b({1, 2, 3}));
    EXPECT_EQ(image.size(), 880u);
    EXPECT_EQ(image.read(0xE36D, 3), b({0, 1, 2}));
    // Below the first address: refused, nothing touched.
    image.write(0xDFFF, b({9, 9}));
    EXPECT_EQ(image.byte(0xE000), 0);
    EXPECT_EQ(image.read(0xDFFF, 2), b({}));
}

TEST_F(ImageTest, Bits) {
    image.putBit(7, 0xE100, -1);
    EXPECT_EQ(image.byte(0xE100), 0x80);
    image.write(0xE101, b({0xFF}));
    // Clearing bit 4 leaves its neighbours: 0xFF without 0x10 is 0xEF.
    image.putBit(4, 0xE101, 0);
    EXPECT_EQ(image.byte(0xE101), 0xEF);
    image.write(0xE102, b({0x01}));
    EXPECT_EQ(image.getBit(0, 0xE102), 1);
    EXPECT_EQ(image.getBit(1, 0xE102), 0);
}

TEST_F(ImageTest, BlockListCoversTheImageInOrder) {
    ASSERT_EQ(tables.blockCount(), 55);
    EXPECT_EQ(tables.block(1).start, 0xE000);
    EXPECT_EQ(tables.block(1).length, 0x10);
    EXPECT_EQ(tables.block(55).start, 0xE360);
    EXPECT_EQ(tables.block(55).length, 0x10);
    unsigned total = 0;
    rvx::Address next = tables.first;
    for (const auto& blk : tables.blocks) {
        // A gap or an overlap between two blocks shows here, which the total alone could miss.
        EXPECT_EQ(blk.start, next);
        next = static_cast<rvx::Address>(blk.start + blk.length);
        total += blk.length;
    }
    EXPECT_EQ(total, 880u);
    EXPECT_EQ(tables.first, 0xE000);
    EXPECT_EQ(tables.last, 0xE36F);
}

}  // namespace
