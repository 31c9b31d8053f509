// The transfer service of the modes for scripts, as --read, --write and the
// fleet run it, over a line that notes what each transfer tells it: the
// order of its calls, how each outcome comes back, the backups named with
// the line's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "Model.h"
#include "SimulatedLine.h"
#include "TempDir.h"
#include "cli/Transfers.h"
#include "os/Files.h"

namespace {

using kt::cli::Ending;
using Calls = std::vector<std::string>;

// Stands in for the line of a real run and writes down open, begin and end in the order they come,
// which is what the tests compare. Waiting is not noted, and of the progress just the latest byte
// count is kept.
class NotedLine : public kt::cli::RadioLine {
  public:
    // The name ends up in the file names of the backups, as in written_VR30_rack-1.RVX.
    explicit NotedLine(test::SimulatedPorts& ports) : ports_(ports) { name = "rack-1"; }
    std::unique_ptr<rvx::SerialPorts> open() override {
        calls.push_back("open");
        // The caller owns the object it gets, but the simulated ports behind it stay with the rig,
        // so a second transfer reaches the same radio with what the first one stored.
        return std::make_unique<test::LentPorts>(ports_);
    }
    rvx::link::KeySource& begin(const char* phase, bool sending) override {
        calls.push_back(std::string("begin ") + phase + (sending ? " sending" : ""));
        // The reference is to a member, so it stays good for as long as the line does.
        return keys_;
    }
    void waiting(bool) override {}
    void moved(int bytes) override { lastMoved = bytes; }
    void end() override { calls.push_back("end"); }

    Calls calls;
    int lastMoved = -1;

  private:
    test::SimulatedPorts& ports_;
    rvx::link::NoKeys keys_;
};

// A radio on a line in memory, and a context that keeps backups in a
// directory of the test's own.
struct Rig {
    // Members are built in the order they are declared, not in the order written here. image()
    // runs while the rig is half built and reads model alone, so model has to stay the first
    // member.
    explicit Rig(const radiosim::Faults& faults = {})
        : radio(options(faults), model.imageTables, image()), ports(clock, radio), line(ports) {}

    static radiosim::Options options(const radiosim::Faults& faults) {
        radiosim::Options o;
        o.faults = faults;
        return o;
    }
    rvx::MemoryImage image() const {
        rvx::MemoryImage i;
        i.create(model.imageTables.first, model.imageTables.last);
        return i;
    }
    // The backups' names, sorted.
    std::vector<std::string> backups() const {
        std::vector<std::string> names;
        // The directory may not exist when nothing was kept, and iterating over it would throw;
        // that case is an empty list.
        if (!std::filesystem::exists(dir.file("b"))) return names;
        for (const auto& e : std::filesystem::directory_iterator(dir.file("b")))
            names.push_back(e.path().filename().string().substr(18));
        // A directory is listed in no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    const radio::Model& model = radio::defaultModel();
    test::ManualClock clock;
    radiosim::Radio radio;
    test::SimulatedPorts ports;
    NotedLine line;
    rvx::PosixFileSystem files;
    test::TempDir dir;
    // Declared last because it is built from files, clock and dir. The function that opens ports
    // is left empty, since these transfers get their ports from line.open().
    kt::cli::CliContext ctx{files, clock, {}, false, stdout, stderr, false, dir.file("b")};
};

TEST(Transfers, AWriteAndItsVerifyTellTheLineEachStepAndKeepOneBackupWithItsName) {
    Rig rig;
    rvx::MemoryImage plan = rig.image();
    plan.write(plan.firstAddress() + 16, std::string_view("\x12\x34", 2));
    const kt::cli::Outcome written = kt::cli::writeRadio(rig.ctx, rig.model, rig.line, plan);
    EXPECT_EQ(written.ending, Ending::Done) << written.words;
    EXPECT_EQ(written.device, "/dev/simulated1");
    // 880 bytes are the 55 blocks of 16. The count is looked at before the verify, which reports
    // its own progress to the same line.
    EXPECT_EQ(rig.line.lastMoved, 880);
    const kt::cli::Outcome verified = kt::cli::verifyRadio(rig.ctx, rig.model, rig.line, plan);
    EXPECT_EQ(verified.ending, Ending::Done) << verified.words;
    // The port is opened anew for the verify, and just the write is marked as sending.
    EXPECT_EQ(rig.line.calls,
              (Calls{"open", "begin writing sending", "end", "open", "begin verifying", "end"}));
    // The image read back equals the one written, so no second backup is kept.
    EXPECT_EQ(rig.backups(), std::vector<std::string>{"written_VR30_rack-1.RVX"});
}

TEST(Transfers, WhatTheRadioHoldsOtherwiseIsEachDifferenceAndIsKept) {
    radiosim::Faults faults;
    // Blocks count from 1 here: block 4 starts at E000H + 3 x 10H = E030H, so its 4th byte is
    // E033H, and bit 0 turns its 00H into 01H.
    faults.badStore = 4;  // bit 0 of block 4's 4th byte
    Rig rig(faults);
    const rvx::MemoryImage plan = rig.image();
    // The write itself ends well; the wrong byte shows only when the radio is read back.
    ASSERT_EQ(kt::cli::writeRadio(rig.ctx, rig.model, rig.line, plan).ending, Ending::Done);
    const kt::cli::Outcome o = kt::cli::verifyRadio(rig.ctx, rig.model, rig.line, plan);
    EXPECT_EQ(o.ending, Ending::Differs);
    // In an unused channel, the byte itself.
    EXPECT_EQ(o.details, std::vector<std::string>{"byte E033H: 00H -> 01H"});
    EXPECT_EQ(rig.backups(),
              (std::vector<std::string>{"read_VR30_rack-1.RVX", "written_VR30_rack-1.RVX"}));
}

TEST(Transfers, AReadThatEndsEarlyIsSaidSoAndKeepsNothing) {
    radiosim::Faults faults;
    faults.earlyEnd = 20;
    Rig rig(faults);
    // Handed over without create(), unlike the other images here, so the read has to cope with an
    // empty one.
    rvx::MemoryImage image;
    const kt::cli::Outcome o = kt::cli::readRadio(rig.ctx, rig.model, rig.line, image);
    EXPECT_EQ(o.ending, Ending::EndedEarly);
    EXPECT_EQ(o.words, "the radio sent its end of data after 20 of 55 blocks");
    EXPECT_TRUE(rig.backups().empty());
}

}  // namespace
