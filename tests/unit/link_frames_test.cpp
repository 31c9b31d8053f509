// The clone link's pure parts: frame assembly, and what the session does
// with each frame in either direction.
#include <gtest/gtest.h>

#include "Models.h"
#include "TestBytes.h"
#include "console/Keys.h"
#include "image/MemoryImage.h"
#include "link/CloneSession.h"
#include "link/FrameAssembler.h"
#include "link/Frames.h"

namespace {

using namespace rvx;
using namespace rvx::link;

// The length is given because the third byte is zero; without it the string would end after 41h.
const Bytes kIdentity("\x15\x41\x00\x01", 4);

using test::b;

// An image whose bytes all differ from the PC's (all zero) image.
MemoryImage radioImage(const ImageTables& t) {
    // Byte i is the low eight bits of i * 7 + 1, so the first sixteen bytes begin with 01h and the
    // next sixteen with 71h. A block stored in the wrong place therefore shows up in a comparison
    // with its neighbour.
    MemoryImage img;
    img.create(t.first, t.last);
    for (std::size_t i = 0; i < img.size(); ++i)
        img.setByte(static_cast<Address>(t.first + i), static_cast<unsigned char>(i * 7 + 1));
    return img;
}

// The radio's data frame of block k of an image.
Bytes radioFrame(const ImageTables& t, const MemoryImage& img, int k) {
    // Blocks count from 1. The false marks a frame coming from the radio, whose two address bytes
    // are the other way round from those in a frame of the PC.
    const ImageBlock& blk = t.block(k);
    return dataFrame(false, blockRecord(blk.start, img.read(blk.start, blk.length)));
}

// The echo of a frame the PC sent: the same bytes.
Bytes echo(const Bytes& sent) {
    return sent;
}

TEST(FrameAssembler, AssemblesPiecesAcrossFeeds) {
    FrameAssembler a;
    const Bytes f = endOfDataFrame(false);
    Bytes got;
    // The six-byte frame comes in pieces of 2, 3 and 1 bytes. Until the end byte FDh is in, take()
    // must refuse and keep what it has.
    a.feed(f.substr(0, 2));
    EXPECT_FALSE(a.take(got));
    a.feed(f.substr(2, 3));
    EXPECT_FALSE(a.take(got));
    a.feed(f.substr(5));
    ASSERT_TRUE(a.take(got));
    EXPECT_EQ(got, f);
    EXPECT_FALSE(a.take(got));
}

TEST(FrameAssembler, TwoFramesTogetherComeOutOneAtATimeInOrder) {
    FrameAssembler a;
    const Bytes f1 = requestFrame(kReceive, kIdentity), f2 = endOfDataFrame(false);
    a.feed(f1 + f2);
    Bytes got;
    ASSERT_TRUE(a.take(got));
    EXPECT_EQ(got, f1);
    // hasFrame() tells of the second frame without taking it, so the next take() still gets it.
    EXPECT_TRUE(a.hasFrame());
    ASSERT_TRUE(a.take(got));
    EXPECT_EQ(got, f2);
    EXPECT_FALSE(a.take(got));
}

TEST(FrameAssembler, DropsBytesBeforeTheFirstPreamble) {
    FrameAssembler a;
    const Bytes f = endOfDataFrame(false);
    a.feed(b({0x00, 0xFD, 0x41}));  // an end byte with no frame before it
    a.feed(f.substr(0, 3));
    Bytes got;
    EXPECT_FALSE(a.take(got));
    a.feed(f.substr(3) + b({0x55}));
    ASSERT_TRUE(a.take(got));
    EXPECT_EQ(got, f);
    // The dropped bytes are collected in order over several feeds: the three in front of the frame
    // and the 55h behind it, which began no new frame.
    EXPECT_EQ(a.takeDropped(), b({0x00, 0xFD, 0x41, 0x55}));
    EXPECT_TRUE(a.pending().empty());
}

TEST(FrameAssembler, AFrameRunsFromTheFirstPreambleToTheFirstEnd) {
    // A stray FEh in front belongs to the frame; dispatch finds the key inside.
    FrameAssembler a;
    const Bytes f = endOfDataFrame(false);
    a.feed(b({0xFE, 0x30}) + f);
    Bytes got;
    ASSERT_TRUE(a.take(got));
    EXPECT_EQ(got, b({0xFE, 0x30}) + f);
}

TEST(FrameAssembler, AnUnfinishedFrameCannotGrowWithoutBound) {
    FrameAssembler a;
    // The first FEh opens a frame that never ends, so every further byte would otherwise have to
    // be kept.
    a.feed(b({0xFE}) + Bytes(5000, 'A'));
    EXPECT_LE(a.pending().size(), FrameAssembler::kMaxPending);
    const Bytes f = endOfDataFrame(false);
    a.feed(f);
    Bytes got;
    ASSERT_TRUE(a.take(got));
    // The result is the new frame alone. The overlong start must therefore be given up entirely:
    // an FEh kept from it would become the front of this frame, as in the test above.
    EXPECT_EQ(got, f);
}

// The bar has 27 places for 55 blocks, one for every two. The cases fit k / 2 when sending, so
// block 2 gives one "o", and (k - 1) / 2 when receiving, so the first "o" comes with block 3.
TEST(ProgressBar, LengthsAtTheFirstAndLastBlockInBothDirections) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {sendingText(1, 55), "Sending " + std::string(27, '.')},
        {sendingText(2, 55), "Sending o" + std::string(26, '.')},
        {sendingText(55, 55), "Sending " + std::string(27, 'o')},
        {receivingText(1, 55), "Receiving " + std::string(27, '.')},
        {receivingText(2, 55), "Receiving " + std::string(27, '.')},
        {receivingText(3, 55), "Receiving o" + std::string(26, '.')},
        {receivingText(55, 55), "Receiving " + std::string(27, 'o')},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Frames, RequestAndRecordBytes) {
    EXPECT_EQ(requestFrame(kReceive, kIdentity),
              b({0xFE, 0xFE, 0xEE, 0xEF, 0xE2, 0x15, 0x41, 0x00, 0x01, 0xFD}));
    // Index 4 is the command byte, behind two preamble bytes and two address bytes: E2h asks for a
    // receive and E3h announces a send.
    EXPECT_EQ(requestFrame(kSend, kIdentity)[4], '\xE3');
    const Bytes rec = blockRecord(0xE010, Bytes(16, '\x01'));
    EXPECT_EQ(rec.size(), 20u);
    // The record is two address bytes, a length byte, 16 data bytes and the checksum. Here E0h +
    // 10h + 10h + 16 is 272, which leaves 16, so the checksum is 240. The outer remainder turns
    // 256 into 0 when the sum is already even with 256.
    EXPECT_EQ(byteAt(rec, 19), (256 - (0xE0 + 0x10 + 0x10 + 16) % 256) % 256);
    EXPECT_TRUE(sumsToZero(rec));
    // Each of the 20 record bytes travels as two hexadecimal digits; with five bytes in front and
    // the end byte that makes 40 + 6.
    EXPECT_EQ(dataFrame(true, rec).size(), 46u);
}

TEST(Frames, ExpectedLengthOfTheFrameComingIn) {
    const Bytes data = dataFrame(false, blockRecord(0xE000, Bytes(16, '\0')));
    struct Case {
        Bytes pending;
        std::size_t expected;
    };
    // The estimate depends on the command byte once it is in. It always exceeds what is pending:
    // 47 bytes of a frame that should have had 46 give 48, so a reader goes on waiting for the end
    // byte.
    const Case cases[] = {
        {b({0xFE}), 6},           // no command yet: the shortest frame
        {data.substr(0, 5), 46},  // a data frame
        {data.substr(0, 45), 46},
        {requestFrame(kReceive, kIdentity).substr(0, 6), 10},
        {endOfDataFrame(false).substr(0, 5), 6},
        {b({0xFE, 0xFE, 0xEF, 0xEE, 0xE7, 0x30}), 7},  // unknown: one more byte at least
        {data.substr(0, 45) + "00", 48},               // longer than it should be
    };
    for (const Case& c : cases)
        EXPECT_EQ(expectedFrameLength(c.pending, 46), c.expected) << spacedHex(c.pending);
}

// A receive driven frame by frame.
class ReceiveSession : public ::testing::Test {
  protected:
    ReceiveSession() : tables(radio::defaultModel().imageTables), radio(radioImage(tables)) {
        pc.create(tables.first, tables.last);
    }
    // Brings the session to the point where it expects block 1. A failed ASSERT here leaves this
    // helper but not the test that called it.
    void echoRequest() {
        s.dispatch(echo(s.firstFrame()));
        ASSERT_EQ(s.blockCounter(), 1);
    }
    // Sends block k whatever block the session waits for, so a test can skip or repeat one.
    Reaction block(int k) { return s.dispatch(radioFrame(tables, radio, k)); }
    bool blockIsNew(int k) const {
        const ImageBlock& blk = tables.block(k);
        return pc.read(blk.start, blk.length) == radio.read(blk.start, blk.length);
    }
    bool blockIsZero(int k) const {
        const ImageBlock& blk = tables.block(k);
        return pc.read(blk.start, blk.length) == Bytes(blk.length, '\0');
    }

    // Members are built in this order: the radio's image needs the tables, and the session needs
    // the tables and pc.
    ImageTables tables;
    MemoryImage radio;
    MemoryImage pc;
    // Built while pc still has no range; the constructor's body creates the image before any frame
    // is dispatched. The session writes into this pc itself, which is why the tests can look there
    // after each frame.
    CloneSession s{kReceive, kIdentity, tables, pc};
};

TEST_F(ReceiveSession, WholeReceiveStoresEveryBlockAndCompletes) {
    echoRequest();
    for (int k = 1; k <= 55; ++k) {
        const Reaction r = block(k);
        // The radio sends its blocks unasked, so the PC must not answer any of them.
        EXPECT_TRUE(r.send.empty());
        if (k == 1) {
            EXPECT_EQ(r.status, "Receiving " + std::string(27, '.'));
        }
        if (k == 55) {
            EXPECT_EQ(r.status, "Receiving " + std::string(27, 'o'));
        }
        ASSERT_TRUE(s.running()) << s.cause();
    }
    // The last block does not finish the receive; the end of data frame does.
    s.dispatch(endOfDataFrame(false));
    EXPECT_EQ(s.outcome(), Outcome::Completed);
    EXPECT_EQ(s.result(), 0);
    EXPECT_EQ(pc.bytes(), radio.bytes());
}

TEST_F(ReceiveSession, LowerCaseDigitsAreStoredLikeUpperCase) {
    echoRequest();
    Bytes f = radioFrame(tables, radio, 1);
    // Turns the hexadecimal letters into small ones. The preamble, address, command and end bytes
    // lie outside "A" to "F" and stay as they are.
    for (char& c : f)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c + 32);
    s.dispatch(f);
    EXPECT_TRUE(s.running()) << s.cause();
    EXPECT_TRUE(blockIsNew(1));
}

TEST_F(ReceiveSession, StoresTheSixteenDataBytesOnly) {
    echoRequest();
    block(1);
    EXPECT_TRUE(blockIsNew(1));
    EXPECT_EQ(pc.byte(0xE010), 0);  // the byte after block 1 waits for block 2
}

TEST_F(ReceiveSession, FramesThatFailAtOnce) {
    const ImageBlock& b1 = tables.block(1);
    Bytes record = blockRecord(b1.start, radio.read(b1.start, 16));
    Bytes badSum = record;
    badSum.back() = static_cast<char>(badSum.back() + 1);
    Bytes shortLength = record;  // 16 data bytes under a length byte of 0Fh
    shortLength[2] = 0x0F;
    shortLength.pop_back();
    // The checksum is worked out anew so that the length byte is the one thing wrong; with the old
    // one the cause would be the checksum.
    shortLength.push_back(static_cast<char>(checksumFor(shortLength)));
    Bytes oddDigits = dataFrame(false, record);
    // Goes in just before the end byte, which leaves 41 digits: the last one has no partner.
    oddDigits.insert(oddDigits.size() - 1, "0");
    Bytes extraEnd = endOfDataFrame(false);
    extraEnd.insert(5, "0");
    struct Case {
        const char* what;
        Bytes frame;
        const char* cause;
    };
    const Case cases[] = {
        {"bad checksum", dataFrame(false, badSum), "checksum"},
        {"length byte 0Fh", dataFrame(false, shortLength), "wrong length"},
        {"block 2 in place of block 1", radioFrame(tables, radio, 2), "wrong block"},
        {"an odd number of digits", oddDigits, "digit count"},
        {"end of data with a payload", extraEnd, "malformed end"},
        {"a frame no key matches", frame(false, 0xE7, {}), "unexpected frame"},
        {"the echo of a data frame in a receive", dataFrame(true, record), "during a receive"},
    };
    for (const Case& c : cases) {
        MemoryImage img;
        img.create(tables.first, tables.last);
        CloneSession one(kReceive, kIdentity, tables, img);
        // Each case has its own session and image and first gets the request's echo, so that the
        // frame under test is what fails it and not a missing echo.
        one.dispatch(one.firstFrame());
        one.dispatch(c.frame);
        EXPECT_EQ(one.outcome(), Outcome::Failed) << c.what;
        EXPECT_EQ(one.result(), 77) << c.what;
        EXPECT_NE(one.cause().find(c.cause), std::string::npos) << c.what << ": " << one.cause();
        EXPECT_EQ(img.bytes(), std::vector<std::uint8_t>(img.size(), 0)) << c.what;
    }
}

TEST_F(ReceiveSession, ADataFrameBeforeTheRequestsEchoFails) {
    block(1);
    EXPECT_EQ(s.result(), 77);
    EXPECT_TRUE(blockIsZero(1));
}

TEST_F(ReceiveSession, AWrongEchoOfTheRequestFails) {
    Bytes e = s.firstFrame();
    // Index 6 is the second identity byte, 41h in the request.
    e[6] = 0x42;
    s.dispatch(e);
    EXPECT_EQ(s.result(), 77);
    EXPECT_NE(s.cause().find("echo mismatch"), std::string::npos);
}

TEST_F(ReceiveSession, EndOfDataAfterTenBlocksCompletesWithTheRestUnchanged) {
    echoRequest();
    for (int k = 1; k <= 10; ++k) block(k);
    // The end of data is accepted after any number of blocks tried here; blocks 11 to 55 keep
    // their zeros.
    s.dispatch(endOfDataFrame(false));
    EXPECT_EQ(s.result(), 0);
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(blockIsNew(k)) << k;
    for (int k = 11; k <= 55; ++k) EXPECT_TRUE(blockIsZero(k)) << k;
}

TEST_F(ReceiveSession, AFailurePartWayKeepsTheBlocksStoredSoFar) {
    echoRequest();
    for (int k = 1; k <= 4; ++k) block(k);
    // Block 5 is due. The session neither stores block 6 in its place nor takes back the four
    // stored before; leaving the old image after a failure is up to the transfer around the
    // session.
    block(6);
    EXPECT_EQ(s.result(), 77);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(blockIsNew(k));
    for (int k = 5; k <= 55; ++k) EXPECT_TRUE(blockIsZero(k));
}

TEST_F(ReceiveSession, EscAbortsAndALaterDecisionInThePassReplacesIt) {
    echoRequest();
    block(1);
    // Esc sets the result to 1 at once, yet the session still handles frames dispatched
    // afterwards.
    s.keyPressed(keys::Esc);
    EXPECT_EQ(s.result(), 1);
    // A data frame taken in the same pass is stored, and Esc still stands.
    block(2);
    EXPECT_EQ(s.result(), 1);
    EXPECT_TRUE(blockIsNew(2));
    // The end of data in that pass completes the receive all the same.
    s.dispatch(endOfDataFrame(false));
    EXPECT_EQ(s.result(), 0);
}

TEST_F(ReceiveSession, OtherKeysAreIgnoredAndATimeOutFails) {
    echoRequest();
    s.keyPressed("x");
    s.keyPressed(keys::CtrlC);
    EXPECT_TRUE(s.running());
    // The cause names the block the session was waiting for, which is still block 1 because the
    // ignored keys changed nothing.
    s.timedOut();
    EXPECT_EQ(s.result(), 77);
    EXPECT_NE(s.cause().find("waiting for block 1"), std::string::npos) << s.cause();
}

// A send: the echo of each frame brings the next.
class SendSession : public ::testing::Test {
  protected:
    // The copy in before lets the tests show that a send leaves the PC's image alone.
    SendSession() : tables(radio::defaultModel().imageTables), pc(radioImage(tables)), before(pc) {}
    ImageTables tables;
    MemoryImage pc;
    MemoryImage before;
    CloneSession s{kSend, kIdentity, tables, pc};
};

TEST_F(SendSession, EchoesDriveTheWholeSend) {
    Reaction r = s.dispatch(echo(s.firstFrame()));
    for (int k = 1; k <= 55; ++k) {
        // At the top of round k, r holds the reaction that sends block k; its echo at the bottom
        // brings block k + 1. The pause keeps 10 ms between an echo and the next frame.
        EXPECT_EQ(r.pauseMs, 10);
        if (k == 1) {
            EXPECT_EQ(r.status, "Sending " + std::string(27, '.'));
        }
        if (k == 55) {
            EXPECT_EQ(r.status, "Sending " + std::string(27, 'o'));
        }
        // Apart from the two address bytes at index 2 and 3, the PC's frame is the same as the
        // radio's frame of that block.
        ASSERT_EQ(r.send, radioFrame(tables, pc, k).replace(2, 2, "\xEE\xEF")) << k;
        r = s.dispatch(echo(r.send));
    }
    // The echo of block 55 brings the end frame, and the send completes when that has been echoed
    // too.
    EXPECT_EQ(r.send, endOfDataFrame(true));
    EXPECT_TRUE(r.status.empty());
    EXPECT_TRUE(s.running());
    s.dispatch(echo(r.send));
    EXPECT_EQ(s.result(), 0);
    EXPECT_EQ(pc.bytes(), before.bytes());
}

TEST_F(SendSession, EscIsIgnored) {
    const Reaction r = s.dispatch(echo(s.firstFrame()));
    s.keyPressed(keys::Esc);
    EXPECT_TRUE(s.running());
    // The echo after Esc must still be accepted, or the radio would be left with half an image.
    s.dispatch(echo(r.send));
    EXPECT_TRUE(s.running());
}

TEST_F(SendSession, FramesThatFailTheSend) {
    struct Case {
        const char* what;
        int afterBlocks;  // frames echoed correctly first
        std::function<Bytes(const Bytes& lastSent)> frame;
        const char* cause;
    };
    const Case cases[] = {
        {"a changed echo", 3,
         [](const Bytes& last) {
             Bytes e = last;
             // Changes a digit of the length, "0" to "1". It is still a valid digit, and the
             // comparison with the frame last sent is what finds it.
             e[10] = static_cast<char>(e[10] ^ 1);
             return e;
         },
         "echo mismatch"},
        {"a data frame from the radio", 2, [&](const Bytes&) { return radioFrame(tables, pc, 3); },
         "during a send"},
        {"end of data from the radio", 1, [](const Bytes&) { return endOfDataFrame(false); },
         "during a send"},
        {"the echo of the request of a receive", 0,
         [](const Bytes&) { return requestFrame(kReceive, kIdentity); }, "echo mismatch"},
    };
    for (const Case& c : cases) {
        CloneSession one(kSend, kIdentity, tables, pc);
        Reaction r = one.dispatch(echo(one.firstFrame()));
        // The request's echo above has already brought block 1. With afterBlocks at 3, the loop
        // echoes blocks 1 and 2, and the last frame sent is block 3.
        for (int k = 1; k < c.afterBlocks; ++k) r = one.dispatch(echo(r.send));
        const Reaction after = one.dispatch(c.frame(one.lastFrameSent()));
        EXPECT_EQ(one.result(), 77) << c.what;
        // A failed session must put nothing more on the line.
        EXPECT_TRUE(after.send.empty()) << c.what;
        EXPECT_NE(one.cause().find(c.cause), std::string::npos) << c.what << ": " << one.cause();
    }
    EXPECT_EQ(pc.bytes(), before.bytes());
}

}  // namespace
