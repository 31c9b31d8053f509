// The command-line modes without a radio: parsing (usage errors and what a
// good command line gives), the progress lines, and the file modes run on
// files in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MemoryFiles.h"
#include "Models.h"
#include "TempDir.h"
#include "cli/ChannelListCommands.h"
#include "cli/CloneCommands.h"
#include "cli/Modes.h"
#include "cli/Progress.h"

namespace {

using Words = std::vector<std::string>;

// One refused command line and what the parser must answer. The message is matched as a fragment,
// so its wording around the fragment may change freely, while usageOf is compared whole, in order.
// A row whose usageOf is empty expects an empty list back from the parser, not a list of every
// mode.
struct UsageCase {
    Words words;
    const char* error;  // part of the message
    Words usageOf;      // the modes whose usage goes with it ({} all)
};

// clang-format off
const UsageCase kUsageCases[] = {
    {{"--frobnicate"}, "--frobnicate", {}},
    {{"--read", "x.RVX", "--frobnicate"}, "--frobnicate", {"read"}},
    {{"--read"}, "--read: 1 required OUT.RVX|DIR missing", {"read"}},
    {{"--diff", "a.RVX"}, "--diff", {"diff"}},
    {{"--diff", "a.RVX", "b.RVX", "c.RVX"}, "unexpected argument c.RVX", {"diff"}},
    {{"--check", "a.RVX", "b.RVX"}, "unexpected argument b.RVX", {"check"}},
    {{"--read", "a.RVX", "--write", "b.RVX"}, "two modes at once: --read and --write", {"read", "write"}},
    {{"--read", "a.RVX", "--read", "b.RVX"}, "--read: At Most 1 required but received 2", {"read"}},
    {{"--show", "a.RVX", "--force"}, "--force does not go with --show", {"show"}},
    {{"--check", "a.RVX", "--port", "2"}, "--port does not go with --check", {"check"}},
    {{"--write", "a.RVX", "--table", "wx"}, "--table does not go with --write", {"write"}},
    {{"--show", "a.RVX", "--table", "channels"}, "--table takes memory, wx or common, not channels", {"show"}},
    {{"--show", "a.RVX", "/V50"}, "/V50: not a switch (/V30 /V40 /EXPERT /USA /OTHER;", {"show"}},
    {{"--show", "a.RVX", "/V40", "-v30"}, "-v30: a second model switch after /V40", {"show"}},
    {{"--show", "a.RVX", "-v"}, "two modes at once: --show and --version", {"show", "version"}},
    {{"--port", "2"}, "no mode given", {}},
    {{"--read", "a.RVX", "--port"}, "--port", {"read"}},
    {{"--sort", "name", "a.RVX"}, "--sort takes frequency or comment, not name", {"sort"}},
    {{"--sort", "a.RVX"}, "--sort", {"sort"}},
    {{"--import", "l.csv", "--into", "a.RVX", "--sort", "band"},
     "--sort takes frequency or comment, not band", {"import"}},
    {{"--export", "a.RVX", "--sort", "comment", "b.RVX"}, "two modes at once: --export and --sort",
     {"export", "sort"}},
    {{"--show", "a.RVX", "--list", "f.csv"}, "--list does not go with --show", {"show"}},
    {{"--card", "a.RVX", "--output", "c.pdf", "--paper", "a3"},
     "--paper takes a5, a4, letter or kneeboard, not a3", {"card"}},
    {{"--card", "a.RVX", "--output", "a.rvx"}, "--output of --card is a PDF file, not a clone file: a.rvx",
     {"card"}},
    {{"--show", "a.RVX", "--title", "x"}, "--title does not go with --show", {"show"}},
    {{"--diff", "a.RVX", "b.RVX", "--paper", "a4"}, "--paper does not go with --diff", {"diff"}},
    {{"--read", "a.RVX", "--verify"}, "--verify does not go with --read", {"read"}},
    {{"--show", "a.RVX", "--report", "r.csv"}, "--report does not go with --show", {"show"}},
    {{"--write", "a.RVX", "--report", "master.rvx"},
     "--report is a CSV file, not a clone file: master.rvx", {"write"}},
    // Each --port names one device: a second one without --port is a word too many.
    {{"--write", "a.RVX", "--port", "rack/r1", "rack/r2"}, "unexpected argument rack/r2",
     {"write"}},
    {{"--import", "l.csv", "--into", "a.RVX", "--replace"},
     "--replace needs --airport IDENT: the airports whose channels it replaces", {"import"}},
    {{"--export", "a.RVX", "--service", "TWR"}, "--service does not go with --export", {"export"}},
    {{"--sort", "comment", "a.RVX", "--replace"}, "--replace does not go with --sort", {"sort"}},
    {{"--plan", "KPAO", "KSQL"}, "--plan needs --into FILE.RVX", {"plan"}},
    {{"--plan", "--into", "a.RVX"}, "--plan", {"plan"}},
    {{"--plan", "KPAO", "--into", "a.RVX", "--plan", "KOAK"}, "--plan is given more than once", {"plan"}},
    {{"--plan", "KPAO", "--into", "a.RVX", "--corridor", "ten"},
     "--corridor takes nautical miles, a number from 0 to 500, not ten", {"plan"}},
    {{"--plan", "KPAO", "--into", "a.RVX", "--corridor", "-3"},
     "--corridor takes nautical miles, a number from 0 to 500, not -3", {"plan"}},
    {{"--plan", "KPAO", "--into", "a.RVX", "--airport", "KOAK"}, "--airport does not go with --plan",
     {"plan"}},
    {{"--import", "l.csv", "--into", "a.RVX", "--corridor", "5"}, "--corridor does not go with --import",
     {"import"}},
    {{"--airports", "refresh"}, "--airports takes update or nothing, not refresh", {"airports"}},
    {{"--airports", "update", "now"}, "--airports: At Most 1 required but received 2", {"airports"}},
    {{"--airports", "update", "--force"}, "--force does not go with --airports", {"airports"}},
};
// clang-format on

std::vector<std::string> names(const std::vector<const kt::cli::Mode*>& modes) {
    // The order is kept, so comparing the result with == checks the order of the modes as well as
    // which ones they are.
    std::vector<std::string> out;
    for (const kt::cli::Mode* m : modes) out.emplace_back(m->name);
    return out;
}

TEST(ModeLine, BadUsageNamesTheFaultAndTheModesItConcerns) {
    for (const UsageCase& c : kUsageCases) {
        std::string line;
        // The joined words serve the trace alone: a failure inside the loop then shows which row
        // of the table it belongs to.
        for (const std::string& w : c.words) line += w + " ";
        SCOPED_TRACE(line);
        const kt::cli::Parsed p = kt::cli::parseModeLine(c.words);
        // A refused line gives a null mode even when the mode word itself was understood. For
        // --read without a file, mode is null and read is found in usageOf instead, so a caller
        // has to test mode before it uses it.
        EXPECT_EQ(p.mode, nullptr);
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
        // With two modes on one line both are expected, in the order the row lists them: --read
        // a.RVX --write b.RVX must give read, then write.
        EXPECT_EQ(names(p.usageOf), c.usageOf);
    }
}

// Goes through runMode rather than the parser, to check the exit status and which stream the text
// lands on. Both streams are temporary files, so what was printed can be read back and compared.
TEST(ModeLine, BadUsageExitsTwoWithTheModesUsageOnStandardError) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    rvx::PosixFileSystem files;
    rvx::SteadyClock clock;
    kt::cli::CliContext ctx{files, clock, {}, false, stdout, stderr, false, {}};
    // The streams given in the initialiser are replaced before the first runMode; otherwise the
    // messages would go to the test program's own output and the temporary files would stay empty.
    ctx.out = out;
    ctx.err = err;
    // The test makes no a.RVX, yet expects the usage status: the fault lies in the words, as
    // --force does not go with --show.
    EXPECT_EQ(kt::cli::runMode(ctx, {"--show", "a.RVX", "--force"}), kt::cli::kUsageStatus);
    // Reads a stream back from its start. The rewind is needed twice over: the position stands at
    // the end after the writes, and C requires a repositioning or a flush between writing and
    // reading the same stream. The string is cut to what fread returned, so an empty file gives an
    // empty string; text past 4096 bytes would be left out.
    auto text = [](std::FILE* f) {
        std::string s(4096, '\0');
        std::rewind(f);
        s.resize(std::fread(s.data(), 1, s.size(), f));
        return s;
    };
    EXPECT_EQ(text(out), "");
    const std::string e = text(err);
    EXPECT_NE(e.find("kt4820: --force does not go with --show\n"), std::string::npos) << e;
    EXPECT_NE(e.find("kt4820 --show FILE.RVX [--table memory|wx|common]"), std::string::npos) << e;
    EXPECT_EQ(e.find("--read"), std::string::npos) << "only the usage of --show: " << e;
    // Without a mode, where the usage is rather than all of it.
    std::FILE* err2 = std::tmpfile();
    // A fresh stream, because err still holds the message and usage of the first run and the next
    // comparison is of the whole text, not of a part.
    ctx.err = err2;
    EXPECT_EQ(kt::cli::runMode(ctx, {"--frobnicate"}), kt::cli::kUsageStatus);
    EXPECT_EQ(text(err2),
              "kt4820: The following argument was not expected: --frobnicate\n"
              "kt4820 --help lists the modes and their options\n");
    // Files from tmpfile are removed when closed. ctx still holds these pointers, so no mode may
    // run on it after this.
    std::fclose(err2);
    std::fclose(out);
    std::fclose(err);
}

TEST(ModeLine, GoodLinesGiveTheModeItsFilesAndOptions) {
    using kt::cli::parseModeLine;
    // The model switch stands last here and must not be taken for a second file: files is expected
    // to hold out.RVX alone.
    kt::cli::Parsed p = parseModeLine(
        {"--read", "out.RVX", "--port", "/dev/ttyUSB3", "--force", "--quiet", "/V40"});
    // An ASSERT and not an EXPECT, since the next line reads through p.mode; a refused line stops
    // the test here and prints the parser's message. The same p is assigned anew for each command
    // line below.
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_STREQ(p.mode->name, "read");
    EXPECT_EQ(p.invocation.files, Words{"out.RVX"});
    EXPECT_EQ(p.invocation.port, "/dev/ttyUSB3");
    // The model is compared by address: the parser has to hand out the very object that
    // test::model returns, so an equal copy would fail.
    EXPECT_TRUE(p.invocation.force && p.invocation.quiet &&
                (p.invocation.model == &test::model("V40")));

    // Several radios: every --port in order, and the port of one radio only
    // when there is one.
    p = parseModeLine({"--write", "in.RVX", "--port", "/dev/ttyUSB0", "--port", "usb", "--verify",
                       "--report", "rack.csv"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_EQ(p.invocation.ports, (Words{"/dev/ttyUSB0", "usb"}));
    EXPECT_EQ(p.invocation.port, "");
    EXPECT_TRUE(p.invocation.verify);
    EXPECT_EQ(p.invocation.report, "rack.csv");

    // Three forms at once: a lower-case dash switch ahead of the mode, the first file joined to
    // --diff by an equals sign, and the second as a word of its own. The files must still come out
    // in the order typed.
    p = parseModeLine({"-v40", "--diff=a.RVX", "b.RVX"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_EQ(p.invocation.files, (Words{"a.RVX", "b.RVX"}));
    EXPECT_TRUE((p.invocation.model == &test::model("V40")));

    // A path that begins with a slash is a file, although /V50 in the table above is refused as a
    // bad switch. The table name is given in capitals and expected in lower case.
    p = parseModeLine({"--show", "/tmp/x.RVX", "--table", "COMMON", "/EXPERT"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_EQ(p.invocation.files, Words{"/tmp/x.RVX"});
    EXPECT_EQ(p.invocation.table, "common");
    EXPECT_FALSE((p.invocation.model == &test::model("V40")));

    // The "/" switches count wherever they stand, also after an option that
    // takes every word up to the next option.
    for (const Words& words :
         {Words{"--import", "l.csv", "--into", "f.RVX", "--airport", "KSFO", "/V40"},
          Words{"--import", "l.csv", "--airport", "KSFO", "-v40", "--into", "f.RVX"},
          Words{"--airport", "KSFO", "/v40", "KOAK", "--import", "l.csv", "--into", "f.RVX"}}) {
        p = parseModeLine(words);
        ASSERT_NE(p.mode, nullptr) << p.error;
        EXPECT_STREQ(p.mode->name, "import");
        EXPECT_TRUE((p.invocation.model == &test::model("V40")));
        EXPECT_EQ(p.invocation.into, "f.RVX");
        // The first ident is checked and not the whole list, because the third line also names
        // KOAK. The counts then make sure that neither slash spelling of the switch was kept as an
        // airport.
        EXPECT_EQ(p.invocation.airports.front(), "KSFO");
        EXPECT_EQ(
            std::count(p.invocation.airports.begin(), p.invocation.airports.end(), "/V40") +
                std::count(p.invocation.airports.begin(), p.invocation.airports.end(), "/v40"),
            0);
    }

    // --sort: a mode of its own, and the order of an import's sort.
    p = parseModeLine({"--sort", "Comment", "a.RVX", "/V40", "--output", "b.RVX"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_STREQ(p.mode->name, "sort");
    // As a mode, --sort puts its key in files ahead of the clone file, in lower case. Beside
    // --import the key goes to invocation.sort instead, and the mode stays import.
    EXPECT_EQ(p.invocation.files, (Words{"comment", "a.RVX"}));
    EXPECT_EQ(p.invocation.output, "b.RVX");
    EXPECT_TRUE((p.invocation.model == &test::model("V40")));
    p = parseModeLine({"--import", "l.csv", "--into", "a.RVX", "--sort", "FREQUENCY", "/V40"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_STREQ(p.mode->name, "import");
    EXPECT_EQ(p.invocation.sort, "frequency");
    EXPECT_TRUE((p.invocation.model == &test::model("V40")));

    // --service as a comma list, given again; --replace with the airports.
    p = parseModeLine({"--import", "l.csv", "--into", "a.RVX", "--airport", "KSJC", "--service",
                       "TWR,gnd", "--service", "ATIS", "--replace"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    // The comma list is split and the second --service adds to the first. The words keep their
    // case, so gnd stays gnd, unlike the sort key and the paper name.
    EXPECT_EQ(p.invocation.services, (Words{"TWR", "gnd", "ATIS"}));
    EXPECT_EQ(p.invocation.airports, Words{"KSJC"});
    EXPECT_TRUE(p.invocation.replace);

    p = parseModeLine({"--card", "a.RVX", "--output", "c.pdf", "--paper", "Kneeboard", "--title",
                       "KSFO - KSQL, 12 May"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_STREQ(p.mode->name, "card");
    EXPECT_EQ(p.invocation.paper, "kneeboard");
    EXPECT_EQ(p.invocation.title, "KSFO - KSQL, 12 May");
    p = parseModeLine({"--card", "a.RVX", "--output", "c.pdf", "--title", ""});
    // A title given as empty must be told apart from no title at all, which tests false further
    // down; code that uses the title has to keep the two cases separate.
    EXPECT_EQ(p.invocation.title, "") << "an empty title is a title all the same";
    p = parseModeLine({"--card", "a.RVX", "--output", "c.pdf"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_EQ(p.invocation.paper, "a5");
    EXPECT_FALSE(p.invocation.title);
    p = parseModeLine({"--card", "a.RVX", "--list", "f.csv"});  // --output beside a.RVX
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_EQ(p.invocation.output, "");
    EXPECT_EQ(p.invocation.list, "f.csv");

    // --plan: the route's idents, in order, up to the next option.
    p = parseModeLine({"--plan", "KPAO", "ksql", "KOAK", "--into", "plan.RVX", "--corridor", "7.5",
                       "--service", "TWR,GND", "--replace", "/V40"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_STREQ(p.mode->name, "plan");
    // The idents of the route are carried in files, although they are no file names, and in the
    // case they were typed; the file to fill is in into.
    EXPECT_EQ(p.invocation.files, (Words{"KPAO", "ksql", "KOAK"}));
    EXPECT_EQ(p.invocation.into, "plan.RVX");
    EXPECT_DOUBLE_EQ(p.invocation.corridor, 7.5);
    EXPECT_TRUE(p.invocation.replace && p.invocation.model == &test::model("V40"));
    for (const Words& words : {Words{"--airports"}, Words{"--airports", "UPDATE", "--quiet"}}) {
        p = parseModeLine(words);
        ASSERT_NE(p.mode, nullptr) << p.error;
        EXPECT_STREQ(p.mode->name, "airports");
        // The count is worked out from the line: one word less for --airports, and one less again
        // when --quiet is there. The first line gives 1 - 1 - 0 = 0 and the second 3 - 1 - 1 = 1,
        // the word UPDATE.
        EXPECT_EQ(p.invocation.files.size(), words.size() - 1 - (words.size() > 2));
    }

    // --write lacks its file here, but --help comes before that fault. The mode becomes help, and
    // usageOf says which mode the help is about.
    p = parseModeLine({"--write", "--help"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_STREQ(p.mode->name, "help");
    EXPECT_EQ(names(p.usageOf), Words{"write"});
}

// wantsMode and parseModeLine have to agree: for the short forms below, a line that is said to
// want a mode must also parse to one. A model switch in front does not hide the mode word after
// it, and a bare double dash does not count as one.
TEST(ModeLine, OnlyDoubleDashWordsLeaveTheFullScreen) {
    EXPECT_TRUE(kt::cli::wantsMode({"--version"}));
    EXPECT_TRUE(kt::cli::wantsMode({"/V40", "--check", "a.RVX"}));
    EXPECT_FALSE(kt::cli::wantsMode({"/V40", "-EXPERT", "file.RVX"}));
    EXPECT_FALSE(kt::cli::wantsMode({"--"}));
    // -h is --help, as most programs have it; -help stays a bad switch.
    EXPECT_FALSE(kt::cli::wantsMode({"-help"}));
    // -h counts in either case and also after a mode that lacks its file. -v is stricter: beside
    // --show it is refused as a second mode, as the table above has it.
    for (const Words& words : {Words{"-h"}, Words{"/V40", "-H"}, Words{"--read", "-h"}}) {
        EXPECT_TRUE(kt::cli::wantsMode(words));
        const kt::cli::Parsed p = kt::cli::parseModeLine(words);
        ASSERT_NE(p.mode, nullptr) << p.error;
        EXPECT_STREQ(p.mode->name, "help");
    }
    // -v and -V are --version; -v40 stays the VR-40's switch.
    EXPECT_FALSE(kt::cli::wantsMode({"-v40"}));
    for (const Words& words : {Words{"-v"}, Words{"-V"}, Words{"/V40", "-v"}}) {
        EXPECT_TRUE(kt::cli::wantsMode(words));
        const kt::cli::Parsed p = kt::cli::parseModeLine(words);
        ASSERT_NE(p.mode, nullptr) << p.error;
        EXPECT_STREQ(p.mode->name, "version");
    }
}

TEST(ModeLine, PortOptionPicksPortOrDevice) {
    EXPECT_EQ(kt::cli::choosePort("").number, 1);
    EXPECT_EQ(kt::cli::choosePort("2").number, 2);
    const kt::cli::PortChoice d = kt::cli::choosePort("/dev/ttyUSB7");
    // A device path leaves the number at 1, the same as for an empty choice, so the device has to
    // be looked at before the number is relied on.
    EXPECT_EQ(d.number, 1);
    EXPECT_EQ(d.device, "/dev/ttyUSB7");
}

// The blocks of a transfer as the link reports them: 55 blocks of 16 bytes.
std::string run(kt::cli::Progress& p) {
    std::string out;
    // update takes the bytes so far, not the size of the block: the last call passes 55 * 16 =
    // 880, the total the callers give. The second argument is the time passed in milliseconds.
    for (int block = 1; block <= 55; ++block) out += p.update(block * 16, block * 100);
    return out + p.finish();
}

TEST(Progress, OffATerminalOneLineAtEachTenPercentStep) {
    kt::cli::Progress p(kt::cli::Progress::kLines, "kt4820: reading", 880);
    std::string expected;
    for (int step = 10; step <= 100; step += 10) {
        // Lines appear when a block ends, so the bytes are rounded up to a whole block. For 10%,
        // 88 bytes become (88 + 15) / 16 = 6 blocks, or 96 bytes; for 50%, 440 become 448; for
        // 100%, 880 stay 880. The percentage printed is the step passed, not the exact share.
        const int bytes = ((step * 880 / 100 + 15) / 16) * 16;  // the first block at or past it
        expected += "kt4820: reading: " + std::to_string(step) + "% (" + std::to_string(bytes) +
                    " of 880 bytes)\n";
    }
    EXPECT_EQ(run(p), expected);
}

TEST(Progress, ABigStepWritesEveryStepItPasses) {
    kt::cli::Progress p(kt::cli::Progress::kLines, "w", 100);
    // 25 bytes pass two steps at once, so two lines come back, both with the bytes reached now. 29
    // bytes pass no further step and give nothing, and finish adds no line for a transfer that
    // stopped short.
    EXPECT_EQ(p.update(25, 0), "w: 10% (25 of 100 bytes)\nw: 20% (25 of 100 bytes)\n");
    EXPECT_EQ(p.update(29, 0), "");
    EXPECT_EQ(p.finish(), "");
}

TEST(Progress, OnATerminalOneBarRedrawnInPlace) {
    kt::cli::Progress p(kt::cli::Progress::kBar, "kt4820: writing", 880);
    // Half of the bytes fill 10 of the 20 cells. 440 bytes took 2000 ms, so the other 440 are
    // estimated at 2 s more. The carriage return goes back to the start of the line, and the
    // escape at the end clears what a longer line left behind, as the last one is shorter without
    // its time.
    EXPECT_EQ(p.update(440, 2000),
              "\rkt4820: writing [##########          ]  50%  440/880 bytes  2 s left\x1b[K");
    EXPECT_EQ(p.update(880, 4000),
              "\rkt4820: writing [####################] 100%  880/880 bytes\x1b[K");
    // The bar leaves the cursor on its own line; this line end keeps the next output from being
    // written over it.
    EXPECT_EQ(p.finish(), "\n");
}

TEST(Progress, QuietWritesNothing) {
    kt::cli::Progress p(kt::cli::Progress::kQuiet, "kt4820: reading", 880);
    EXPECT_EQ(run(p), "");
}

// The shipped default image as a clone file.
std::string defaultCloneFile() {
    // Opened as binary so that the line ends arrive unchanged. A file that cannot be opened gives
    // an empty string and no error here; the tests that use it would then fail on their own
    // expectations.
    std::ifstream in(SOURCE_DATA_DIR "/Air_usa.INI", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using test::textOf;

// A file that ends early is said to, once: the channels it did not hold
// are no problem lines of their own.
TEST(FileModes, CheckOfAFileThatEndsEarlySaysSoOnce) {
    test::MemoryFileSystem files;
    const std::string whole = defaultCloneFile();
    std::string cut;
    std::istringstream lines(whole);
    std::string line;
    // 21 lines are kept and 20 blocks are expected in the message, so one of the lines is not a
    // block. The count is tested before getline, which stops the loop without reading a further
    // line.
    for (int n = 0; n < 21 && std::getline(lines, line); ++n) cut += line + "\n";
    files.files["short.RVX"] = cut;
    rvx::SteadyClock clock;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    kt::cli::CliContext ctx{files, clock, {}, false, out, err, false, {}};
    EXPECT_EQ(kt::cli::runMode(ctx, {"--check", "short.RVX"}), 1);
    // The whole output is compared, which is what proves that the fault is said once. It goes to
    // standard output, as the result of the check, and standard error stays empty though the
    // status is 1.
    EXPECT_EQ(textOf(out), "short.RVX: the file ends after 20 of 55 blocks\n");
    EXPECT_EQ(textOf(err), "");
    std::fclose(out);
    std::fclose(err);
}

// --import: each warning and error one short line on standard error, the
// warnings counted on standard output.
TEST(FileModes, ImportSaysEachWarningAndErrorOnALine) {
    test::MemoryFileSystem files;
    files.files["tower.RVX"] = defaultCloneFile();
    files.files["list.csv"] = "frequency,comment\r\n135.27,GUARD\r\n118.000,\r\n";
    kt::ChannelListRequest r{
        &test::model("V30"), {}, "list.csv", "tower.RVX", "new.RVX", {}, {}, {}, {}, false, {}};
    std::ostringstream out, err;
    EXPECT_EQ(kt::runImportCommand(files, r, out, err), 0);
    EXPECT_EQ(err.str(),
              "list.csv: warning: line 2, frequency 135.27: read as 135.275\n"
              "list.csv: warning: line 2, comment GUARD: stored as GUA RD\n"
              "list.csv: warning: line 3, frequency 118.000: the same frequency and comment are "
              "already channel 1, skipped\n");
    EXPECT_EQ(out.str(), "1 channel imported into new.RVX: 2 (3 warnings)\n");

    // A list that gives its channels what they hold changed nothing: said,
    // and no failure (the file holds what the list says).
    files.files["same.csv"] = "channel,frequency\r\n1,118.000\r\n";
    // Just the list changes from run to run; the rest of the request stays as it was. Each run
    // gets new streams, since the comparisons are of the whole text.
    r.importList = "same.csv";
    std::ostringstream sameOut, sameErr;
    EXPECT_EQ(kt::runImportCommand(files, r, sameOut, sameErr), 0);
    EXPECT_EQ(sameOut.str(), "nothing imported into new.RVX; unchanged: 1\n");
    EXPECT_EQ(sameErr.str(), "");

    files.files["bad.csv"] =
        "channel,comment\r\n2,\"" + std::string(900 * 1024, 'X') + "\"\r\n3,\"A\r\nB\"\r\n";
    r.importList = "bad.csv";
    std::ostringstream out2, err2;
    EXPECT_EQ(kt::runImportCommand(files, r, out2, err2), 1);
    EXPECT_EQ(err2.str(),
              "bad.csv: line 3: a quoted field holds a line end (no value of a list takes one)\n");
    files.files["bad.csv"] = "channel,comment\r\n2,\"" + std::string(900 * 1024, 'X') + "\"\r\n";
    std::ostringstream out3, err3;
    EXPECT_EQ(kt::runImportCommand(files, r, out3, err3), 1);
    // The cell holds 900 * 1024 = 921600 characters; the message quotes the first 40 and three
    // dots, so that an error stays one short line whatever the list holds.
    EXPECT_EQ(err3.str(), "bad.csv: line 2, comment " + std::string(40, 'X') +
                              "...: longer than the cell's 7 characters\n");
    EXPECT_EQ(out3.str(), "");
}

}  // namespace
