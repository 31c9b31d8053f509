// --read and --write through the serial ports a test gives the modes: the
// simulated radio on a line in memory, on a manual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ManualClock.h"
#include "Model.h"
#include "RadioSim.h"
#include "SimulatedLine.h"
#include "TempDir.h"
#include "cli/Modes.h"
#include "clonefile/CloneFile.h"
#include "errors/ErrorState.h"
#include "os/Files.h"

namespace {

using test::textOf;

// The modes with Port #1 on a simulated radio that holds the shipped image.
class CloneModes : public ::testing::Test {
  protected:
    CloneModes() {
        const radio::Model& model = radio::defaultModel();
        radioImage.create(model.imageTables.first, model.imageTables.last);
        rvx::ErrorState errors;
        rvx::CloneFileContext load{files, radioImage, model.imageTables, errors, nullptr};
        EXPECT_EQ(rvx::loadCloneFile(load, SOURCE_DATA_DIR "/Air_usa.INI", model.modelCode,
                                     model.modelSubCode),
                  0);
    }
    ~CloneModes() override {
        std::fclose(out);
        std::fclose(err);
    }

    // The mode's exit status; the radio has these options.
    int run(const std::vector<std::string>& words, radiosim::Options options = {}) {
        const radio::Model& model = radio::defaultModel();
        radio = std::make_unique<radiosim::Radio>(options, model.imageTables, radioImage);
        kt::cli::CliContext ctx{files, clock, {}, false, out, err, false, {}};
        ctx.openPorts = [this](const std::string&) -> std::unique_ptr<rvx::SerialPorts> {
            auto ports = std::make_unique<test::SimulatedPorts>(clock, *radio);
            ports->onWait = [this, p = ports.get()] {
                lineBytes = p->written.size();
                if (onWait) onWait();
            };
            return ports;
        };
        return kt::cli::runMode(ctx, words);
    }

    test::TempDir dir;
    rvx::PosixFileSystem files;
    test::ManualClock clock;
    rvx::MemoryImage radioImage;
    std::unique_ptr<radiosim::Radio> radio;
    std::function<void()> onWait;
    std::size_t lineBytes = 0;  // what the PC had written at the last wait
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
};

TEST_F(CloneModes, ReadSavesTheRadiosImage) {
    const std::string path = dir.file("radio.RVX");
    ASSERT_EQ(run({"--read", path, "--quiet"}), 0) << textOf(err);
    EXPECT_EQ(test::readFile(path), test::readFile(SOURCE_DATA_DIR "/Air_usa.INI"));
    EXPECT_EQ(textOf(err), "");
}

// A file that another program makes while the radio is read is not
// replaced: the read says so and saves nothing, and the file stays as made.
TEST_F(CloneModes, AFileThatAppearsDuringTheReadIsKept) {
    const std::string path = dir.file("radio.RVX");
    bool made = false;
    onWait = [&] {
        if (made || lineBytes == 0) return;
        std::ofstream(path) << "someone else's";
        made = true;
    };
    EXPECT_EQ(run({"--read", path, "--quiet"}), 1);
    EXPECT_TRUE(made);
    EXPECT_EQ(test::readFile(path), "someone else's");
    EXPECT_NE(textOf(err).find(path + " exists: nothing read (--force replaces it)"),
              std::string::npos)
        << textOf(err);

    // With --force it is replaced by what the radio holds.
    made = false;
    EXPECT_EQ(run({"--read", path, "--quiet", "--force"}), 0) << textOf(err);
    EXPECT_EQ(test::readFile(path), test::readFile(SOURCE_DATA_DIR "/Air_usa.INI"));
}

// A radio that sends its end of data early gives no file: the read names
// how far it came.
TEST_F(CloneModes, AShortEndOfDataSavesNothing) {
    const std::string path = dir.file("radio.RVX");
    radiosim::Options early;
    early.faults.earlyEnd = 20;
    EXPECT_EQ(run({"--read", path, "--quiet"}, early), 1);
    EXPECT_FALSE(files.exists(path));
    EXPECT_NE(textOf(err).find("read failed: the radio sent its end of data after 20 of 55 "
                               "blocks: nothing saved"),
              std::string::npos)
        << textOf(err);
}

// A clone file that ends early is no image to put in a radio: --write
// refuses it before a byte goes on the line. A whole one is written, and the
// radio holds it.
TEST_F(CloneModes, WriteRefusesAShortFileBeforeTheLine) {
    const std::string whole = test::readFile(SOURCE_DATA_DIR "/Air_usa.INI");
    std::string cut;
    for (std::size_t at = 0, lines = 0; at < whole.size() && lines < 21; ++at) {
        cut.push_back(whole[at]);
        if (whole[at] == '\n') ++lines;
    }
    const std::string path = dir.file("short.RVX");
    std::ofstream(path, std::ios::binary) << cut;
    bool opened = false;
    onWait = [&] { opened = true; };
    EXPECT_EQ(run({"--write", path, "--quiet"}), 1);
    EXPECT_FALSE(opened);
    const std::string said = textOf(err);
    EXPECT_NE(said.find("short.RVX: the file ends after 20 of 55 blocks"), std::string::npos)
        << said;
    EXPECT_NE(said.find("is not valid: nothing written"), std::string::npos) << said;

    const std::string good = dir.file("good.RVX");
    std::ofstream(good, std::ios::binary) << whole;
    EXPECT_EQ(run({"--write", good, "--quiet"}), 0) << textOf(err);
    EXPECT_TRUE(opened);
    rvx::MemoryImage stored;
    ASSERT_TRUE(radio->takeStored(stored));
    EXPECT_EQ(stored.bytes(), radioImage.bytes());
}

}  // namespace
