// kt4820 --read against the simulated radio on a line in memory: what it says
// on standard error when the line is not quiet yet (the rest of a read that
// was stopped), that the time left counts from when the line was quiet, and
// that a file that cannot be written is refused before the radio is asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FaultyFiles.h"
#include "ManualClock.h"
#include "Model.h"
#include "ScriptedLinkKeys.h"
#include "SimulatedLine.h"
#include "TempDir.h"
#include "TestData.h"
#include "cli/CloneCommands.h"
#include "cli/Modes.h"
#include "clonefile/CloneFile.h"
#include "link/CloneTransfer.h"
#include "link/Frames.h"

namespace {

using test::LentPorts;

TEST(CommandLineRead, AfterAStoppedReadItSaysItWaitsForAQuietLineAndLeavesTheWaitOutOfTheTimeLeft) {
    const rvx::ImageTables tables = radio::defaultModel().imageTables;
    rvx::MemoryImage image;
    image.create(tables.first, tables.last);
    rvx::PosixFileSystem files;
    rvx::ErrorState errors;
    rvx::CloneFileContext load{files, image, tables, errors, {}};
    ASSERT_EQ(rvx::loadCloneFile(load, test::dataFile("Air_usa.INI"), "1541", "0001"), 0);
    test::ManualClock clock;
    radiosim::Options slow;
    slow.gapMs = 50;  // a read takes about 3 s on the line
    radiosim::Radio radio(slow, tables, image);
    test::SimulatedPorts ports(clock, radio);

    // A read stopped 300 ms in: the radio goes on sending the rest of it.
    rvx::MemoryImage ignored = image;
    test::EscAt esc(clock, clock.now + 300);
    rvx::LinkContext stopped{&ports, clock, esc, errors, ignored, tables, {}};
    ASSERT_EQ(rvx::runCloneTransfer(stopped, rvx::link::kReceive, "1541", "0001", 2400, 1),
              rvx::CloneResult::Stopped);

    test::TempDir dir;
    std::FILE* err = std::tmpfile();
    kt::cli::CliContext ctx{
        files, clock,  [&ports](const std::string&) {
                                return std::make_unique<LentPorts>(ports); },
        false, stdout, err,
        true,  // the bar, with the time left
        {}};
    kt::cli::Invocation inv;
    inv.files = {dir.file("read.RVX")};
    EXPECT_EQ(kt::cli::runRead(ctx, inv), 0) << test::textOf(err);
    const std::string said = test::textOf(err);
    std::fclose(err);
    EXPECT_EQ(said.rfind("kt4820: waiting for the line to be quiet\n", 0), 0u) << said;
    // The first time left, after the first block: about the rest of a 3 s
    // read, not the 2 s wait 54 times over.
    const std::size_t left = said.find(" s left");
    ASSERT_NE(left, std::string::npos) << said;
    const std::size_t number = said.rfind(' ', left - 1) + 1;
    EXPECT_LE(std::stoi(said.substr(number, left - number)), 6) << said;
}

TEST(CommandLineRead, AFileThatCannotBeWrittenIsRefusedBeforeTheRadioIsAsked) {
    const rvx::ImageTables tables = radio::defaultModel().imageTables;
    rvx::MemoryImage image;
    image.create(tables.first, tables.last);
    test::ManualClock clock;
    radiosim::Radio radio({}, tables, image);
    test::SimulatedPorts ports(clock, radio);
    test::FaultyFileSystem files;
    files.failOpenWrite = rvx::err::kPathAccess;  // a directory this user may not write in
    test::TempDir dir;
    std::FILE* err = std::tmpfile();
    kt::cli::CliContext ctx{
        files, clock,  [&ports](const std::string&) { return std::make_unique<LentPorts>(ports); },
        false, stdout, err,
        false, {}};
    kt::cli::Invocation inv;
    inv.files = {dir.file("read.RVX")};
    EXPECT_EQ(kt::cli::runRead(ctx, inv), 1);
    EXPECT_EQ(test::textOf(err),
              "kt4820: " + dir.file("read.RVX") + ": Path/File access error: nothing read\n");
    std::fclose(err);
    EXPECT_TRUE(ports.opened.empty()) << "the radio was asked";
}

}  // namespace
