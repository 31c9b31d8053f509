// The transfer loop against the simulated radio on a line in memory, on the
// manual clock; the POSIX port on a real pseudo-terminal; the choice of
// device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "ManualClock.h"
#include "Models.h"
#include "ScriptedLinkKeys.h"
#include "SimulatedLine.h"
#include "TempDir.h"
#include "cli/PortsCommand.h"
#include "link/CloneTransfer.h"
#include "link/Frames.h"
#include "link/LinkTrace.h"
#include "link/PosixSerialPort.h"
#include "link/SerialAccess.h"
#include "link/SerialDevices.h"
#include "link/SerialEnumeration.h"

namespace {

using namespace rvx;

MemoryImage patterned(const ImageTables& t) {
    MemoryImage img;
    // Byte i is i * 13 + 5 modulo 256: 5, 18, 31 and, for i = 20, 265 - 256 = 9. As 13 is odd, any
    // 256 bytes in a row are all different, so data shifted by a byte cannot compare equal.
    img.create(t.first, t.last);
    for (std::size_t i = 0; i < img.size(); ++i)
        img.setByte(static_cast<Address>(t.first + i), static_cast<unsigned char>(i * 13 + 5));
    return img;
}

using test::EscAt;

// The PC's image, the clock and the errors last for a whole test, while run() builds a new radio
// and new ports for each transfer and runAgain() keeps those that are there. Line failures are set
// in the fields below before run(), which copies them into the ports; a setting made on the ports
// themselves is lost at the next run().
class Transfer : public ::testing::Test {
  protected:
    Transfer() : tables(radio::defaultModel().imageTables) { pc.create(tables.first, tables.last); }

    // Runs one transfer against a radio with these options.
    int run(link::Direction direction, radiosim::Options options = {},
            link::KeySource* keyboard = nullptr) {
        // A new radio starts with the patterned image, so what an earlier transfer sent is gone. A
        // test that reads back what it wrote has to use runAgain().
        radio = std::make_unique<radiosim::Radio>(options, tables, patterned(tables));
        ports = std::make_unique<test::SimulatedPorts>(clock, *radio);
        ports->tracePath = dir.file("trace");
        ports->readError = readError;
        ports->readErrorAfterMs = readErrorAfterMs;
        ports->openError = openError;
        return runAgain(direction, keyboard);
    }
    // One more transfer with the same radio.
    int runAgain(link::Direction direction, link::KeySource* keyboard = nullptr) {
        // Without a keyboard of the test's own, the fixture's keys are used. The statuses are
        // appended and not cleared between transfers, so a test that counts them over several runs
        // must clear them itself.
        LinkContext ctx{ports.get(),
                        clock,
                        keyboard ? *keyboard : keys,
                        errors,
                        pc,
                        tables,
                        [this](std::string_view t) { statuses.emplace_back(t); }};
        // Time is taken from the manual clock, so the tests can ask for exact milliseconds however
        // fast the machine is.
        const std::int64_t start = clock.now;
        // As a number the result is 0 for completed, 1 for stopped by Esc and 77 for failed. The
        // two texts go out as the bytes 15 41 00 01 of the request.
        const int result =
            static_cast<int>(runCloneTransfer(ctx, direction, "1541", "0001", 2400, port));
        elapsedMs = clock.now - start;
        return result;
    }
    std::string trace() const { return test::readFile(dir.file("trace")); }
    bool blockFromRadio(int k) const {
        // Blocks count from 1. The same address range is compared in both images, so a block that
        // arrived intact but was stored elsewhere does not count.
        const ImageBlock& b = tables.block(k);
        return pc.read(b.start, b.length) == radio->image().read(b.start, b.length);
    }
    int blocksFromRadio() const {
        int n = 0;
        // A match adds 1. The sum does not tell which blocks matched, so the fault test also looks
        // at the last expected one by itself.
        for (int k = 1; k <= tables.blockCount(); ++k) n += blockFromRadio(k);
        return n;
    }

    ImageTables tables;
    MemoryImage pc;
    test::ManualClock clock;
    test::WaitingKeys keys;
    ErrorState errors;
    test::TempDir dir;
    std::unique_ptr<radiosim::Radio> radio;
    // Built on *radio and therefore declared after it: members are destroyed in reverse order, so
    // the ports go first.
    std::unique_ptr<test::SimulatedPorts> ports;
    std::vector<std::string> statuses;
    std::int64_t elapsedMs = 0;
    int port = 1;
    // Zero means no failure. Otherwise the first is what opening gives, and the second what
    // reading gives once readErrorAfterMs has passed.
    int openError = 0, readError = 0;
    std::int64_t readErrorAfterMs = 0;
};

// Besides the image, the test looks at all bytes the PC wrote: they are the request and nothing
// else, so the PC does not answer the single blocks.
TEST_F(Transfer, ReceiveGivesTheRadiosImageByteForByte) {
    EXPECT_EQ(run(link::kReceive), 0);
    EXPECT_EQ(errors.number(), 0);
    EXPECT_EQ(pc.bytes(), radio->image().bytes());
    // "Receiving" from the moment the request goes out, then once a block.
    ASSERT_EQ(statuses.size(), 56u);
    // The 56 statuses are one for the request and one for each of 55 blocks. The bar has 27 marks,
    // so a mark stands for about two blocks.
    EXPECT_EQ(statuses.front(), "Receiving " + std::string(27, '.'));
    EXPECT_EQ(statuses.back(), "Receiving " + std::string(27, 'o'));
    // The request goes out 20 ms after opening.
    EXPECT_EQ(ports->written,
              link::requestFrame(link::kReceive, std::string("\x15\x41\x00\x01", 4)));
    const std::string t = trace();
    EXPECT_NE(t.find("begin receive (PC <- TR) on Port #1 (/dev/simulated1), 2400 bit/s"),
              std::string::npos);
    // The request is ten bytes long. Its four data bytes contain a 00, which is why the expected
    // frame above is given an explicit length of 4: a plain C string would end after 15 41.
    EXPECT_NE(t.find("PC>TR FE FE EE EF E2 15 41 00 01 FD"), std::string::npos);
    EXPECT_NE(t.find("end completed (0)"), std::string::npos);
}

// Like a real radio, the simulated one holds what it was last sent: a read
// after a write gives the written image back.
TEST_F(Transfer, TheRadioHoldsWhatItWasLastSent) {
    pc = patterned(tables);
    // Every fifth byte is changed because the radio starts with the same pattern; otherwise a
    // radio that ignored the send would pass too.
    for (std::size_t i = 0; i < pc.size(); i += 5)
        pc.setByte(static_cast<Address>(tables.first + i), 0xA5);
    const MemoryImage written = pc;
    ASSERT_EQ(run(link::kSend), 0);
    EXPECT_EQ(radio->image().bytes(), written.bytes());
    // The image is made afresh so that the last comparison depends on what the second transfer
    // brings, not on what the PC still held.
    pc.create(tables.first, tables.last);
    ASSERT_EQ(runAgain(link::kReceive), 0);
    EXPECT_EQ(pc.bytes(), written.bytes());
}

TEST_F(Transfer, SendGivesTheRadioThePcsImageWithItsPauses) {
    pc = patterned(tables);
    for (std::size_t i = 0; i < pc.size(); i += 3)
        pc.setByte(static_cast<Address>(tables.first + i), 0x5A);
    const MemoryImage before = pc;
    // This radio is not paced, so the bytes take no time on the clock and only the program's own
    // pauses remain: 20 + 100 + 560 = 680 ms.
    EXPECT_EQ(run(link::kSend), 0);
    MemoryImage stored;
    // takeStored() gives an image only after a complete send; in the fault test for sends it
    // returns false each time.
    ASSERT_TRUE(radio->takeStored(stored));
    EXPECT_EQ(stored.bytes(), pc.bytes());
    EXPECT_EQ(pc.bytes(), before.bytes());
    // 20 ms after opening, 100 ms of a quiet line, 10 ms before each of the
    // 55 blocks and the end.
    EXPECT_EQ(elapsedMs, 20 + 100 + 56 * 10);
    EXPECT_NE(trace().find("note line quiet for 100 ms before the start"), std::string::npos);
    EXPECT_EQ(statuses.front(), "Sending " + std::string(27, '.'));
    EXPECT_EQ(statuses.back(), "Sending " + std::string(27, 'o'));
}

TEST_F(Transfer, AtTheLineRateTheLoopKeepsPaceAndWakesAFewTimesAFrame) {
    radiosim::Options paced;
    paced.pace = true;
    int waits = 0;
    auto countWaits = [&] { ++waits; };
    // 10 + 55 * 46 + 6 bytes of 10 bits at 2400 bit/s, and 20 ms after opening.
    const double lineMs = (10 + 55 * 46 + 6) * 10 * 1000.0 / 2400;
    radio = nullptr;
    {
        radio = std::make_unique<radiosim::Radio>(paced, tables, patterned(tables));
        ports = std::make_unique<test::SimulatedPorts>(clock, *radio);
        // The counter has to be set between building the ports and starting the transfer. run()
        // does both in one go, so this test builds its context by hand.
        ports->onWait = countWaits;
        LinkContext ctx{ports.get(), clock, keys, errors, pc, tables, {}};
        const auto start = clock.now;
        ASSERT_EQ(runCloneTransfer(ctx, link::kReceive, "1541", "0001", 2400, 1),
                  CloneResult::Completed);
        // The 2546 bytes at 240 a second take about 10608 ms, so the receive should end near 10728
        // ms. The leeway of 10 ms is little more than the time of two bytes.
        EXPECT_NEAR(static_cast<double>(clock.now - start), 20 + 100 + lineMs, 10);
        // The 57 frames are the request, 55 blocks and the end. Fewer than 342 waits for 2546
        // bytes means that the loop sleeps through most of a frame; one that woke for each byte
        // would fail here.
        EXPECT_LT(waits, 57 * 6);
    }
    waits = 0;
    {
        radio = std::make_unique<radiosim::Radio>(paced, tables, patterned(tables));
        ports = std::make_unique<test::SimulatedPorts>(clock, *radio);
        ports->onWait = countWaits;
        LinkContext ctx{ports.get(), clock, keys, errors, pc, tables, {}};
        const auto start = clock.now;
        ASSERT_EQ(runCloneTransfer(ctx, link::kSend, "1541", "0001", 2400, 1),
                  CloneResult::Completed);
        // Each of the 57 echoes is read half a byte after its last byte, and
        // may end up to a millisecond away from that on this clock.
        const double halfByteMs = 0.5 * 10 * 1000.0 / 2400;
        // The sum is about 11407 ms, of which the half bytes are 57 * 2.08 = 119 ms. The leeway of
        // 60 ms covers 57 echoes that are each up to a millisecond off.
        EXPECT_NEAR(static_cast<double>(clock.now - start),
                    20 + 100 + 56 * 10 + lineMs + 57 * halfByteMs, 60);
        EXPECT_LT(waits, 57 * 6);
    }
}

TEST_F(Transfer, RadioFaultsGiveTheirOutcomesAndOnlyACompletedReceiveChangesTheImage) {
    // A result of 0 does not always mean 55 blocks: "early-end=10" ends normally with ten new
    // blocks and the rest still 33h. Every failure must leave the whole image as it was, even with
    // 30 good blocks behind it, so blocks may not reach the image before the transfer has ended
    // well.
    struct Case {
        const char* fault;
        int result;
        int blocks;         // blocks of the radio's image in the PC's afterwards
        bool timesOut;      // about two seconds after the last frame
        const char* cause;  // in the trace's end line
        const char* said;   // the cause on the screen (ErrorState's detail)
    };
    // Every cause names the device the transfer used.
    const char* const noAnswer =
        "no answer from the radio on /dev/simulated1 in 2 s: is it in clone mode, is the cable "
        "in?";
    // Used when the radio had already sent blocks before it fell silent. With nothing received at
    // all, the text above asks about clone mode instead.
    const char* const stopped =
        "the radio on /dev/simulated1 stopped answering in the middle of the transfer: is the "
        "cable in?";
    // clang-format off
    const Case cases[] = {
        {"silent", 77, 0, true, "time-out", noAnswer},
        {"no-echo", 77, 0, false, "before the echo of the receive request",
         "the PC's own bytes did not come back on /dev/simulated1: is the cable the radio's clone cable?"},
        {"bad-checksum=5", 77, 0, false, "checksum", "the radio on /dev/simulated1 sent a damaged frame (checksum)"},
        {"bad-checksum=20", 77, 0, false, "checksum", "the radio on /dev/simulated1 sent a damaged frame (checksum)"},
        {"out-of-order=1", 77, 0, false, "wrong block", "the radio on /dev/simulated1 sent a damaged frame (wrong block)"},
        {"wrong-length=3", 77, 0, false, "wrong length", "the radio on /dev/simulated1 sent a damaged frame (wrong length)"},
        {"lower-case", 0, 55, false, "end of data after 55 blocks", ""},
        {"early-end=10", 0, 10, false, "end of data after 10 blocks", ""},
        {"split=7", 0, 55, false, "completed", ""},
        {"together", 0, 55, false, "completed", ""},
        {"noise", 0, 55, false, "completed", ""},
        {"drop=20", 77, 0, false, "hang-up", "/dev/simulated1: the cable was unplugged"},
        {"stall=10", 77, 0, true, "waiting for block 11", stopped},
        {"stall=30", 77, 0, true, "waiting for block 31", stopped},
        {"bad-echo=0", 77, 0, false, "echo mismatch", "the PC's own bytes came back changed on /dev/simulated1: check the cable and its plugs"},
        {"bad-digit=3", 77, 0, false, "no hexadecimal digit", "the radio on /dev/simulated1 sent a damaged frame (not hexadecimal)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The image before: every byte 33h, which no block of the radio's holds.
        for (std::size_t i = 0; i < pc.size(); ++i)
            pc.setByte(static_cast<Address>(tables.first + i), 0x33);
        const MemoryImage before = pc;
        radiosim::Options o;
        ASSERT_TRUE(radiosim::parseFault(c.fault, o.faults)) << c.fault;
        // All cases write to the same trace path. Removing the file makes sure the search below
        // can only meet the end line of this case.
        std::filesystem::remove(dir.file("trace"));
        EXPECT_EQ(run(link::kReceive, o), c.result) << c.fault;
        // One ErrorState serves all cases, so the successful ones that follow a failure also show
        // that the old number and detail are cleared.
        EXPECT_EQ(errors.number(), c.result) << c.fault;
        EXPECT_EQ(errors.detail(), c.said) << c.fault;
        EXPECT_EQ(blocksFromRadio(), c.blocks) << c.fault;
        if (c.blocks > 0) {
            EXPECT_TRUE(blockFromRadio(c.blocks)) << c.fault;
        }
        if (c.result != 0) {
            EXPECT_EQ(pc.bytes(), before.bytes()) << c.fault << ": the image changed";
        }
        const std::string t = trace();
        const auto end = t.find(" end ");
        // The cause is searched for from the end line onwards, so a note earlier in the trace
        // cannot satisfy the check.
        ASSERT_NE(end, std::string::npos) << c.fault;
        EXPECT_NE(t.find(c.cause, end), std::string::npos) << c.fault << ": " << t.substr(end);
        // A silent line costs the full 2 s plus the start and the blocks before it. The other
        // faults are visible in what arrives, or in the hang-up, and have to be noticed without
        // waiting for the time-out.
        if (c.timesOut) {
            EXPECT_GE(elapsedMs, 2000) << c.fault;
            EXPECT_LT(elapsedMs, 2700) << c.fault;
        } else {
            EXPECT_LT(elapsedMs, 1600) << c.fault;
        }
    }
}

// Where the program chose the device itself, a radio that does not answer
// may be on another one: the cause says how to name it, and only then.
TEST_F(Transfer, NoAnswerOnADeviceTheProgramChoseSaysHowToNameAnother) {
    radiosim::Options silent;
    silent.faults.silent = true;
    run(link::kReceive, silent);
    EXPECT_EQ(errors.detail().find("KT4820_COM1"), std::string::npos) << errors.detail();
    // Set on the ports that already exist, so the second transfer must be runAgain(); run() would
    // build new ports without the advice.
    ports->advice = "set KT4820_COM1 if the cable is on another device";
    EXPECT_EQ(runAgain(link::kReceive), 77);
    EXPECT_EQ(errors.detail(),
              "no answer from the radio on /dev/simulated1 in 2 s: is it in clone mode, is the "
              "cable in? (set KT4820_COM1 if the cable is on another device)");
    // A device that answers is the right one, whoever chose it.
    radiosim::Options damaged;
    damaged.faults.badChecksum = 3;
    // The old ports were built on the old radio, so they go before it is replaced.
    ports.reset();
    radio = std::make_unique<radiosim::Radio>(damaged, tables, patterned(tables));
    ports = std::make_unique<test::SimulatedPorts>(clock, *radio);
    ports->advice = "set KT4820_COM1 if the cable is on another device";
    EXPECT_EQ(runAgain(link::kReceive), 77);
    EXPECT_EQ(errors.detail(), "the radio on /dev/simulated1 sent a damaged frame (checksum)");
}

TEST_F(Transfer, SendFaults) {
    struct Case {
        const char* fault;
        bool timesOut;
        const char* cause;
    };
    // The case "no-echo" times out here but fails at once in a receive: there the radio's data
    // arrives where the echo was due, while in a send nothing arrives at all.
    const Case cases[] = {
        {"silent", true, "waiting for the echo of the send announcement"},
        {"no-echo", true, "time-out"},
        {"stall=10", true, "waiting for the echo of block 11"},
        {"bad-echo=7", false, "echo mismatch"},
        {"drop=10", false, "hang-up"},
    };
    for (const Case& c : cases) {
        radiosim::Options o;
        ASSERT_TRUE(radiosim::parseFault(c.fault, o.faults)) << c.fault;
        std::filesystem::remove(dir.file("trace"));
        EXPECT_EQ(run(link::kSend, o), 77) << c.fault;
        MemoryImage stored;
        EXPECT_FALSE(radio->takeStored(stored)) << c.fault;
        EXPECT_NE(trace().find(c.cause), std::string::npos) << c.fault << ": " << trace();
        // Comparing the two truth values checks both directions: the named cases take at least 2 s
        // and the others stay below.
        EXPECT_EQ(c.timesOut, elapsedMs >= 2000) << c.fault << " took " << elapsedMs;
    }
}

TEST_F(Transfer, EscDuringAReceiveLeavesTheImageAsItWas) {
    radiosim::Options slow;
    slow.gapMs = 20;
    pc = patterned(tables);
    for (std::size_t i = 0; i < pc.size(); ++i)
        pc.setByte(static_cast<Address>(tables.first + i), 0x33);
    const MemoryImage before = pc;
    // The start takes 120 ms (20 after opening, 100 of quiet) and ten gaps of 20 ms follow, so Esc
    // comes at 325 ms. The extra 5 ms keep it off the moment when a frame is due.
    EscAt esc(clock, clock.now + 120 + 10 * 20 + 5);
    EXPECT_EQ(run(link::kReceive, slow, &esc), 1);
    EXPECT_EQ(errors.number(), 1);
    EXPECT_EQ(pc.bytes(), before.bytes());
    EXPECT_GE(statuses.size(), 9u);  // blocks had come in when Esc was pressed
    EXPECT_NE(trace().find("end terminated (1)"), std::string::npos);
}

TEST_F(Transfer, ASendJustAfterAStoppedReceiveWaitsForTheLineToBeQuiet) {
    // The radio goes on sending the rest of the receive after Esc; the send
    // that follows on the same line throws that away before it starts, and
    // its time-out counts from then (the rest takes longer than 2 s here).
    radiosim::Options slow;
    // With 55 gaps of 50 ms the radio needs 2750 ms for its blocks. Esc comes after 300 ms, so
    // more than two seconds of data are still to come when the send begins.
    slow.gapMs = 50;
    radio = std::make_unique<radiosim::Radio>(slow, tables, patterned(tables));
    ports = std::make_unique<test::SimulatedPorts>(clock, *radio);
    ports->tracePath = dir.file("trace");
    EscAt esc(clock, clock.now + 300);
    LinkContext receive{ports.get(), clock, esc, errors, pc, tables, {}};
    ASSERT_EQ(runCloneTransfer(receive, link::kReceive, "1541", "0001", 2400, 1),
              CloneResult::Stopped);
    pc = patterned(tables);
    // The radio's own image begins with 5. The changed byte makes the PC's image different, so a
    // match at the end proves that the send arrived.
    pc.setByte(tables.first, 0x5A);
    LinkContext send{ports.get(), clock, keys, errors, pc, tables, {}};
    // The radio and the ports are the same as before, because the leftover data exists only on
    // this line. A time-out counted from the opening would already have run out while the old data
    // was discarded.
    EXPECT_EQ(runCloneTransfer(send, link::kSend, "1541", "0001", 2400, 1), CloneResult::Completed)
        << trace();
    MemoryImage stored;
    ASSERT_TRUE(radio->takeStored(stored));
    EXPECT_EQ(stored.bytes(), pc.bytes());
    EXPECT_NE(trace().find("note discarded "), std::string::npos) << trace();
    EXPECT_NE(trace().find("then quiet for 100 ms"), std::string::npos) << trace();
}

TEST_F(Transfer, EscWhileTheLineIsDrainedStopsAReceiveBeforeItsRequest) {
    radiosim::Options slow;
    slow.gapMs = 50;
    radio = std::make_unique<radiosim::Radio>(slow, tables, patterned(tables));
    ports = std::make_unique<test::SimulatedPorts>(clock, *radio);
    ports->tracePath = dir.file("trace");
    EscAt first(clock, clock.now + 300);
    LinkContext receive{ports.get(), clock, first, errors, pc, tables, {}};
    ASSERT_EQ(runCloneTransfer(receive, link::kReceive, "1541", "0001", 2400, 1),
              CloneResult::Stopped);
    // Up to here only the first request has been written; the length must not grow in the second
    // attempt.
    const std::size_t written = ports->written.size();
    // The radio still sends the rest; Esc half a second into the wait.
    EscAt second(clock, clock.now + 500);
    LinkContext again{ports.get(), clock, second, errors, pc, tables, {}};
    EXPECT_EQ(runCloneTransfer(again, link::kReceive, "1541", "0001", 2400, 1),
              CloneResult::Stopped);
    EXPECT_EQ(ports->written.size(), written);  // no second request went out
    EXPECT_NE(trace().find("stopped while waiting for the line to be quiet"), std::string::npos);
}

TEST_F(Transfer, EscBeforeAnythingAnswersGivesOne) {
    radiosim::Options o;
    o.faults.silent = true;
    keys.waiting = {link::Key::Esc};  // typed before the transfer began
    // The silent radio would otherwise cost 2 s and give 77. The limit of 200 ms leaves room for
    // the 120 ms of the start and shows that Esc is seen at once.
    EXPECT_EQ(run(link::kReceive, o), 1);
    EXPECT_LT(elapsedMs, 200);
}

TEST_F(Transfer, EscDuringASendIsIgnored) {
    // At 100 ms the line is still being checked for quiet, before the announcement goes out at 120
    // ms. A receive can be stopped at that point, as the test on draining shows; a send goes on to
    // its end.
    EscAt esc(clock, clock.now + 100);
    EXPECT_EQ(run(link::kSend, {}, &esc), 0);
}

TEST_F(Transfer, PortFailures) {
    openError = err::kDeviceUnavailable;
    EXPECT_EQ(run(link::kReceive), 77);
    // No time at all may pass: the pause after opening belongs to a port that did open.
    EXPECT_EQ(elapsedMs, 0);
    EXPECT_NE(trace().find("port error: the test's device is missing"), std::string::npos);
    openError = 0;

    readError = err::kDeviceIo;
    // 100 ms lies before the first block can have come, and the transfer has to end soon after it,
    // well short of the 2 s time-out.
    readErrorAfterMs = 100;
    std::filesystem::remove(dir.file("trace"));
    radiosim::Options slow;
    slow.gapMs = 20;
    EXPECT_EQ(run(link::kReceive, slow), 77);
    EXPECT_LT(elapsedMs, 300);
    EXPECT_NE(trace().find("port error: the test's line failed"), std::string::npos);
    EXPECT_EQ(errors.detail(), "/dev/simulated1: the cable was unplugged");
}

TEST_F(Transfer, ATraceThatIsNoRegularFileIsRefusedAndTheTransferRuns) {
    // A FIFO with no reader would block the opening for ever; a directory or
    // a device is no trace either. The transfer runs, and says so at once and
    // when it ends.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("dir"));
    for (const std::string& path : {dir.file("fifo"), dir.file("dir"), std::string("/dev/null")}) {
        // The trace is first tried by itself, to see that it is inactive and that its refusal
        // names the path, and then through a whole transfer.
        link::LinkTrace t(path, clock);
        EXPECT_FALSE(t.active()) << path;
        EXPECT_NE(t.refusal().find(path), std::string::npos) << t.refusal();

        radio = std::make_unique<radiosim::Radio>(radiosim::Options{}, tables, patterned(tables));
        ports = std::make_unique<test::SimulatedPorts>(clock, *radio);
        ports->tracePath = path;
        // The list belongs to the fixture and still holds the statuses of the previous path;
        // front() has to be the first one of this transfer.
        statuses.clear();
        // The context is kept in a variable here because its traceRefusal is read after the
        // transfer.
        LinkContext ctx{ports.get(), clock, keys, errors, pc, tables, [this](std::string_view s) {
                            statuses.emplace_back(s);
                        }};
        EXPECT_EQ(runCloneTransfer(ctx, link::kReceive, "1541", "0001", 2400, 1),
                  CloneResult::Completed)
            << path;
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.front(), "No link trace, not a regular file: " + path) << path;
        // Progress soon replaces it: the caller is told again at the end.
        EXPECT_EQ(ctx.traceRefusal, statuses.front()) << path;
    }
    link::LinkTrace regular(dir.file("trace"), clock);
    EXPECT_TRUE(regular.active());
    EXPECT_EQ(regular.refusal(), "");
}

TEST_F(Transfer, PortTwoOpensTheSecondDevice) {
    port = 2;
    EXPECT_EQ(run(link::kReceive), 0);
    // The list holds each opening, so this also shows that Port #1 was not tried first.
    EXPECT_EQ(ports->opened, std::vector<int>{2});
    EXPECT_NE(trace().find("Port #2 (/dev/simulated2)"), std::string::npos);
}

TEST_F(Transfer, WithoutSerialPortsEveryTransferFailsAtOnce) {
    // A null pointer stands for a program without serial ports. It must give the same number 77 as
    // a port that fails, not a crash.
    LinkContext ctx{nullptr, clock, keys, errors, pc, tables, {}};
    EXPECT_EQ(runCloneTransfer(ctx, link::kSend, "1541", "0001", 2400, 1), CloneResult::Failed);
    EXPECT_EQ(errors.number(), 77);
}

TEST(SerialDevices, UucpLockFiles) {
    EXPECT_EQ(uucpLockName("/dev/ttyUSB0"), "LCK..ttyUSB0");
    EXPECT_EQ(uucpLockPid("      4242\n"), 4242);
    EXPECT_EQ(uucpLockPid("17"), 17);
    const int binary = 31337;
    // Lock files may hold the number as text or as the bytes of an int. The word "none" below is
    // as long as a four-byte int, so the length alone cannot tell the two forms apart.
    EXPECT_EQ(uucpLockPid(std::string_view(reinterpret_cast<const char*>(&binary), sizeof binary)),
              31337);
    EXPECT_EQ(uucpLockPid(""), 0);
    EXPECT_EQ(uucpLockPid("none"), 0);
}

// A pseudo-terminal stands in for the device.
class PosixPort : public ::testing::Test {
  protected:
    void SetUp() override {
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test,
        // so a hang-up on it sends the test no signal.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        device = ::ptsname(master);
        // A second descriptor on the device stays open for the whole test. It lets the test read
        // the settings before, during and after the port's own use, and keeps the device in being
        // when the port closes.
        holder = ::open(device.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(holder, 0);
        termios t{};
        ASSERT_EQ(::tcgetattr(holder, &t), 0);
        // These modes are the opposite of what a raw line needs, so the tests can see both that
        // opening changes them and that closing brings them back.
        t.c_lflag |= ICANON | ECHO;
        t.c_iflag |= IXON | ICRNL;
        ::cfsetospeed(&t, B9600);
        ::cfsetispeed(&t, B9600);
        ASSERT_EQ(::tcsetattr(holder, TCSANOW, &t), 0);
        // Lock files go to the temporary directory and not to the system's, where they could meet
        // those of real programs.
        ports.lockDirectory = dir.path();
    }
    void TearDown() override {
        ::close(holder);
        ::close(master);
    }
    // Terminal settings belong to the device and not to a descriptor, so reading them through
    // holder shows what the port has set on its own.
    termios settings() const {
        termios t{};
        ::tcgetattr(holder, &t);
        return t;
    }

    int master = -1, holder = -1;
    std::string device;
    test::TempDir dir;
    PosixSerialPorts ports{"", ""};
};

TEST_F(PosixPort, RawWhileOpenAndTheOldSettingsBackAfterwards) {
    PosixSerialPorts p(device);
    p.lockDirectory = dir.path();
    std::unique_ptr<SerialPort> port;
    std::string reason;
    ASSERT_EQ(p.open(1, 2400, port, reason), 0) << reason;
    termios t = settings();
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    // With IXON the bytes 11h and 13h would vanish as flow control, and with ICRNL a 0Dh would
    // arrive as 0Ah. The text sent below contains all three.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | CSTOPB | CLOCAL | CREAD),
              tcflag_t(CS8 | CLOCAL | CREAD));
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B2400));

    // Bytes pass unchanged both ways; nothing waiting reads as nothing.
    const std::string all = "\xFE\xFD\r\n\x03\x11\x13\x1A";
    ASSERT_EQ(port->write(all), 0);
    char buffer[32];
    ASSERT_EQ(::read(master, buffer, sizeof buffer), static_cast<ssize_t>(all.size()));
    EXPECT_EQ(std::string(buffer, all.size()), all);
    Bytes in;
    // An empty line is no error: the result is 0 with no bytes, which the caller has to tell apart
    // from a hang-up by the number alone.
    EXPECT_EQ(port->readWaiting(in), 0);
    EXPECT_TRUE(in.empty());
    ASSERT_EQ(::write(master, all.data(), all.size()), static_cast<ssize_t>(all.size()));
    // This wait runs on real time, up to a second; the bytes are already there, so it should
    // return at once.
    const SerialWait w = port->wait(-1, 1000);
    EXPECT_TRUE(w.port);
    EXPECT_EQ(port->readWaiting(in), 0);
    EXPECT_EQ(in, all);

    // Destroying the port is what restores the settings, so it must happen before they are read
    // again.
    port.reset();
    t = settings();
    EXPECT_NE(t.c_lflag & ICANON, 0u);
    EXPECT_NE(t.c_iflag & IXON, 0u);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B9600));
}

#ifdef TIOCGEXCL
// A device another program holds for itself is busy, also to root (whom the
// system lets open it), and keeps that program's mark.
TEST_F(PosixPort, ADeviceHeldExclusivelyIsBusyAndStaysHeld) {
    ASSERT_EQ(::ioctl(holder, TIOCEXCL), 0);
    PosixSerialPorts p(device);
    p.lockDirectory = dir.path();
    std::unique_ptr<SerialPort> port;
    std::string reason;
    EXPECT_EQ(p.open(1, 2400, port, reason), err::kPathAccess);
    EXPECT_NE(reason.find("in use"), std::string::npos) << reason;
    EXPECT_EQ(port, nullptr);
    // The refused opening must not have cleared the mark, or a third program could then take the
    // device from its owner.
    int exclusive = 0;
    ASSERT_EQ(::ioctl(holder, TIOCGEXCL, &exclusive), 0);
    EXPECT_NE(exclusive, 0);
    ::ioctl(holder, TIOCNXCL);
}

// A process that waits until its pipe closes, with the descriptors it was
// given (the rest of the test's closed in it): its number.
pid_t holdingProcess(int& release, std::initializer_list<int> kept) {
    // The pipe carries no data. Its write end in the parent keeps the child waiting, and closing
    // that end gives the child an end of file. The caller therefore closes release first and then
    // calls waitpid(); the other order would wait for ever.
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[1]);
        // The child inherits every open descriptor, including the write end of an earlier child's
        // pipe. If it kept that, the earlier child would never see its pipe close; if it kept the
        // terminal, it would count as a user of the device.
        for (int fd = 3; fd < 256; ++fd)
            if (fd != fds[0] && std::find(kept.begin(), kept.end(), fd) == kept.end()) ::close(fd);
        char c;
        // A read broken off by a signal is tried again; an end of file or another error ends the
        // loop. The child then leaves by _exit(), which runs none of the parent's exit handlers or
        // destructors in it.
        while (::read(fds[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(fds[0]);
    // Set even when fork() has failed and -1 is returned, so the descriptor is the caller's in
    // that case too.
    release = fds[1];
    return pid;
}

// The exclusive mode a killed run left on a pseudo-terminal whose far end
// stays open (a simulated radio holds the master and the device) is said as
// such; the far end is no user of the port. A process that has the device
// open is, and is named.
TEST_F(PosixPort, AnExclusiveModeNobodyHoldsIsSaidAndTheFarEndIsNoUser) {
    ASSERT_EQ(::ioctl(holder, TIOCEXCL), 0);
    int releaseFar = -1, releaseUser = -1;
    // Both children are started while the test still has the descriptors open, since they can only
    // inherit what is open. The test then closes its own, so that it is no user of the device
    // itself.
    const pid_t far = holdingProcess(releaseFar, {master, holder});
    const pid_t user = holdingProcess(releaseUser, {holder});
    ASSERT_GT(far, 0);
    ASSERT_GT(user, 0);
    ::close(master);
    ::close(holder);
    // TearDown() closes both again. With -1 that does nothing, whereas the old numbers might by
    // then belong to other files.
    master = holder = -1;
    PosixSerialPorts p(device);
    p.lockDirectory = dir.path();
    std::unique_ptr<SerialPort> port;
    std::string reason, program;
    EXPECT_EQ(p.open(1, 2400, port, reason), err::kPathAccess);
    // rfind() with position 0 asks whether the text begins with this; the name of the program may
    // follow the number.
    EXPECT_EQ(p.openCause().rfind(device + " is in use by PID " + std::to_string(user), 0), 0u)
        << p.openCause();
    ::close(releaseUser);
    ::waitpid(user, nullptr, 0);
    // After the second child has gone, the first still has the device open, but it holds the
    // master as well, and so it is not counted.
    EXPECT_EQ(serialDeviceUser(device, dir.path(), program), 0) << program;
    EXPECT_EQ(p.open(1, 2400, port, reason), err::kPathAccess);
    EXPECT_EQ(p.openCause(), exclusiveLeftSet(device));
    EXPECT_EQ(exclusiveLeftSet("/dev/pts/9"),
              "/dev/pts/9 is held for exclusive use, but no running program holds it: a run that "
              "ended without clearing it left it so (unplug the adapter and plug it in again; "
              "for a simulated radio, start it again)");
    EXPECT_EQ(port, nullptr);
    ::close(releaseFar);
    ::waitpid(far, nullptr, 0);
}
#endif

TEST_F(PosixPort, MissingBusyAndLockedDevicesAreRefused) {
    std::unique_ptr<SerialPort> port;
    std::string reason;
    PosixSerialPorts missing(dir.file("no-such-tty"));
    EXPECT_EQ(missing.open(1, 2400, port, reason), err::kDeviceUnavailable);
    EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
    // The reason has the system's words for the error, while openCause() is the sentence for the
    // user. It points to --port because the path was given to the constructor.
    EXPECT_EQ(missing.openCause(),
              dir.file("no-such-tty") + ": no such device: plug in the cable or check --port");

    // A regular file can be opened like a device, so the refusal has to come from a check that it
    // is a terminal.
    PosixSerialPorts notTty(dir.write("plain", "x"));
    EXPECT_NE(notTty.open(1, 2400, port, reason), 0);
    EXPECT_NE(reason.find("not a serial device"), std::string::npos) << reason;

    PosixSerialPorts p(device);
    p.lockDirectory = dir.path();
    std::unique_ptr<SerialPort> first;
    ASSERT_EQ(p.open(1, 2400, first, reason), 0) << reason;
    EXPECT_EQ(p.open(1, 2400, port, reason), err::kPathAccess);
    EXPECT_NE(reason.find("in use"), std::string::npos) << reason;
    // The holder is this very process, and the text says only "another program", without a number.
    EXPECT_EQ(p.openCause(), device + " is in use by another program");
    first.reset();
    ASSERT_EQ(p.open(1, 2400, port, reason), 0) << reason;
    port.reset();

    // A lock file of a live process (this test's parent) means busy; a dead one does not.
    dir.write(uucpLockName(device), std::to_string(::getppid()) + "\n");
    // The parent's number is used because that process is alive and is not this one, so the lock
    // is a foreign one.
    EXPECT_EQ(p.open(1, 2400, port, reason), err::kPathAccess);
    EXPECT_NE(reason.find("holds its lock"), std::string::npos) << reason;
    EXPECT_EQ(p.openCause().rfind(device + " is in use by PID " + std::to_string(::getppid()), 0),
              0u)
        << p.openCause();
    // On Linux this is far above the highest possible process number, so it cannot belong to a
    // running process by chance. The lock is stale and does not stop the opening.
    dir.write(uucpLockName(device), "999999999\n");
    EXPECT_EQ(p.open(1, 2400, port, reason), 0) << reason;
}

TEST_F(PosixPort, AnOpenPortHoldsItsOwnLockFileUntilClosed) {
    PosixSerialPorts p(device);
    p.lockDirectory = dir.path();
    const std::string lock = dir.file(uucpLockName(device));
    std::unique_ptr<SerialPort> port;
    std::string reason;
    ASSERT_EQ(p.open(1, 2400, port, reason), 0) << reason;
    // The conventional form: the process number in ten columns and a new line.
    char expected[16];
    // Ten columns, the new line and the closing zero make 12 characters, which fit into the 16.
    // For process 4242 the line begins with six blanks.
    std::snprintf(expected, sizeof expected, "%10ld\n", static_cast<long>(::getpid()));
    EXPECT_EQ(test::readFile(lock), expected);
    port.reset();
    EXPECT_FALSE(std::filesystem::exists(lock));

    // A failed open leaves none behind; nor does one whose lock directory
    // cannot be written (it opens all the same).
    PosixSerialPorts notTty(dir.write("plain", "x"));
    notTty.lockDirectory = dir.path();
    EXPECT_NE(notTty.open(1, 2400, port, reason), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("LCK..plain")));
    // The lock file is a courtesy to other programs: without a place for it the port still opens.
    p.lockDirectory = dir.file("no-such-directory");
    ASSERT_EQ(p.open(1, 2400, port, reason), 0) << reason;
    port.reset();
}

// A listing of the test's own: the devices it is given.
class FakeEnumerator : public SerialEnumerator {
  public:
    std::vector<SerialDeviceInfo> list;
    // The list goes through the real ordering, so a test may give the devices in any order and
    // still checks the order that the program would see.
    std::vector<SerialDeviceInfo> devices() override { return orderSerialDevices(list); }
};

// The two numbers are the adapter's USB ids, which usbIds() prints as 0403:6001. The by-id name
// decides the order among adapters and may be empty.
SerialDeviceInfo usbAdapter(std::string path, std::string byId, std::string description = {}) {
    return {std::move(path), std::move(byId), std::move(description), {}, 0x0403, 0x6001, true};
}
// A port that is no USB device has -1 in place of both ids.
SerialDeviceInfo builtIn(std::string path) {
    return {std::move(path), {}, {}, {}, -1, -1, false};
}

TEST(PortChoice, EnvironmentThenAdaptersByTheirByIdNamesThenBuiltInPorts) {
    struct Case {
        const char* what;
        std::string com1, com2;
        std::vector<SerialDeviceInfo> devices;
        std::string port1, port2;
    };
    // ttyUSB1 comes first: its by-id name sorts first, whatever its number.
    const std::vector<SerialDeviceInfo> two = {
        usbAdapter("/dev/ttyUSB0", "usb-Prolific_PL2303-if00-port0"),
        usbAdapter("/dev/ttyUSB1", "usb-FTDI_FT232R_USB_UART_A1-if00-port0"),
        builtIn("/dev/ttyS0")};
    // clang-format off
    const Case cases[] = {
        {"both set", "/dev/pts/7", "/dev/pts/8", two, "/dev/pts/7", "/dev/pts/8"},
        {"Port #1 set to an adapter", "/dev/ttyUSB1", "", two, "/dev/ttyUSB1", "/dev/ttyUSB0"},
        {"Port #2 set", "", "/dev/ttyUSB1", two, "/dev/ttyUSB0", "/dev/ttyUSB1"},
        {"one adapter", "", "", {builtIn("/dev/ttyS0"), usbAdapter("/dev/ttyACM0", "")},
         "/dev/ttyACM0", "/dev/ttyS0"},
        {"two adapters", "", "", two, "/dev/ttyUSB1", "/dev/ttyUSB0"},
        {"an adapter without a by-id name after those with one", "", "",
         {usbAdapter("/dev/ttyACM0", ""), usbAdapter("/dev/ttyUSB3", "usb-X")}, "/dev/ttyUSB3",
         "/dev/ttyACM0"},
        {"none", "", "", {}, "", ""},
        {"built-in only, in the order of their numbers", "", "",
         {builtIn("/dev/ttyS10"), builtIn("/dev/ttyS2"), builtIn("/dev/ttyS1")}, "/dev/ttyS1",
         "/dev/ttyS2"},
    };
    // clang-format on
    for (const Case& c : cases) {
        FakeEnumerator fake;
        fake.list = c.devices;
        // Variables win over the list, and a device that one port has taken is not given to the
        // other: with Port #1 set to ttyUSB1, Port #2 gets ttyUSB0. Built-in ports go by number,
        // so ttyS2 comes before ttyS10, which a plain sort of the texts would reverse.
        const auto ports = assignPorts(c.com1, c.com2, fake.devices());
        EXPECT_EQ(ports[0], c.port1) << c.what;
        EXPECT_EQ(ports[1], c.port2) << c.what;
    }
}

TEST(PortChoice, ThePortsNameTheirDevicesAndWhatTheyAre) {
    ::unsetenv("KT4820_COM1");
    ::unsetenv("KT4820_COM2");
    test::TempDir dir;
    // Empty regular files stand in for the devices: a label only needs the path to exist.
    const std::string usb = dir.write("ttyUSB0", ""), builtInPort = dir.write("ttyS0", "");
    FakeEnumerator fake;
    fake.list = {usbAdapter(usb, "usb-FTDI", "FT232R USB UART"), builtIn(builtInPort)};
    PosixSerialPorts p;
    // The ports keep a pointer to the listing. It is declared first, so it outlives them, and a
    // change to its list takes effect at the next question.
    p.enumerator = &fake;
    EXPECT_EQ(p.deviceName(1), usb);
    EXPECT_EQ(p.deviceLabel(1), usb + " (FT232R USB UART)");
    EXPECT_EQ(p.deviceLabel(2), builtInPort);
    std::filesystem::remove(usb);  // unplugged, still listed a moment longer
    EXPECT_EQ(p.deviceLabel(1), usb + " (not found)");
    // With an empty listing there is no path to name, so the cause speaks of no device at all and
    // gives the variable to set.
    fake.list.clear();
    std::unique_ptr<SerialPort> port;
    std::string reason;
    EXPECT_EQ(p.open(1, 2400, port, reason), err::kDeviceUnavailable);
    EXPECT_EQ(p.openCause(), "no serial device found: plug in the cable or set KT4820_COM1");
    EXPECT_EQ(usbIds(usbAdapter("/dev/ttyUSB0", "")), "0403:6001");
}

// The device of a port: --port, else the variable, else the configuration
// file, else the program's own choice; only that last gets the advice to set
// the variable, and a missing device names what named it.
TEST(PortChoice, WhatNamedTheDeviceDecidesTheAdvice) {
    ::unsetenv("KT4820_COM1");
    ::unsetenv("KT4820_COM2");
    test::TempDir dir;
    const std::string usb = dir.write("ttyUSB0", "");
    FakeEnumerator fake;
    fake.list = {usbAdapter(usb, "usb-FTDI", "FT232R USB UART")};
    struct Case {
        const char* what;
        std::string given, variable, configured;
        std::string namedBy;
    };
    // The path that should win does not exist, so opening it fails and the cause has to name its
    // origin. The places of lower rank hold a different path, so choosing one of them by mistake
    // would show.
    const std::string gone = dir.file("ttyGone");
    const Case cases[] = {
        {"the program's choice", "", "", "", ""},
        {"the configuration file", "", "", gone, "port1 in kt4820.conf"},
        {"the variable", "", gone, dir.file("other"), "KT4820_COM1"},
        {"--port", gone, dir.file("other"), dir.file("other"), "--port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The variable is set or removed before the ports are built, so the case holds whether it
        // is read then or later.
        if (c.variable.empty())
            ::unsetenv("KT4820_COM1");
        else
            ::setenv("KT4820_COM1", c.variable.c_str(), 1);
        PosixSerialPorts p(c.given);
        p.enumerator = &fake;
        p.lockDirectory.clear();
        // The arrays count from 0, so this is the setting for Port #1.
        p.configured[0] = c.configured;
        p.configuredBy[0] = "port1 in kt4820.conf";
        EXPECT_EQ(p.deviceNamedBy(1), c.namedBy);
        if (c.namedBy.empty()) {
            EXPECT_EQ(p.deviceName(1), usb);
            EXPECT_EQ(p.otherDeviceAdvice(1), "set KT4820_COM1 if the cable is on another device");
            // The program's own choice is a file that exists, so the check for a missing device
            // below does not apply to it.
            continue;
        }
        EXPECT_EQ(p.deviceName(1), gone);
        EXPECT_EQ(p.otherDeviceAdvice(1), "");
        std::unique_ptr<SerialPort> port;
        std::string reason;
        EXPECT_NE(p.open(1, 2400, port, reason), 0);
        EXPECT_EQ(p.openCause(),
                  gone + ": no such device: plug in the cable or check " + c.namedBy);
    }
    ::unsetenv("KT4820_COM1");
}

// KT4820_COM1 set to the adapter's by-id link: Port #2 is another device,
// and Port #1 keeps the adapter's description.
TEST(PortChoice, AByIdLinkIsTheDeviceItLeadsTo) {
    test::TempDir dir;
    const std::string usb = dir.write("ttyUSB0", ""), builtInPort = dir.write("ttyS0", "");
    const std::string link = dir.path() + "/usb-FTDI_FT232R-if00-port0";
    ASSERT_EQ(::symlink(usb.c_str(), link.c_str()), 0);
    ::setenv("KT4820_COM1", link.c_str(), 1);
    ::unsetenv("KT4820_COM2");
    FakeEnumerator fake;
    fake.list = {usbAdapter(usb, "usb-FTDI_FT232R-if00-port0", "FT232R USB UART"),
                 builtIn(builtInPort)};
    PosixSerialPorts p;
    p.enumerator = &fake;
    EXPECT_EQ(p.deviceName(1), link);
    // Compared as texts, the link and ttyUSB0 would be two devices, and Port #2 would get the
    // adapter that Port #1 already has. The link has to be followed before the adapter is taken
    // off the list.
    EXPECT_EQ(p.deviceName(2), builtInPort);
    EXPECT_EQ(p.deviceLabel(1), link + " (FT232R USB UART)");
    ::unsetenv("KT4820_COM1");
}

// Two paths of one device: a link and its device, two device files of one
// device, two spellings of one missing path. --ports lists each once.
TEST(PortChoice, ADeviceTwoPathsNameIsListedOnce) {
    test::TempDir dir;
    const std::string usb = dir.write("ttyUSB0", ""), link = dir.file("by-id-link");
    ASSERT_EQ(::symlink(usb.c_str(), link.c_str()), 0);
    EXPECT_TRUE(sameDeviceFile(link, usb));
    EXPECT_TRUE(sameDeviceFile(dir.path() + "//./gone", dir.file("gone")));
    // Missing files cannot be compared by what they are, only by their tidied paths: the doubled
    // slash and the dot above make no difference, another name does.
    EXPECT_FALSE(sameDeviceFile(dir.file("gone"), dir.file("gone2")));
    EXPECT_FALSE(sameDeviceFile(dir.file("gone"), usb));
    // A second device file of /dev/null (where the system lets us make one).
    const std::string copy = dir.file("null-too");
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    // Making a device file usually needs root, so the two checks are left out when the call fails.
    // The new file has the device number of /dev/null, and that number, not the name, is what has
    // to match.
    if (::mknod(copy.c_str(), S_IFCHR | 0600, null.st_rdev) == 0) {
        EXPECT_TRUE(sameDeviceFile(copy, "/dev/null"));
        EXPECT_FALSE(sameDeviceFile(copy, "/dev/zero"));
    }

    const auto rowsOf = [](const std::string& text) {
        std::vector<std::string> rows;
        std::istringstream in(text);
        // Only the first word of each line is kept, which is the device. Without a blank in the
        // line find() gives npos, and substr() then takes all of it.
        for (std::string line; std::getline(in, line);)
            rows.push_back(line.substr(0, line.find(' ')));
        return rows;
    };
    FakeEnumerator fake;
    fake.list = {usbAdapter(usb, "usb-FTDI"), usbAdapter(link, "usb-FTDI")};
    kt::PortsContext listed{fake, "", "", {}};
    std::ostringstream out;
    EXPECT_EQ(kt::runPortsCommand(out, listed), 0);
    // The first path in the list is the one shown; the link to the same device adds no row.
    EXPECT_EQ(rowsOf(out.str()), (std::vector<std::string>{"DEVICE", usb})) << out.str();

    fake.list.clear();
    // Both ports are set to the same missing device in two spellings, and the listing is empty.
    // One row has to appear, in the spelling of Port #1 and marked with both ports.
    kt::PortsContext missing{fake, dir.path() + "/./gone", dir.file("gone"), {}};
    std::ostringstream out2;
    EXPECT_EQ(kt::runPortsCommand(out2, missing), 0);
    EXPECT_EQ(rowsOf(out2.str()), (std::vector<std::string>{"DEVICE", dir.path() + "/./gone"}))
        << out2.str();
    EXPECT_NE(out2.str().find("Port #1,#2"), std::string::npos) << out2.str();
}

TEST(PortAccess, EachStateInWords) {
    struct Case {
        // The members are the state, the number and name of the using process, the device's group,
        // and whether joining that group would help. A number of 0 means that the user is not
        // known, and the texts then say "another program".
        DeviceAccess access;
        const char* listed = "";  // kt4820 --ports
        const char* cause = "";   // on the screen after a failed transfer
    };
    // clang-format off
    const Case cases[] = {
        {{DeviceState::Ok, 0, "", "", false}, "ok", ""},
        {{DeviceState::Busy, 1234, "picocom", "", false}, "busy: used by PID 1234 (picocom)",
         "/dev/ttyUSB0 is in use by PID 1234 (picocom)"},
        {{DeviceState::Busy, 0, "", "", false}, "busy: used by another program",
         "/dev/ttyUSB0 is in use by another program"},
        {{DeviceState::NoPermission, 0, "", "dialout", true},
         "no permission: join group dialout (then log in again)",
         "/dev/ttyUSB0: no permission: join group dialout (then log in again)"},
        {{DeviceState::NoPermission, 0, "", "root", false},
         "no permission: only the device's owner may open it",
         "/dev/ttyUSB0: no permission: only the device's owner may open it"},
        {{DeviceState::Missing, 0, "", "", false}, "missing",
         "/dev/ttyUSB0: no such device: plug in the cable or set KT4820_COM1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(accessText(c.access), c.listed);
        // The advice passed here appears only in the text for a missing device; the other states
        // have a cure of their own, and Ok gives no cause at all.
        EXPECT_EQ(accessCause("/dev/ttyUSB0", c.access, "set KT4820_COM1"), c.cause);
    }
}

TEST(PortAccess, ALockFileOfALiveProcessIsBusyAStaleOneIsReplaced) {
    test::TempDir dir;
    const std::string device = dir.write("ttyFAKE", "");
    const std::string lock = dir.file("LCK..ttyFAKE");
    dir.write("LCK..ttyFAKE", "     " + std::to_string(::getppid()) + "\n");
    // The device is a plain file, which the probe accepts: it looks at the lock and the access but
    // leaves the check for a terminal to the opening.
    EXPECT_EQ(probeSerialDevice(device, dir.path()).state, DeviceState::Busy);
    EXPECT_EQ(probeSerialDevice(device, dir.path()).pid, ::getppid());
    UucpLock taken;
    // A refused take must leave the other process's file alone; the same object can take the lock
    // later, once the file is stale.
    EXPECT_FALSE(taken.take(device, dir.path()));
    dir.write("LCK..ttyFAKE", "999999999\n");
    EXPECT_EQ(probeSerialDevice(device, dir.path()).state, DeviceState::Ok);
    EXPECT_TRUE(taken.take(device, dir.path()));
    // stol() skips the blanks in front of the number, so this checks the process and not the
    // padding.
    EXPECT_EQ(std::stol(test::readFile(lock)), ::getpid());
    taken.release();
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_EQ(probeSerialDevice(dir.file("gone"), dir.path()).state, DeviceState::Missing);
}

// Other users read the holder's number from a lock file, whatever the umask
// of the program that wrote it.
TEST(PortAccess, ALockFileIsReadableByEveryoneWhateverTheUmask) {
    test::TempDir dir;
    const std::string device = dir.write("ttyFAKE", "");
    // A mask of 077 would turn a file created with 0644 into 0600, so the mode has to be set in a
    // way the mask does not touch.
    for (const mode_t mask : {mode_t{077}, mode_t{022}, mode_t{0}}) {
        const mode_t before = ::umask(mask);
        UucpLock taken;
        // The result is kept and checked only after the old mask is back: a failed ASSERT leaves
        // the test at once, and the mask would then stay for the whole process.
        const bool took = taken.take(device, dir.path());
        ::umask(before);
        ASSERT_TRUE(took);
        struct stat st {};
        ASSERT_EQ(::stat(dir.file("LCK..ttyFAKE").c_str(), &st), 0);
        // 07777 removes the bits for the file type and leaves the permissions.
        EXPECT_EQ(st.st_mode & 07777, 0644u) << "umask " << std::oct << mask;
    }
}

TEST_F(PosixPort, AHangUpIsAnErrorNotAHang) {
    PosixSerialPorts p(device);
    p.lockDirectory = dir.path();
    std::unique_ptr<SerialPort> port;
    std::string reason;
    ASSERT_EQ(p.open(1, 2400, port, reason), 0) << reason;
    ::close(holder);
    holder = -1;
    ::close(master);
    master = -1;
    // With the master gone the line is hung up. The wait must report the port as ready so that the
    // caller goes on to read, and the read has to give an error: a result of 0 without bytes would
    // look like a quiet line, and a transfer would sit out its time-out.
    const SerialWait w = port->wait(-1, 1000);
    EXPECT_TRUE(w.port);
    Bytes in;
    EXPECT_EQ(port->readWaiting(in), err::kDeviceIo);
    EXPECT_NE(port->failure().find(device), std::string::npos);
}

TEST_F(PosixPort, EnvironmentNamesTheDevices) {
    ::setenv("KT4820_COM2", device.c_str(), 1);
    // Port #2 is found through its own variable even though Port #1 is not set. The variable is
    // removed again because the environment is shared by all tests in the process.
    PosixSerialPorts p;
    EXPECT_EQ(p.deviceName(2), device);
    ::unsetenv("KT4820_COM2");
}

}  // namespace
