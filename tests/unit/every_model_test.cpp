// What a model's row alone decides, run over every model: the program's and
// the test models (Models.h: X40, the VR-40's map under another id and name;
// X20, the VR-30's columns with 20 channels). The modes for scripts with the
// model's switch (--show, --diff, --card, --import of a published list), the
// switch on the command line and in the configuration file, the usage that
// names the models, and the completion's switches against the program's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CellStore.h"
#include "Cells.h"
#include "ChannelList.h"
#include "ChannelOps.h"
#include "CommandLine.h"
#include "Configuration.h"
#include "DefaultRadio.h"
#include "MemoryFiles.h"
#include "Models.h"
#include "TempDir.h"
#include "cli/Modes.h"
#include "clonefile/CloneFile.h"
#include "os/Files.h"

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A mode run as the program runs it, over files in memory and with the test
// models known to its command line.
struct ModeRun {
    int status = 0;
    std::string out, err;
};

class EveryModel : public ::testing::TestWithParam<const radio::Model*> {
  protected:
    EveryModel() {
        std::ifstream usa(SOURCE_DATA_DIR "/Air_usa.INI", std::ios::binary);
        files.files["usa.RVX"] = std::string(std::istreambuf_iterator<char>(usa), {});
        files.files["list.csv"] = test::fixtureText("airport-frequencies.csv");
    }
    const radio::Model& model() const { return *GetParam(); }
    std::string modelSwitch() const { return "/" + std::string(model().id); }

    ModeRun run(std::vector<std::string> words) {
        words.push_back(modelSwitch());
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        kt::cli::CliContext ctx{files, clock, {}, false, out, err, false, {}};
        ctx.models = test::modelList();
        ModeRun r;
        r.status = kt::cli::runMode(ctx, words);
        r.out = test::textOf(out);
        r.err = test::textOf(err);
        std::fclose(out);
        std::fclose(err);
        return r;
    }
    // usa.RVX with the model's cells stored as typed, saved as name.
    void saveWith(const std::string& name,
                  const std::vector<std::pair<int, std::string>>& frequencies) {
        test::DefaultRadio r(model());
        for (const auto& [channel, text] : frequencies) r.set(channel, 90, text.c_str());
        rvx::ErrorState errors;
        rvx::CloneFileContext ctx{files, r.image, model().imageTables, errors, nullptr};
        ASSERT_EQ(rvx::saveCloneFile(ctx, name, model().modelCode, model().modelSubCode), 0);
    }

    test::MemoryFileSystem files;
    rvx::SteadyClock clock;
};

// Each table of the model, as --show prints it: the model's columns, one row
// a channel, its COMMON rows.
TEST_P(EveryModel, ShowPrintsTheModelsTables) {
    const ModeRun memory = run({"--show", "usa.RVX"});
    ASSERT_EQ(memory.status, 0) << memory.err;
    const Lines m = linesOf(memory.out);
    const std::string heads = m.at(1) + m.at(2);
    EXPECT_EQ(heads.find("DUP FREQ.") != std::string::npos,
              model().hasColumn(radio::fieldcode::kDupFrequency))
        << heads;
    const int last = model().map.channelCount;
    EXPECT_TRUE(has(m, "| " + std::to_string(last) + " | INHIBIT |  -  | [BLANK] |     |     |" +
                           (model().hasColumn(92) ? " SIMPLEX |" : "")))
        << memory.out;
    // A channel's row: "| 20 | ...".
    EXPECT_EQ(std::count_if(m.begin(), m.end(),
                            [](const std::string& l) {
                                return l.size() > 5 && l[0] == '|' && std::isdigit(l[3]);
                            }),
              last);

    const ModeRun wx = run({"--show", "usa.RVX", "--table", "wx"});
    EXPECT_TRUE(has(linesOf(wx.out), "| 10 |     |")) << wx.out;
    const ModeRun common = run({"--show", "usa.RVX", "--table", "common"});
    for (const radio::CommonRow& r : model().commonRows)
        EXPECT_NE(common.out.find("| " + std::string(r.label.empty() ? r.name : r.label)),
                  std::string::npos)
            << r.name << "\n"
            << common.out;
}

// --diff names the model's cells, the last channel's too.
TEST_P(EveryModel, DiffNamesTheModelsCells) {
    const std::string last = std::to_string(model().map.channelCount);
    saveWith("b.RVX", {{2, "121.5"}, {model().map.channelCount, "122.8"}});
    const ModeRun d = run({"--diff", "usa.RVX", "b.RVX"});
    EXPECT_EQ(d.status, 1) << d.err;
    EXPECT_EQ(linesOf(d.out), (Lines{"channel 2 FREQUENCY: INHIBIT -> 121.500",
                                     "channel " + last + " FREQUENCY: INHIBIT -> 122.800"}));
}

// A published list's airports go into the model's unused channels; the
// model's switch after --airport is the switch, not an airport; the card
// and the export show what went in.
TEST_P(EveryModel, AirportImportThenCardAndExport) {
    const ModeRun imported = run({"--import", "list.csv", "--into", "usa.RVX", "--output",
                                  "trip.RVX", "--airport", "KSFO", "--service", "TWR,GND,ATIS"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "3 channels imported into trip.RVX: 2-4 (1 warning)\n");

    const ModeRun exported = run({"--export", "trip.RVX"});
    const Lines csv = linesOf(exported.out);
    ASSERT_EQ(csv.size(), static_cast<std::size_t>(model().map.channelCount) + 1);
    const std::string dup = model().hasColumn(92) ? ",SIMPLEX\r" : "\r";
    EXPECT_EQ(csv[2], "2,120.500,>,SFO-TWR,," + dup);
    EXPECT_EQ(csv[4], "4,118.850,>,SFO-ATI,," + dup);

    const ModeRun card = run({"--card", "trip.RVX", "--output", "trip.pdf"});
    EXPECT_EQ(card.status, 0) << card.err;
    EXPECT_EQ(card.out, "trip.pdf: 4 channels on 1 page, A5, frequencies in 28 pt\n");
    EXPECT_EQ(files.files["trip.pdf"].rfind("%PDF", 0), 0u);
}

// More channels than the model has unused: refused, with the model's count.
TEST_P(EveryModel, AListOfMoreChannelsThanTheModelHasIsRefused) {
    const int count = model().map.channelCount;
    std::string list = "frequency\n";
    for (int i = 0; i < count; ++i) list += std::to_string(121500 + 25 * i).insert(3, ".") + "\n";
    files.files["many.csv"] = list;
    const ModeRun r = run({"--import", "many.csv", "--into", "usa.RVX", "--output", "x.RVX"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::to_string(count) + " channels needed, " + std::to_string(count - 1) +
                         " unused"),
              std::string::npos)
        << r.err;
    files.files["one.csv"] = "channel,frequency\n" + std::to_string(count + 1) + ",121.5\n";
    const ModeRun past = run({"--import", "one.csv", "--into", "usa.RVX", "--output", "x.RVX"});
    EXPECT_NE(past.err.find("not a channel number 1 to " + std::to_string(count)),
              std::string::npos)
        << past.err;
    EXPECT_FALSE(files.exists("x.RVX"));
}

// The model's switch on the full screen's command line and its id in the
// configuration file, in any case.
TEST_P(EveryModel, TheSwitchAndTheConfigurationName) {
    const kt::PathTests noPaths;
    const auto list = test::modelList();
    const radio::Model* named = radio::findModel(model().id, list);
    ASSERT_NE(named, nullptr);
    std::string id(model().id);
    std::transform(id.begin(), id.end(), id.begin(), [](char c) { return std::tolower(c); });
    for (const std::string& word : {modelSwitch(), "-" + id}) {
        const kt::CommandLine cl = kt::parseCommandLine({word, "/EXPERT"}, noPaths, list);
        EXPECT_TRUE(cl.ok && cl.expert) << word;
        EXPECT_EQ(cl.model, named) << word;
    }
    const kt::cli::Parsed p = kt::cli::parseModeLine(
        {"--import", "l.csv", "--into", "a.RVX", "--airport", "KSFO", modelSwitch()}, list);
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_EQ(p.invocation.model, named);
    EXPECT_EQ(p.invocation.airports, std::vector<std::string>{"KSFO"});

    test::TempDir dir;
    rvx::PosixFileSystem disk;
    const kt::Configuration c =
        kt::readConfiguration(disk, dir.write("kt4820.conf", "model = " + id + "\n"), list);
    EXPECT_TRUE(c.problems.empty()) << kt::problemSummary(c);
    EXPECT_EQ(c.model, named);
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel, ::testing::ValuesIn(test::everyModel()),
                         [](const auto& info) { return test::modelName(info.param); });

// The usage and the configuration's message name the models of the list.
TEST(ModelWords, UsageAndMessagesNameTheModelsOfTheList) {
    const std::string shipped = kt::cli::usageText({}, radio::models());
    EXPECT_NE(shipped.find("  kt4820 [/V30|/V40] [/EXPERT] [/USA|/OTHER] [FILE[.RVX]]\n"),
              std::string::npos);
    EXPECT_NE(shipped.find("  kt4820 --check FILE.RVX [/V40]\n"), std::string::npos);
    EXPECT_NE(shipped.find("        [--report FILE.csv] [/V40]\n"), std::string::npos);

    const std::string more = kt::cli::usageText({}, test::modelList());
    EXPECT_NE(more.find("  kt4820 [/V30|/V40|/X40|/X20] [/EXPERT]"), std::string::npos) << more;
    EXPECT_NE(more.find("  kt4820 --diff A.RVX B.RVX [/V40|/X40|/X20]\n"), std::string::npos)
        << more;

    test::TempDir dir;
    rvx::PosixFileSystem disk;
    const kt::Configuration c =
        kt::readConfiguration(disk, dir.write("kt4820.conf", "model = V50\n"), test::modelList());
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_EQ(c.problems[0].what, "model: 'V50' is not X20, X40, V40 or V30");
}

// The completion offers the program's model switches, no others.
TEST(ModelWords, TheCompletionOffersTheModelsSwitches) {
    std::ifstream in(SOURCE_DATA_DIR "/../completion/kt4820.bash");
    const std::string script((std::istreambuf_iterator<char>(in)), {});
    std::string words;
    for (const radio::Model& m : radio::models()) words += "/" + std::string(m.id) + " ";
    const std::string offered = "compgen -W \"" + words + "/EXPERT /USA /OTHER\"";
    EXPECT_NE(script.find(offered), std::string::npos)
        << "completion/kt4820.bash should offer " << offered;
}

}  // namespace
