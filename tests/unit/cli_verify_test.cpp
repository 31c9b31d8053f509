// kt4820 --write --verify against the simulated radio on a line in memory:
// the radio read back after the write, every byte compared, and a radio that
// stores a byte wrong caught with the cell it shows in.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "Model.h"
#include "SimulatedLine.h"
#include "TempDir.h"
#include "TestData.h"
#include "cli/CloneCommands.h"
#include "cli/Modes.h"
#include "clonefile/CloneFile.h"

namespace {

// The kinds of the backups in dir ("written", "read"), in name order.
std::vector<std::string> backupKinds(const std::string& dir) {
    std::vector<std::string> kinds;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        kinds.push_back(name.substr(18, name.find('_', 18) - 18));
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

struct VerifyRun {
    int status = -1;
    std::string said;
    std::vector<int> opened;
    std::vector<std::string> backups;
};

VerifyRun writeAndVerify(const radiosim::Faults& faults, bool quiet) {
    const rvx::ImageTables tables = radio::defaultModel().imageTables;
    rvx::MemoryImage image;
    image.create(tables.first, tables.last);
    test::ManualClock clock;
    radiosim::Options options;
    options.faults = faults;
    radiosim::Radio radio(options, tables, image);
    test::SimulatedPorts ports(clock, radio);
    rvx::PosixFileSystem files;
    test::TempDir dir;
    std::FILE* err = std::tmpfile();
    kt::cli::CliContext ctx{
        files,
        clock,
        [&ports](const std::string&) { return std::make_unique<test::LentPorts>(ports); },
        false,
        stdout,
        err,
        false,
        dir.file("backups")};
    kt::cli::Invocation inv;
    inv.files = {test::fixture("radio_variant.RVX")};
    inv.verify = true;
    inv.quiet = quiet;
    VerifyRun r;
    r.status = kt::cli::runWrite(ctx, inv);
    r.said = test::textOf(err);
    std::fclose(err);
    r.opened = ports.opened;
    r.backups = backupKinds(dir.file("backups"));
    return r;
}

TEST(CommandLineVerify, TheRadioReadBackHoldsWhatWasWritten) {
    const VerifyRun r = writeAndVerify({}, false);
    EXPECT_EQ(r.status, 0) << r.said;
    // The read back has its progress as the write has.
    EXPECT_NE(r.said.find("kt4820: writing: 100% (880 of 880 bytes)\n"
                          "kt4820: verifying: 10% (96 of 880 bytes)\n"),
              std::string::npos)
        << r.said;
    EXPECT_TRUE(
        r.said.ends_with("\nkt4820: verifying: 100% (880 of 880 bytes)\n"
                         "kt4820: written to /dev/simulated1 and verified\n"))
        << r.said;
    EXPECT_EQ(r.opened, (std::vector<int>{1, 1})) << "a write, then a read of the same port";
    EXPECT_EQ(r.backups, std::vector<std::string>{"written"}) << "no second copy of the same image";
}

TEST(CommandLineVerify, AByteStoredWrongFailsTheWriteAndNamesItsCell) {
    radiosim::Faults faults;
    faults.badStore = 4;  // channel 3's record
    const VerifyRun r = writeAndVerify(faults, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.said,
              "kt4820: verify failed: /dev/simulated1 holds what was not written:\n"
              "kt4820:   channel 3 FREQUENCY: 118.075 -> 118.175\n");
    // What the radio holds instead is kept too.
    EXPECT_EQ(r.backups, (std::vector<std::string>{"read", "written"}));
}

}  // namespace
