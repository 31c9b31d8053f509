/*
 * Checks how a list of command words becomes a set of options or a refusal with a reason, and how
 * a path is cut into directory and name. The parser gets its two file system questions and the
 * model list as arguments, so no disk is touched. Accepted lines are compared field by field,
 * refused ones by the exact text of the problem, and one such text is then wrapped by
 * badSwitchLine with the switches that are allowed.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Both lambdas capture their set by copy, so the temporaries a test passes in may go. The order of
// the two matters: files first, then directories.
kt::PathTests fakePaths(const std::set<std::string>& files, const std::set<std::string>& dirs) {
    return {[files](const std::string& p) { return files.count(p) > 0; },
            [dirs](const std::string& p) { return dirs.count(p) > 0; }};
}

TEST(CommandLine, Cases) {
    // A word that starts with a slash may be a path or a switch. /home/me/new is no known file,
    // but its directory is known and it is taken as a file; /V40/EXPERT has neither and is
    // refused.
    const auto paths = fakePaths({"/home/me/radio.RVX"}, {"/home/me"});
    const struct {
        std::vector<std::string> words;
        bool ok;
        // The defaults let a refused row give only its words and ok.
        bool vr40 = false;
        bool expert = false;
        const char* image = "";
        const char* file = "";
    } cases[] = {
        {{}, true, false, false, "Air_usa.INI", ""},
        {{"-v40", "data"}, true, true, false, "Air_usa.INI", "data.RVX"},
        {{"data.tmp"}, true, false, false, "Air_usa.INI", "data.tmp"},
        {{"my.dir/data"}, true, false, false, "Air_usa.INI", "my.dir/data.RVX"},
        {{"/EXPERT", "/v30"}, true, false, true, "Air_usa.INI", ""},
        {{"/USA", "/OTHER"}, true, false, false, "Air_othr.INI", ""},
        {{"/OTHER", "/USA"}, true, false, false, "Air_usa.INI", ""},
        {{"a.RVX", "b.RVX"}, true, false, false, "Air_usa.INI", "b.RVX"},
        {{"/home/me/radio.RVX"}, true, false, false, "Air_usa.INI", "/home/me/radio.RVX"},
        {{"/home/me/new"}, true, false, false, "Air_usa.INI", "/home/me/new.RVX"},
        {{"Radio.Rvx"}, true, false, false, "Air_usa.INI", "Radio.Rvx"},  // names keep their case
        {{"/V40", "/V30"}, false},
        {{"/V40", "/V40"}, false},
        {{"/HELP"}, false},
        {{"/"}, false},
        {{"/V40/EXPERT"}, false},
        {{"-h"}, false},
        {{"--help"}, false},
        {{"/V40X"}, false},
        // Nine words are read; the tenth never is.
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "/XYZ"},
         true,
         false,
         false,
         "Air_usa.INI",
         "9.RVX"},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const auto& w : c.words) name += w + " ";
        const kt::CommandLine cl = kt::parseCommandLine(c.words, paths, radio::models());
        EXPECT_EQ(cl.ok, c.ok) << name;
        // A refused line has no options worth comparing, and a wrong refusal has already been
        // reported above.
        if (!c.ok || !cl.ok) continue;
        // False says only that the model is not the V40, so a row with /v30 and a row with no
        // model switch look alike here.
        EXPECT_EQ(cl.model == radio::findModel("V40", radio::models()), c.vr40) << name;
        EXPECT_EQ(cl.expert, c.expert) << name;
        EXPECT_EQ(cl.defaultImageName, c.image) << name;
        EXPECT_EQ(cl.file, c.file) << name;
    }
}

// A bad line names the first word at fault and why, then what is allowed.
TEST(CommandLine, ABadLineNamesTheWordAtFault) {
    // With no known paths, a word with a slash in front can only pass as a switch.
    const auto paths = fakePaths({}, {});
    const struct {
        std::vector<std::string> words;
        const char* problem;
    } cases[] = {
        {{"/V50"}, "/V50: not a switch"},
        {{"-v"}, "-v: not a switch"},
        {{"/V40", "/V30"}, "/V30: a second model switch after /V40"},
        {{"-v40", "/v40"}, "/v40: a second model switch after -v40"},
        {{"/X", "/V40", "/V30"}, "/X: not a switch"},
        {{"/V40", "/EXPERT", "/V30", "/Y"}, "/V30: a second model switch after /V40"},
        {{"file", "/V40/EXPERT"}, "/V40/EXPERT: not a switch"},
    };
    for (const auto& c : cases) {
        const kt::CommandLine cl = kt::parseCommandLine(c.words, paths, radio::models());
        EXPECT_FALSE(cl.ok) << c.problem;
        // The word is quoted as typed, in its own case and with its own dash or slash.
        EXPECT_EQ(cl.problem, c.problem);
    }
    // Filled in by hand, so the wrapping is tested without the parser.
    kt::CommandLine bad;
    bad.problem = "/V50: not a switch";
    EXPECT_EQ(kt::badSwitchLine(bad, radio::models()),
              "/V50: not a switch (/V30 /V40 /EXPERT /USA /OTHER; kt4820 --help lists the modes)");
}

TEST(SplitPath, Cases) {
    // The directory keeps its last slash, an empty name becomes *.*, and blanks around the path
    // are dropped.
    const struct {
        const char* path;
        const char* dir;
        const char* name;
    } cases[] = {
        {"", "", "*.*"},        {"/", "/", "*.*"},       {"  /a/b/c.RVX ", "/a/b/", "c.RVX"},
        {"c.RVX", "", "c.RVX"}, {"sub/", "sub/", "*.*"}, {"my.dir/data", "my.dir/", "data"},
    };
    for (const auto& c : cases) {
        const auto p = kt::splitPath(c.path);
        EXPECT_EQ(p.drive, "") << c.path;
        EXPECT_EQ(p.directory, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
    }
}

}  // namespace
