// The configuration file: where it is looked for, what each key takes, and
// every wrong line named with the file, the line and the key, and left out.
#include "Configuration.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MemoryFiles.h"
#include "Models.h"
#include "TempDir.h"
#include "os/Files.h"

namespace {

// The environment grows step by step, and each step checks which variable wins.
TEST(Configuration, LookedForUnderXdgConfigHomeElseTheHomeDirectory) {
    std::map<std::string, std::string> env;
    // Answers as getenv does, with null for a variable that is not set. It holds env by reference,
    // so the assignments further down are seen.
    auto lookup = [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    // With neither variable set there is no place to look, and the path is empty.
    EXPECT_EQ(kt::configurationPath(lookup), "");
    env["HOME"] = "/home/pilot";
    EXPECT_EQ(kt::configurationPath(lookup), "/home/pilot/.config/kt4820/kt4820.conf");
    // A relative value counts as if it were not set, so HOME still decides.
    env["XDG_CONFIG_HOME"] = "relative/is/ignored";
    EXPECT_EQ(kt::configurationPath(lookup), "/home/pilot/.config/kt4820/kt4820.conf");
    // An absolute value wins over HOME, which is still set, and no .config is put in between.
    env["XDG_CONFIG_HOME"] = "/etc/xdg-pilot";
    EXPECT_EQ(kt::configurationPath(lookup), "/etc/xdg-pilot/kt4820/kt4820.conf");
}

// A missing file is no problem to report: the path stays empty and the defaults stand.
TEST(Configuration, NoFileNothingSet) {
    test::TempDir dir;
    rvx::PosixFileSystem files;
    const kt::Configuration c =
        kt::readConfiguration(files, dir.file("kt4820.conf"), radio::models());
    EXPECT_EQ(c.path, "");
    EXPECT_FALSE(c.model || c.defaultImageName || c.expert);
    // Joined, the two are empty only if both are.
    EXPECT_EQ(c.port1 + c.port2, "");
    EXPECT_EQ(c.backupKeep, kt::kDefaultBackupKeep);
    EXPECT_TRUE(c.problems.empty());
}

TEST(Configuration, EveryKeyWithCommentsBlankLinesAndAnyCase) {
    test::TempDir dir;
    rvx::PosixFileSystem files;
    const std::string path = dir.write("kt4820.conf",
                                       "# my radio\r\n"
                                       "\n"
                                       "Model = v40\n"
                                       "region=Other   ; the club is in Europe\n"
                                       "expert = YES\n"
                                       "port1 = /dev/serial/by-id/usb-FTDI_FT232R-if00-port0\n"
                                       "port2 = /dev/ttyS1\n"
                                       "backup_keep = 0\n"
                                       "airports_url = HTTPS://club.example/ourairports/\n");
    const kt::Configuration c = kt::readConfiguration(files, path, radio::models());
    EXPECT_TRUE(c.problems.empty()) << kt::problemSummary(c);
    EXPECT_EQ(c.path, path);
    // Addresses are compared: the result must point at the very entry test::model gives, not at an
    // equal copy.
    EXPECT_EQ(c.model, &test::model("V40"));
    EXPECT_EQ(c.defaultImageName, "Air_othr.INI");
    EXPECT_EQ(c.expert, true);
    EXPECT_EQ(c.port1, "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
    EXPECT_EQ(c.port2, "/dev/ttyS1");
    // 0 is a valid value, meaning all backups are kept, and must not be mistaken for a key that
    // was not given.
    EXPECT_EQ(c.backupKeep, 0);
    // The scheme is recognised in capitals, but the address is kept as written.
    EXPECT_EQ(c.airportsUrl, "HTTPS://club.example/ourairports/");
    EXPECT_EQ(kt::portSource(c, 2), "port2 in " + path);
}

TEST(Configuration, TheAirportDataComesOnlyFromAnHttpOrHttpsAddress) {
    test::TempDir dir;
    rvx::PosixFileSystem files;
    const std::string path = dir.write("kt4820.conf",
                                       "airports_url = file:///etc/\n"
                                       "airports_url = club.example/data\n");
    const kt::Configuration c = kt::readConfiguration(files, path, radio::models());
    // A refused address leaves the field empty; the default address is filled in by
    // settingsInForce, not here.
    EXPECT_EQ(c.airportsUrl, "");
    // The same key wrong twice gives two problems, each with its own line number.
    EXPECT_EQ(kt::problemLines(c),
              (std::vector<std::string>{
                  path + " line 1: airports_url: 'file:///etc/' is not an http:// or https:// "
                         "address; the line is left out",
                  path + " line 2: airports_url: 'club.example/data' is not an http:// or "
                         "https:// address; the line is left out"}));
}

// Each wrong line is left out; the good lines around it count.
TEST(Configuration, AWrongLineIsNamedWithTheFileTheLineAndTheKeyAndLeftOut) {
    test::TempDir dir;
    rvx::PosixFileSystem files;
    const std::string path = dir.write("kt4820.conf",
                                       "model = V50\n"             // 1
                                       "region = mars\n"           // 2
                                       "expert = maybe\n"          // 3
                                       "port1 =\n"                 // 4
                                       "backup_keep = -3\n"        // 5
                                       "backup_keep = 99999999\n"  // 6
                                       "colour = red\n"            // 7
                                       "model = V40\n"             // 8: good
                                       "this is no setting\n"      // 9
                                       "[radio]\n"                 // 10
                                       "expert = yes\n"            // 11
                                       "nor is this\n");           // 12
    const kt::Configuration c = kt::readConfiguration(files, path, radio::models());
    const std::string left = "; the line is left out";
    const std::vector<std::string> expected = {
        path + " line 1: model: 'V50' is not V40 or V30" + left,
        path + " line 2: region: 'mars' is not USA or OTHER" + left,
        path + " line 3: expert: 'maybe' is not yes or no (true or false, on or off, 1 or 0)" +
            left,
        path + " line 4: port1: no device given" + left,
        path + " line 5: backup_keep: '-3' is not a number of backups from 0 (all) to 1000000" +
            left,
        path +
            " line 6: backup_keep: '99999999' is not a number of backups from 0 (all) to "
            "1000000" +
            left,
        path +
            " line 7: colour: no such setting (model, region, expert, port1, port2, "
            "backup_keep, airports_url)" +
            left,
        path + " line 9: 'this is no setting' is not a key = value line" + left,
        path + " line 11: [radio] expert: the settings take no [section]" + left,
        path + " line 12: 'nor is this' is not a key = value line" + left,
    };
    // Comparing whole lists also checks the order and that nothing more is reported.
    EXPECT_EQ(kt::problemLines(c), expected);
    EXPECT_EQ(c.model, &test::model("V40"));
    EXPECT_FALSE(c.defaultImageName || c.expert);
    EXPECT_EQ(c.port1, "");
    // -3 is below the range and 99999999 above it; neither is pulled to the nearest limit, and the
    // default stays.
    EXPECT_EQ(c.backupKeep, kt::kDefaultBackupKeep);
}

TEST(Configuration, AFileThatCannotBeReadIsAProblemNotAnEnd) {
    test::TempDir dir;
    rvx::PosixFileSystem files;
    // A directory under the file's name exists but cannot be read as a file, which gives a read
    // error without relying on permissions.
    std::filesystem::create_directories(dir.file("kt4820.conf"));
    kt::Configuration c = kt::readConfiguration(files, dir.file("kt4820.conf"), radio::models());
    // An assertion, because the next check takes element 0.
    ASSERT_EQ(c.problems.size(), 1u);
    // The fault lies with the file as a whole, so no line number is given.
    EXPECT_EQ(kt::problemLines(c)[0],
              dir.file("kt4820.conf") + ": Path/File access error; its settings are left out");

    const std::string path = dir.write(
        "long.conf", "model = V40\nport2 = /dev/" + std::string(300, 'x') + "\nexpert = yes\n");
    c = kt::readConfiguration(files, path, radio::models());
    // What was read before the long line still counts.
    EXPECT_EQ(c.model, &test::model("V40"));
    EXPECT_FALSE(c.expert);
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_EQ(kt::problemLines(c)[0],
              path + " line 2: too long to read; it and the lines after it are left out");
    // One problem stands for several lines here, so the summary says so instead of giving a count.
    EXPECT_EQ(kt::problemSummary(c), path +
                                         ": line 2 and the lines after it are left out (kt4820 "
                                         "--config says more): too long to read");
}

// On the status line: the file, how many lines are left out, the first of
// them whole, and where they all are.
TEST(Configuration, TheSummarySaysHowManyAndTheFirstWhole) {
    test::TempDir dir;
    rvx::PosixFileSystem files;
    const std::string path = dir.write("kt4820.conf", "colour = red\nexpert = maybe\nregion USA\n");
    kt::Configuration c = kt::readConfiguration(files, path, radio::models());
    EXPECT_EQ(kt::problemSummary(c),
              path +
                  ": 3 lines are left out (kt4820 --config lists them all); the first, line 1: "
                  "colour: no such setting (model, region, expert, port1, port2, backup_keep, "
                  "airports_url)");
    // With a single wrong line the wording changes: no count, and --config says more rather than
    // listing them all.
    c = kt::readConfiguration(files, dir.write("one.conf", "model = v50\n"), radio::models());
    EXPECT_EQ(kt::problemSummary(c), dir.file("one.conf") +
                                         ": line 1 is left out (kt4820 --config says more): "
                                         "model: 'v50' is not V40 or V30");
}

// The model as the radio names it; a truth value in the usual words.
TEST(Configuration, TheModelByItsNameAndTruthValuesInTheUsualWords) {
    test::TempDir dir;
    rvx::PosixFileSystem files;
    // The VR prefix, the hyphen and the case make no difference; each spelling must lead to the
    // same entry.
    for (const char* word : {"VR-40", "vr40", "V40", "Vr-40"}) {
        const kt::Configuration c = kt::readConfiguration(
            files, dir.write("m.conf", std::string("model = ") + word + "\n"), radio::models());
        EXPECT_EQ(c.model, &test::model("V40")) << word;
    }
    const struct {
        const char* word;
        bool on;
    } truths[] = {{"yes", true}, {"TRUE", true},   {"On", true},   {"1", true},
                  {"no", false}, {"false", false}, {"OFF", false}, {"0", false}};
    for (const auto& t : truths) {
        const kt::Configuration c = kt::readConfiguration(
            files, dir.write("e.conf", std::string("expert = ") + t.word + "\n"), radio::models());
        EXPECT_EQ(c.expert, t.on) << t.word;
        // Shows that a word for false was accepted, and not left out with a problem.
        EXPECT_TRUE(c.problems.empty()) << t.word;
    }
}

// A file larger than 64 KiB is refused whole, with its size, and not read.
TEST(Configuration, AFileLargerThan64KiBIsRefusedWithItsSize) {
    test::MemoryFileSystem files;
    // The first line is 12 bytes, so the file comes to 12 + 70000 = 70012, the size the message
    // must give.
    files.files["big.conf"] = "model = V40\n" + std::string(70000, '#');
    const kt::Configuration c = kt::readConfiguration(files, "big.conf", radio::models());
    // The good first line does not count either: the file is refused whole.
    EXPECT_EQ(c.model, nullptr);
    EXPECT_EQ(kt::problemLines(c),
              std::vector<std::string>{"big.conf: 70012 bytes: larger than the 64 KiB a "
                                       "configuration file may hold; its settings are left out"});
    // 64 KiB exactly is read.
    std::string edge = "model = V40\n";
    while (edge.size() + 64 <= 65536) edge += std::string(63, '#') + "\n";
    // Fills the rest to the byte. After the first 12 bytes the loop adds 1023 lines of 64, which
    // makes 65484; 51 marks and a line end bring it to 65536. Short lines are used because one
    // long line would be refused for its length.
    edge += std::string(65536 - edge.size() - 1, '#') + "\n";
    files.files["edge.conf"] = edge;
    kt::Configuration read = kt::readConfiguration(files, "edge.conf", radio::models());
    EXPECT_TRUE(read.problems.empty()) << kt::problemSummary(read);
    EXPECT_EQ(read.model, &test::model("V40"));
    // Where the file system knows no size, the reading stops at the limit.
    struct Sizeless : test::MemoryFileSystem {
        // Failing here takes away the check on the size beforehand, so the limit must be noticed
        // while reading.
        int fileSize(const std::string&, std::uint64_t&) override { return rvx::err::kDeviceIo; }
    } sizeless;
    // 13 bytes more than the limit, with the excess a good setting on a line of its own.
    sizeless.files["big.conf"] = edge + "expert = yes\n";
    read = kt::readConfiguration(sizeless, "big.conf", radio::models());
    // The model line lies well within the limit, yet it is dropped as well once the file proves
    // too large.
    EXPECT_EQ(read.model, nullptr);
    // No byte count this time, since the size is not known.
    EXPECT_EQ(kt::problemLines(read),
              std::vector<std::string>{"big.conf: larger than the 64 KiB a configuration file "
                                       "may hold; its settings are left out"});
}

// Each key's value in force and where it comes from: the command line, the
// variable, the file's line, the default.
TEST(Configuration, EachSettingInForceSaysWhereItComesFrom) {
    test::MemoryFileSystem files;
    files.files["k.conf"] =
        "model = VR-40\nport1 = /dev/ttyUSB4\nport2 = /dev/ttyUSB5\n"
        "backup_keep = 20\n";
    const kt::Configuration c = kt::readConfiguration(files, "k.conf", radio::models());
    std::map<std::string, std::string> env{{"KT4820_COM2", "/dev/ttyACM0"}};
    auto lookup = [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    // Stands for what the command line gave. The model is left open at first, so that the file's
    // line decides it.
    kt::SwitchSettings given;
    given.expert = true;
    given.defaultImageName = "Air_othr.INI";
    std::vector<std::string> rows;
    // The last argument supplies a port when nothing else names one. Both ports are set here, so
    // /dev/ttyS0 must not appear in the rows.
    for (const kt::SettingInForce& s :
         kt::settingsInForce(c, given, lookup, [](int) { return std::string("/dev/ttyS0"); }))
        rows.push_back(s.key + " " + s.source + " " + s.value);
    // The rows come in a fixed order, which the checks by index further down rely on. A region or
    // expert switch is named as the source, while the value is written as the file would have it.
    EXPECT_EQ(
        rows,
        (std::vector<std::string>{
            "model line 1 VR-40", "region /OTHER OTHER", "expert /EXPERT yes",
            "port1 line 2 /dev/ttyUSB4", "port2 KT4820_COM2 /dev/ttyACM0", "backup_keep line 4 20",
            "airports_url default https://davidmegginson.github.io/ourairports-data/"}));
    given.model = &test::model("V30");
    const kt::Configuration none;
    // No file and no switches, and a search that finds no port. KT4820_COM2 is still set in
    // lookup, so port1 and not port2 shows the default.
    const std::vector<kt::SettingInForce> defaults =
        kt::settingsInForce(none, {}, lookup, [](int) { return std::string(); });
    EXPECT_EQ(kt::settingsInForce(c, given, lookup, {}).front().source, "/V30");
    // Row 0 is the model and row 3 is port1. A search that comes back empty is shown as (none
    // found), not as a blank value.
    EXPECT_EQ(defaults[0].value + " " + defaults[0].source, "VR-30 default");
    EXPECT_EQ(defaults[3].value + " " + defaults[3].source, "(none found) default");
}

}  // namespace
