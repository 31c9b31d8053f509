// The image check and the image diff: for each kind of bad cell the line
// --check gives (and that validation refuses exactly those images), for each
// kind of cell change the line --diff gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Channel.h"
#include "ChannelOps.h"
#include "FieldChecks.h"
#include "ImageCheck.h"
#include "ImageDiff.h"
#include "Model.h"
#include "Models.h"
#include "TestBytes.h"
#include "image/MemoryImage.h"

namespace {

using rvx::Bytes;
using test::b;
using Writes = std::vector<std::pair<rvx::Address, Bytes>>;
using Lines = std::vector<std::string>;

// Preset edges 108.000-135.975 (E360h = 00h), user-defined edges stored
// (receive 110.000-130.000, transmit 120.000-125.000), channels 1 to 50 at
// 120.000 MHz, simplex, duplex frequency 120.000, no comment, E330h to E332h
// as validation fixes them.
rvx::MemoryImage baseImage(const Writes& writes = {}) {
    const auto tables = radio::defaultModel().imageTables;
    rvx::MemoryImage image;
    image.create(tables.first, tables.last);
    for (int n = 1; n <= 50; ++n)
        image.write(static_cast<rvx::Address>(0xE000 + 16 * n),
                    b({0x00, 0x00, 0x12, 0x00, 0x00, 0x12, 0x00, 0x00}));
    image.write(0xE330, b({0x01, 0x01, 0x20}));
    // The stored edges have no effect while E360h is 00h; a case puts them in force by setting bit
    // 6 for receive or bit 7 for transmit. With 40h the receive band becomes 110.000 to 130.000.
    image.write(0xE340, b({0x11, 0x00, 0x00, 0x13, 0x00, 0x00}));
    image.write(0xE348, b({0x12, 0x00, 0x00, 0x12, 0x50, 0x00}));
    // These come last, so a case overrules the base bytes. A short write keeps what follows it: FF
    // at E072h makes channel 7 read FF 00 00.
    for (const auto& [address, bytes] : writes) image.write(address, bytes);
    return image;
}

// One image for the check: writes laid over the base image, the model, and the exact lines
// expected. An empty list also says that validation has to accept the image. For example, 14h at
// E075h makes a duplex frequency of 140.000; with bit 0 of E071h set the VR-40 gives a line for
// it, while the VR-30 repairs it and gives none.
struct CheckCase {
    const char* what;
    Writes writes;
    bool vr40;
    Lines lines;
};

// clang-format off
const CheckCase kCheckCases[] = {
    {"a valid image", {}, false, {}},
    {"receive frequency not BCD", {{0xE072, b({0xFF, 0x80, 0x00})}}, false,
     {"channel 7 FREQUENCY: not a frequency on the 25 kHz steps (bytes FF 80 00)"}},
    {"receive frequency off the steps", {{0xE072, b({0x12, 0x10, 0x10})}}, false,
     {"channel 7 FREQUENCY: not a frequency on the 25 kHz steps (bytes 12 10 10)"}},
    {"receive frequency below the edge", {{0xE072, b({0x10, 0x79, 0x75})}}, false,
     {"channel 7 FREQUENCY: below the receive band edge 108.000 MHz"}},
    {"receive frequency above the edge", {{0xE072, b({0x13, 0x70, 0x00})}}, false,
     {"channel 7 FREQUENCY: above the receive band edge 135.975 MHz"}},
    {"against user-defined receive edges", {{0xE360, b({0x40})}, {0xE072, b({0x13, 0x05, 0x00})}},
     false, {"channel 7 FREQUENCY: above the receive band edge 130.000 MHz"}},
    {"WX number out of range", {{0xE071, b({0x10, 0x11})}}, false,
     {"channel 7 FREQUENCY: WX number not 1 to 10 (byte 11)"}},
    {"an inhibited channel is not checked", {{0xE070, b({0x40, 0x00, 0xFF})}}, false, {}},
    {"channel 1 is never inhibited", {{0xE010, b({0x40, 0x00, 0xFF})}}, false,
     {"channel 1 FREQUENCY: not a frequency on the 25 kHz steps (bytes FF 00 00)"}},
    {"every bad channel, in order",
     {{0xE072, b({0xFF})}, {0xE0B2, b({0x14})}, {0xE1F2, b({0x10})}}, false,
     {"channel 7 FREQUENCY: not a frequency on the 25 kHz steps (bytes FF 00 00)",
      "channel 11 FREQUENCY: above the receive band edge 135.975 MHz",
      "channel 31 FREQUENCY: below the receive band edge 108.000 MHz"}},
    {"duplex frequency of a VR-40 duplex channel", {{0xE071, b({0x01})}, {0xE075, b({0x14})}},
     true, {"channel 7 DUP FREQ.: above the transmit band edge 135.975 MHz"}},
    {"the VR-30 repairs a duplex frequency", {{0xE071, b({0x01})}, {0xE075, b({0x14})}}, false,
     {}},
    {"with the DUPLEX function disabled", {{0xE360, b({0x01})}, {0xE071, b({0x01})},
      {0xE075, b({0x14})}}, true, {}},
    {"a simplex channel's duplex frequency is repaired", {{0xE075, b({0x14})}}, true, {}},
    {"user-defined receive edges upside down",
     {{0xE360, b({0x40})}, {0xE340, b({0x13, 0x00, 0x00, 0x11, 0x00, 0x00})}}, false,
     {"COMMON RxEDGE: user-defined edges unusable: L 130.000 above U 110.000"}},
    {"a user-defined transmit edge that does not decode",
     {{0xE360, b({0xC0})}, {0xE348, b({0x12, 0x0F, 0x00})}}, false,
     {"COMMON TxEDGE: user-defined edges unusable: L Er:data, U 125.000"}},
};
// clang-format on

TEST(ImageCheck, EveryProblemOneALineExactlyWhereValidationRefuses) {
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(c.what);
        rvx::MemoryImage image = baseImage(c.writes);
        const rvx::MemoryImage before = image;
        EXPECT_EQ(radio::checkImage(image, test::model(c.vr40 ? "V40" : "V30")), c.lines);
        EXPECT_EQ(image.bytes(), before.bytes()) << "the check changed the image";
        // Validation comes after the check because it may repair the image, while the check must
        // leave it byte for byte.
        radio::RadioState state(test::model(c.vr40 ? "V40" : "V30"), image);
        // Compared both ways: lines without a refusal fail as much as a refusal without lines.
        EXPECT_EQ(radio::validateImage(state) == 0, c.lines.empty());
    }
}

// An image from a file that ended early at channel 20: what the file did not
// hold is the file's end, said once by the caller, and so is a channel read
// against edges that were not.
TEST(ImageCheck, NoLineForWhatTheFileDidNotHold) {
    // Channel 7 not BCD, channel 11 above the edge; from channel 20 on zeros.
    rvx::MemoryImage image = baseImage({{0xE072, b({0xFF})}, {0xE0B2, b({0x14})}});
    // E140h is the first byte of channel 20. The zeros also cover the edges at E340h and their
    // choice at E360h, so the preset edges are in force.
    for (int a = 0xE140; a <= 0xE36F; ++a) image.setByte(static_cast<rvx::Address>(a), 0);
    // The last argument is the first address the file did not hold. Channel 7 keeps its line since
    // its bytes are wrong whatever the edges; channel 11 loses it because the verdict rests on
    // edges stored past E140h, and channels 20 to 50 because their own bytes lie there.
    EXPECT_EQ(radio::checkImage(image, test::model("V30"), 0xE140),
              Lines{"channel 7 FREQUENCY: not a frequency on the 25 kHz steps (bytes FF 00 00)"});
    const Lines all = radio::checkImage(image, test::model("V30"));
    // Channels 7 and 11, then the 31 channels from 20 to 50, whose zeros read as 000.000. The
    // assertion ends the test before all[1] and all.back() could reach into a shorter list.
    ASSERT_EQ(all.size(), 2u + 31u);
    EXPECT_EQ(all[1], "channel 11 FREQUENCY: above the receive band edge 135.975 MHz");
    EXPECT_EQ(all.back(), "channel 50 FREQUENCY: below the receive band edge 108.000 MHz");
}

// Two images that differ in writes alone. A changed cell gives one line with its text in the first
// and the second image; a changed byte that no table shows gives a byte line. 12 10 00 over 12 00
// 00 at E025h on a simplex channel therefore gives a line for E026h and none for its neighbours.
struct DiffCase {
    const char* what;
    Writes writes;  // made to the second image
    bool vr40;
    Lines lines;
    // For what has to be the same on both sides. With channel 7 at 135.000 in both images, E360h =
    // 40h changes no byte of the channel, yet its text goes from 135.000 to > limit, and that
    // counts as a changed cell. Empty unless a case gives it.
    Writes both = {};  // made to both images first
};

// clang-format off
const DiffCase kDiffCases[] = {
    {"the same image", {}, false, {}},
    {"a frequency", {{0xE022, b({0x12, 0x28, 0x00})}}, false,
     {"channel 2 FREQUENCY: 120.000 -> 122.800"}},
    {"a channel inhibited", {{0xE020, b({0x40})}}, false, {"channel 2 FREQUENCY: 120.000 -> INHIBIT"}},
    {"a comment, its separator and DISP SEL. that comes with it",
     {{0xE021, b({0x08})}, {0xE028, b({'T', 'W', 'R', '1', 0, 0})}}, false,
     {"channel 2 DISP SEL.: - -> >", "channel 2 COMMENT: [BLANK] -> TWR-1"}},
    {"LOCK-OUT and Tx INH", {{0xE020, b({0xA0})}}, false,
     {"channel 2 LOCK-OUT: (blank) -> L", "channel 2 Tx INH: (blank) -> I"}},
    {"a duplex channel on the VR-40", {{0xE021, b({0x01})}, {0xE025, b({0x12, 0x10, 0x00})}},
     true, {"channel 2 DUP FREQ.: SIMPLEX -> 121.000"}},
    {"a simplex channel's duplex frequency: no table shows it",
     {{0xE025, b({0x12, 0x10, 0x00})}}, true, {"byte E026H: 00H -> 10H"}},
    {"a duplex channel on the VR-30: no table shows it", {{0xE021, b({0x01})}}, false,
     {"byte E021H: 00H -> 01H"}},
    {"a WX lock-out", {{0xE353, b({0x80})}}, false, {"WX channel 3 LOCK-OUT: (blank) -> L"}},
    {"a COMMON choice", {{0xE334, b({0x10})}}, false, {"COMMON BEEP: ON -> OFF"}},
    {"the edges", {{0xE360, b({0x40})}}, false,
     {"COMMON RxEDGE L: [108.000] -> 110.000", "COMMON RxEDGE U: [135.975] -> 130.000"}},
    {"a channel the new edges put out of band",
     {{0xE360, b({0x40})}}, false,
     {"channel 7 FREQUENCY: 135.000 -> > limit", "COMMON RxEDGE L: [108.000] -> 110.000",
      "COMMON RxEDGE U: [135.975] -> 130.000"},
     {{0xE072, b({0x13, 0x50, 0x00})}}},
    {"bytes no table shows", {{0xE01E, b({0x5A})}, {0xE362, b({0x01})}}, false,
     {"byte E01EH: 00H -> 5AH", "byte E362H: 00H -> 01H"}},
};
// clang-format on

TEST(ImageDiff, OneLineACellAsTheTablesShowItThenTheBytesNoTableShows) {
    for (const DiffCase& c : kDiffCases) {
        SCOPED_TRACE(c.what);
        const rvx::MemoryImage a = baseImage(c.both);
        rvx::MemoryImage b2 = a;
        for (const auto& [address, bytes] : c.writes) b2.write(address, bytes);
        EXPECT_EQ(radio::diffImages(a, b2, test::model(c.vr40 ? "V40" : "V30")), c.lines);
    }
}

// Channels 1 to 30 in use, each its own (118.100 to 121.000 MHz, "C01-TWR"
// to "C30-TWR"), channels 31 to 50 unused as a new channel is.
rvx::MemoryImage plan() {
    rvx::MemoryImage image = baseImage();
    radio::RadioState radio(test::model("V30"), image);
    radio::deriveBandEdges(radio);
    for (int n = 1; n <= 50; ++n) {
        Bytes c = radio::unusedChannel(radio);
        if (n <= 30) {
            // Clears the flags of the unused channel, whose frequency cell would read INHIBIT.
            c[0] = 0x00;
            // Bit 3 is the comment's separator, so C01TWR reads C01-TWR.
            c[1] = 0x08;
            // n = 1 gives 118.100 and n = 30 gives 121.000. No two of these thirty are alike,
            // which lets the diff tell where each one went.
            c.replace(2, 3, radio::frequencyBytes(118000 + 100 * n));
            // Two digits for each number keep the comment at the six bytes replaced: n = 7 gives
            // C07TWR.
            c.replace(8, 6, "C" + std::to_string(n / 10) + std::to_string(n % 10) + "TWR");
        }
        radio::putChannel(*radio.model, image, n, c);
    }
    return image;
}

std::string moved(int from, int to) {
    return "channel " + std::to_string(from) + " moved to " + std::to_string(to);
}
// "channel k moved to k + by" for k from first to last.
Lines movesBy(int first, int last, int by) {
    // movesBy(6, 30, -1) gives "channel 6 moved to 5" up to "channel 30 moved to 29", in the order
    // of the old numbers, as the diff lists moves.
    Lines lines;
    for (int k = first; k <= last; ++k) lines.push_back(moved(k, k + by));
    return lines;
}
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct MoveCase {
    const char* what;
    std::function<void(radio::RadioState&)> change;  // made to the second image
    Lines lines;
};

// The expected lines also fix the order: a removed channel, then the moves by old number, then the
// changed cells by new number. Unused channels pushed along give no line.
TEST(ImageDiff, ChannelsThatMovedWholeAreOneLineAndOnlyChangedContentListsItsCells) {
    using radio::RadioState;
    // clang-format off
    const MoveCase cases[] = {
        {"two channels swapped", [](RadioState& r) { radio::moveChannel(r, 4, 1); },
         {moved(4, 5), moved(5, 4)}},
        {"the channels reversed: every channel moved, no cell",
         [](RadioState& r) {
             // n stops at 14, so channels 15 and 16 stay where they are and the expected lines
             // leave them out.
             for (int n = 1; n < 15; ++n) {
                 const Bytes low = radio::channelBytes(*r.model, r.image, n);
                 radio::putChannel(*r.model, r.image, n, radio::channelBytes(*r.model, r.image, 31 - n));
                 radio::putChannel(*r.model, r.image, 31 - n, low);
             }
         },
         [] {
             Lines l;
             for (int n = 1; n <= 30; ++n)
                 if (n != 15 && n != 16) l.push_back(moved(n, 31 - n));
             return l;
         }()},
        {"a channel deleted: it is removed, the ones below moved, the unused ones not listed",
         [](RadioState& r) { radio::deleteChannel(r, 5); },
         Lines{"channel 5 removed: 118.500 C05-TWR"} + movesBy(6, 30, -1)},
        {"an unused channel inserted and filled in",
         [](RadioState& r) {
             // Channels 3 to 30 become 4 to 31. The copy taken from channel 4 is therefore the old
             // channel 3, which is why the new channel has the comment C03-TWR; it is compared
             // with an unused channel, hence INHIBIT as its old text.
             radio::insertChannel(r, 3);
             radio::putChannel(*r.model, r.image, 3, radio::channelBytes(*r.model, r.image, 4));
             r.image.write(0xE032, radio::frequencyBytes(125000));
         },
         movesBy(3, 30, 1) + Lines{"channel 3 FREQUENCY: INHIBIT -> 125.000",
                                   "channel 3 DISP SEL.: - -> >",
                                   "channel 3 COMMENT: [BLANK] -> C03-TWR"}},
        {"a channel moved and then changed: its move, then its cells",
         [](RadioState& r) {
             // After the move the old channel 2 is at E030h, so the write below changes its
             // frequency; the line carries the new number 3 with the old value 118.200.
             radio::moveChannel(r, 2, 1);
             r.image.write(0xE032, radio::frequencyBytes(122800));
         },
         {moved(2, 3), moved(3, 2), "channel 3 FREQUENCY: 118.200 -> 122.800"}},
        {"a copy pasted over another channel: the cells of that channel, no move",
         [](RadioState& r) { radio::pasteChannel(r, 9, radio::channelBytes(*r.model, r.image, 3)); },
         {"channel 9 FREQUENCY: 118.900 -> 118.300", "channel 9 COMMENT: C09-TWR -> C03-TWR"}},
    };
    // clang-format on
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const rvx::MemoryImage a = plan();
        rvx::MemoryImage b2 = a;
        radio::RadioState radio(test::model("V30"), b2);
        radio::deriveBandEdges(radio);
        c.change(radio);
        EXPECT_EQ(radio::diffImages(a, b2, test::model("V30")), c.lines);
    }
}

TEST(ImageDiff, EqualChannelsPairInOrderAndUnusedOnesNeverShowAsMoves) {
    const radio::Model& v30 = test::model("V30");
    rvx::MemoryImage a = plan();
    radio::putChannel(v30, a, 7, radio::channelBytes(v30, a, 3));    // channels 3 and 7 alike
    radio::putChannel(v30, a, 20, radio::channelBytes(v30, a, 40));  // an unused channel among them
    rvx::MemoryImage b2 = a;
    radio::RadioState radio(test::model("V30"), b2);
    radio::deriveBandEdges(radio);
    // Each later channel goes up by one place. The two equal ones pair in order, 3 with 2 and 7
    // with 6, not crosswise, and the unused channel 20 moves to 19 without a line.
    radio::deleteChannel(radio, 1);
    Lines want = {"channel 1 removed: 118.100 C01-TWR"};
    for (int n = 2; n <= 30; ++n)
        if (n != 20) want.push_back(moved(n, n - 1));
    EXPECT_EQ(radio::diffImages(a, b2, test::model("V30")), want);

    // Sorted: the unused channel 20 goes to the end, unseen.
    rvx::MemoryImage c = a;
    radio::RadioState sorting(test::model("V30"), c);
    radio::deriveBandEdges(sorting);
    // By comment, the copy of C03 in channel 7 comes right after channel 3: 7 goes to 4, and 4, 5
    // and 6 each go one place down. Channels 8 to 19 stay. The unused channel 20 leaves its place,
    // so 21 to 30 become 20 to 29.
    radio::sortChannels(sorting, 1, radio::SortOrder::Comment);
    want = {moved(4, 5), moved(5, 6), moved(6, 7), moved(7, 4)};
    for (int n = 21; n <= 30; ++n) want.push_back(moved(n, n - 1));
    EXPECT_EQ(radio::diffImages(a, c, test::model("V30")), want);
}

}  // namespace
