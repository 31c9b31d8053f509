// Channel operations: every byte of the image after each operation checked
// against a model (a list of 50 channels and the bytes around them), the
// refusals, the rules of channel 1, the sorts' orders and stability, and the
// airport of a channel they group by.
#include "ChannelOps.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Airports.h"
#include "FieldChecks.h"
#include "Model.h"
#include "RadioState.h"
#include "TestBytes.h"
#include "image/MemoryImage.h"

namespace {

using rvx::Bytes;
using test::b;

// A channel of the fixtures: its flags and mode, receive bytes, and a tag
// in the bytes no cell shows (so a channel can be told from its twin).
Bytes channel(int flags, int mode, const Bytes& rx, int tag) {
    Bytes c = b({flags, mode}) + rx + b({0x11, 0x80, 0x00}) + "ABCDEF" + b({tag, 0x5A});
    return c;
}
Bytes freq(int tag, const Bytes& rx) {
    return channel(0x00, 0x00, rx, tag);
}
Bytes unused(int tag) {
    return channel(0x40, 0x00, b({0x12, 0x00, 0x00}), tag);
}

class ChannelOps : public ::testing::Test {
  protected:
    ChannelOps() : radio(radio::defaultModel(), image) {
        const auto tables = radio::defaultModel().imageTables;
        image.create(tables.first, tables.last);
        std::mt19937 random(7);
        Bytes all;
        for (std::size_t i = 0; i < image.size(); ++i) all.push_back(static_cast<char>(random()));
        image.write(image.firstAddress(), all);
        image.write(0xE360, b({0x00}));  // preset band edges
        for (int n = 1; n <= 50; ++n) model.push_back(freq(n, b({0x12, 0x10 + n % 10, 0x25})));
        model[49] = unused(50);
        store();
        radio::deriveBandEdges(radio);
    }
    // The model's channels written into the image.
    void store() {
        for (int n = 1; n <= 50; ++n)
            radio::putChannel(*radio.model, image, n, model[static_cast<std::size_t>(n - 1)]);
        expected = image.bytes();
    }
    // Every byte: the model's channels at E010h to E33Fh, the rest as it was.
    void expectImageMatchesModel() {
        std::vector<std::uint8_t> want = expected;
        for (std::size_t n = 0; n < 50; ++n)
            for (std::size_t i = 0; i < 16; ++i)
                want[16 + 16 * n + i] = static_cast<std::uint8_t>(model[n][i]);
        ASSERT_EQ(image.bytes().size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(image.bytes()[i], want[i]) << "byte at " << std::hex << 0xE000 + i;
    }
    void expectUnchanged(const radio::ChannelOpResult& r, const char* reason) {
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.reason, reason);
        EXPECT_EQ(image.bytes(), expected);
    }

    rvx::MemoryImage image;
    radio::RadioState radio;
    std::vector<Bytes> model;
    std::vector<std::uint8_t> expected;
};

TEST_F(ChannelOps, ANewChannelIsUnusedAtTheDefaultFrequency) {
    EXPECT_EQ(radio::unusedChannel(radio),
              b({0x40, 0x00, 0x11, 0x80, 0x00, 0x11, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ChannelOps, InsertShiftsEveryChannelBelowDownOne) {
    for (int n : {2, 6, 49, 50}) {
        SCOPED_TRACE(n);
        store();
        const auto r = radio::insertChannel(radio, n);
        ASSERT_TRUE(r.done);
        EXPECT_EQ(r.channel, n);
        model.insert(model.begin() + n - 1, radio::unusedChannel(radio));
        model.pop_back();
        expectImageMatchesModel();
        model.erase(model.begin() + n - 1);  // back to 49 used and one unused
        model.push_back(unused(50));
    }
}

TEST_F(ChannelOps, InsertIsRefusedWhenChannel50IsInUse) {
    model[49] = freq(50, b({0x12, 0x50, 0x00}));
    store();
    expectUnchanged(radio::insertChannel(radio, 5), "channel 50 is in use: delete a channel first");
}

TEST_F(ChannelOps, InsertAtChannel1GivesTheNewChannelTheDefaultFrequency) {
    const auto r = radio::insertChannel(radio, 1);
    ASSERT_TRUE(r.done);
    Bytes one = radio::unusedChannel(radio);
    one[0] = 0x00;  // in use: 118.000 MHz
    model.insert(model.begin(), one);
    model.pop_back();
    expectImageMatchesModel();
}

TEST_F(ChannelOps, DeleteShiftsEveryChannelBelowUpOne) {
    for (int n : {1, 7, 50}) {
        SCOPED_TRACE(n);
        store();
        ASSERT_TRUE(radio::deleteChannel(radio, n).done);
        const Bytes gone = model[static_cast<std::size_t>(n - 1)];
        model.erase(model.begin() + n - 1);
        model.push_back(radio::unusedChannel(radio));
        expectImageMatchesModel();
        model.pop_back();
        model.insert(model.begin() + n - 1, gone);
    }
}

TEST_F(ChannelOps, DeletingChannel1BeforeAnUnusedOneLeavesItAtTheDefaultFrequency) {
    model[1] = channel(0x40 | 0x80, 0x10 | 0x08, b({0x05, 0x00, 0x00}), 2);  // unused, was WX 5
    store();
    ASSERT_TRUE(radio::deleteChannel(radio, 1).done);
    Bytes one = model[1];
    one[0] = static_cast<char>(0x80);  // in use, the lock-out kept
    one[1] = 0x08;                     // no WX, the separator kept
    one.replace(2, 3, b({0x11, 0x80, 0x00}));
    model.erase(model.begin());
    model[0] = one;
    model.push_back(radio::unusedChannel(radio));
    expectImageMatchesModel();
}

TEST_F(ChannelOps, MoveSwapsWithTheNeighbourAndTheHighlightFollows) {
    struct Case {
        int n, by;
    };
    for (Case c : {Case{1, 1}, Case{2, -1}, Case{25, 1}, Case{50, -1}}) {
        SCOPED_TRACE(c.n);
        store();
        const auto r = radio::moveChannel(radio, c.n, c.by);
        ASSERT_TRUE(r.done);
        EXPECT_EQ(r.channel, c.n + c.by);
        std::swap(model[static_cast<std::size_t>(c.n - 1)],
                  model[static_cast<std::size_t>(c.n + c.by - 1)]);
        expectImageMatchesModel();
    }
}

TEST_F(ChannelOps, MovesAndPastesThatWouldLeaveChannel1UnusedAreRefused) {
    model[1] = unused(2);
    store();
    expectUnchanged(radio::moveChannel(radio, 1, 1), "channel 1 cannot be unused");
    expectUnchanged(radio::moveChannel(radio, 2, -1), "channel 1 cannot be unused");
    expectUnchanged(radio::moveChannel(radio, 1, -1), "no channel to swap with");
    expectUnchanged(radio::moveChannel(radio, 50, 1), "no channel to swap with");
    expectUnchanged(radio::pasteChannel(radio, 1, unused(9)), "channel 1 cannot be unused");
    expectUnchanged(radio::pasteChannel(radio, 3, Bytes()),
                    "nothing copied yet: F5 copies a channel");
}

TEST_F(ChannelOps, PasteWritesAll16BytesOverTheChannel) {
    const Bytes copied = radio::channelBytes(*radio.model, image, 4);
    ASSERT_TRUE(radio::pasteChannel(radio, 30, copied).done);
    model[29] = model[3];
    expectImageMatchesModel();
}

TEST_F(ChannelOps, SortOrdersFrequenciesThenWxThenInvalidThenUnusedAndIsStable) {
    const Bytes wx = b({0x03, 0x00, 0x00}), wx1 = b({0x01, 0x00, 0x00});
    // clang-format off
    std::vector<Bytes> given = {
        freq(1, b({0x12, 0x15, 0x00})),         // 121.500
        unused(2),
        channel(0x00, 0x10, wx, 3),              // WX 3
        freq(4, b({0x11, 0x80, 0x00})),          // 118.000
        channel(0x80, 0x10, wx1, 5),             // WX 1, locked out
        freq(6, b({0x11, 0x80, 0x00})),          // 118.000 again: after channel 4
        freq(7, b({0x14, 0x00, 0x00})),          // 140.000: above the edge
        unused(8),
        freq(9, b({0x10, 0x80, 0x00})),          // 108.000
    };
    // clang-format on
    for (std::size_t i = 0; i < given.size(); ++i) model[i] = given[i];
    for (std::size_t i = given.size(); i < 50; ++i) model[i] = unused(static_cast<int>(i + 1));
    store();
    const auto r = radio::sortChannels(radio, 6);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.channel, 3);  // the second 118.000 is third now
    std::vector<Bytes> sorted = {given[8], given[3], given[5], given[0], given[4],
                                 given[2], given[6], given[1], given[7]};
    for (std::size_t i = 0; i < sorted.size(); ++i) model[i] = sorted[i];
    expectImageMatchesModel();
}

// A channel on frequency rx with the comment of six characters (00h for a
// blank) and its separator.
Bytes named(int tag, const Bytes& rx, const char* six, bool separator = true) {
    Bytes c = channel(0x00, separator ? 0x08 : 0x00, rx, tag);
    for (int i = 0; i < 6; ++i) c[8 + static_cast<std::size_t>(i)] = six[i] == '_' ? '\0' : six[i];
    return c;
}

TEST_F(ChannelOps, SortByCommentGroupsAirportsInRouteOrderThenOthersThenWxThenInvalidThenUnused) {
    const Bytes f120 = b({0x12, 0x00, 0x00}), f121 = b({0x12, 0x10, 0x00});
    // clang-format off
    std::vector<Bytes> given = {
        named(1, f121, "SFOTWR"),                    // SFO-TWR: SFO is the first airport
        channel(0x00, 0x10, b({0x03, 0x00, 0x00}), 2), // WX 3
        named(3, f120, "OAKGND"),                    // OAK-GND: OAK the second
        named(4, f120, "______"),                    // no comment
        named(5, f121, "SFOGND"),                    // SFO-GND
        unused(6),
        named(7, b({0x14, 0x00, 0x00}), "AAAAAA"),  // 140.000: no valid value
        named(8, f120, "SFOTWR"),                    // SFO-TWR again: after channel 5
        named(9, f121, "SFOATI", false),             // SFO ATI: not the table's shape
        named(10, f121, "NORCAL", false),            // NOR CAL: no airport's
        channel(0x00, 0x10, b({0x01, 0x00, 0x00}), 11), // WX 1
        named(12, f121, "AAATW2"),                   // AAA-TW2: an airport after the others
    };
    // clang-format on
    for (std::size_t i = 0; i < given.size(); ++i) model[i] = given[i];
    for (std::size_t i = given.size(); i < 50; ++i) model[i] = unused(static_cast<int>(i + 1));
    store();
    const auto r = radio::sortChannels(radio, 8, radio::SortOrder::Comment);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.channel, 3);  // the second SFO-TWR
    const std::vector<std::size_t> order = {0, 4, 7, 2, 11, 3, 8, 9, 10, 1, 6, 5};
    for (std::size_t i = 0; i < order.size(); ++i) model[i] = given[order[i]];
    expectImageMatchesModel();

    // Sorted again, nothing moves; by frequency, the airport's channels part.
    store();
    ASSERT_TRUE(radio::sortChannels(radio, 1, radio::SortOrder::Comment).done);
    expectImageMatchesModel();
    ASSERT_TRUE(radio::sortChannels(radio, 1, radio::SortOrder::Frequency).done);
    const char* byFrequency[] = {"SFO-TWR", "OAK-GND", "",        "SFO-TWR",
                                 "SFO-GND", "AAA-TW2", "SFO ATI", "NOR CAL"};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(radio::channelComment(radio::channelBytes(*radio.model, image, n)),
                  byFrequency[n - 1])
            << n;
}

TEST(Airports, AChannelIsAnAirportsWhenItsCommentHasTheShapeOfTheCommentTable) {
    struct Case {
        Bytes channel;
        const char* comment;
        const char* airport;
    };
    const Bytes f = b({0x12, 0x00, 0x00});
    // clang-format off
    const Case cases[] = {
        {named(1, f, "SFOTWR"), "SFO-TWR", "SFO"},
        {named(1, f, "OAKTW2"), "OAK-TW2", "OAK"},
        {named(1, f, "GLLT10"), "GLL-T10", "GLL"},
        {named(1, f, "SF_TWR"), "SF -TWR", "SF"},   // a two-letter ident
        {named(1, f, "SFOAG_"), "SFO-AG ", "SFO"},  // A/G
        {named(1, f, "TWRONE"), "TWR-ONE", "TWR"},  // typed by hand in that shape
        {named(1, f, "GUARD_", false), "GUA RD ", ""},
        {named(1, f, "NORCAL", false), "NOR CAL", ""},
        {named(1, f, "SFOTWR", false), "SFO TWR", ""},
        {named(1, f, "S_FTWR"), "S F-TWR", ""},
        {named(1, f, "___ABC"), "   -ABC", ""},
        {named(1, f, "SFO___"), "SFO-   ", ""},
        {named(1, f, "SFOT_R"), "SFO-T R", ""},
        {named(1, f, "______"), "", ""},
        {named(1, f, "sfotwr"), "\?\?\?-\?\?\?", ""},
        {channel(0x00, 0x18, b({0x03, 0x00, 0x00}), 1), "", ""},  // WX: no comment shows
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(radio::channelComment(c.channel), c.comment);
        EXPECT_EQ(radio::commentAirport(radio::channelComment(c.channel)), c.airport);
    }
    rvx::MemoryImage image;
    const auto tables = radio::defaultModel().imageTables;
    image.create(tables.first, tables.last);
    radio::putChannel(radio::defaultModel(), image, 7, named(7, f, "KOAGND"));
    EXPECT_EQ(radio::channelAirport(radio::defaultModel(), image, 7), "KOA");
}

TEST(SortOrders, NamedInAnyCase) {
    radio::SortOrder o = radio::SortOrder::Frequency;
    EXPECT_TRUE(radio::sortOrderNamed("Comment", o));
    EXPECT_EQ(o, radio::SortOrder::Comment);
    EXPECT_STREQ(radio::sortOrderName(o), "comment");
    EXPECT_TRUE(radio::sortOrderNamed("FREQUENCY", o));
    EXPECT_EQ(o, radio::SortOrder::Frequency);
    EXPECT_FALSE(radio::sortOrderNamed("name", o));
    EXPECT_FALSE(radio::sortOrderNamed("", o));
}

}  // namespace
