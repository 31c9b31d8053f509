// Paths, the current directory, directory entries, the drive table and the
// rows of the file dialog's list.
#include "os/Directories.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>

#include "FakeDirectories.h"
#include "TempDir.h"
#include "TestData.h"
#include "filedialog/DirectoryList.h"
#include "os/Paths.h"
#include "os/ProgramPath.h"

namespace {

// A slash is added only when the directory is not empty and does not already end in one. An empty
// directory must give "a.rvx", since "/a.rvx" would name a file in the root.
TEST(Paths, MakePathJoinsWithOneSlash) {
    const struct {
        const char* dir;
        const char* name;
        const char* path;
    } cases[] = {
        {"/", "X.RVX", "/X.RVX"},
        {"/data", "X.RVX", "/data/X.RVX"},
        {"/data/sub", "*.RVX", "/data/sub/*.RVX"},
        {"sub/", "a.rvx", "sub/a.rvx"},
        {"", "a.rvx", "a.rvx"},
    };
    for (const auto& c : cases) EXPECT_EQ(rvx::makePath(c.dir, c.name), c.path) << c.dir;
}

// Where the default image is looked for, and the path named when it is
// missing: beside the program, else PREFIX/share/kt4820 for PREFIX/bin.
TEST(Paths, DataFileBesideTheProgramElseInShare) {
    // Static, so that the lambda below can read it without a capture; each case replaces its
    // contents.
    static std::vector<std::string> present;
    auto exists = [](const std::string& p) {
        return std::find(present.begin(), present.end(), p) != present.end();
    };
    struct Case {
        const char* programDir;
        std::vector<std::string> files;
        const char* expected;
    };
    const Case cases[] = {
        {"/w/build/", {"/w/build/A.INI"}, "/w/build/A.INI"},
        {"/usr/local/bin/", {"/usr/local/share/kt4820/A.INI"}, "/usr/local/share/kt4820/A.INI"},
        {"/usr/local/bin/",
         {"/usr/local/bin/A.INI", "/usr/local/share/kt4820/A.INI"},
         "/usr/local/bin/A.INI"},
        // Missing: an installed program names its share directory.
        {"/usr/local/bin/", {}, "/usr/local/share/kt4820/A.INI"},
        {"/w/build/", {}, "/w/build/A.INI"},
        {"/w/build/", {"/w/build/../share/kt4820/A.INI"}, "/w/build/../share/kt4820/A.INI"},
    };
    // The last case finds a file through "..", although the program's directory is not called bin,
    // and the path comes back unshortened. When nothing is found the answer depends on the
    // directory: /usr/local/bin/ names the share path, /w/build/ names the path beside the
    // program.
    for (const Case& c : cases) {
        present = c.files;
        EXPECT_EQ(rvx::dataFilePath(c.programDir, "A.INI", exists), c.expected) << c.programDir;
    }
}

// The name is shown relative to the directory the program started in, climbing with ".." where
// needed: from /w/err to /w/other gives "../other/t.RVX". An absolute name is left alone, and an
// unknown current directory adds nothing.
TEST(Paths, TheStatusLineNameCarriesItsDirectoryFromTheStart) {
    struct Case {
        const char *current, *start, *name;
        // The most characters that may be shown. A longer text loses its beginning, so the file
        // name's end survives: for 20, "..." and the last 17 characters.
        std::size_t width;
        const char* shown;
    } cases[] = {
        {"/w/err", "/w/err", "tower3.RVX", 60, "tower3.RVX"},
        {"/w/err/sub", "/w/err", "tower3.RVX", 60, "sub/tower3.RVX"},
        {"/w/err/sub/deeper", "/w/err", "t.RVX", 60, "sub/deeper/t.RVX"},
        {"/w", "/w/err", "t.RVX", 60, "../t.RVX"},
        {"/w/other", "/w/err", "t.RVX", 60, "../other/t.RVX"},
        {"/w/err/sub", "/w/err", "/abs/t.RVX", 60, "/abs/t.RVX"},
        {"", "/w/err", "t.RVX", 60, "t.RVX"},  // the directory is unknown
        {"/w/err/a-long-directory-name", "/w/err", "tower3.RVX", 20, "...y-name/tower3.RVX"},
        {"/w/err", "/w/err", "a-very-long-file-name.RVX", 10, "...ame.RVX"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rvx::nameFromStart(c.current, c.start, c.name, c.width), c.shown) << c.current;
}

// The directory keeps its closing slash, so directory and name joined give the path again. An
// empty or blank name becomes "*.*", and a dot in a directory's name, as in /tmp/my.dir/data, does
// not matter.
TEST(Paths, SplitPathTakesTheNameAfterTheLastSlash) {
    const struct {
        const char* path;
        const char* dir;
        const char* name;
    } cases[] = {
        {"*.RVX", "", "*.RVX"},
        {"/*.RVX", "/", "*.RVX"},
        {"/tmp/my.dir/data", "/tmp/my.dir/", "data"},
        {"/tmp/sub/", "/tmp/sub/", "*.*"},
        {"  ", "", "*.*"},
        {"../x.rvx", "../", "x.rvx"},
    };
    for (const auto& c : cases) {
        const rvx::PathParts p = rvx::splitPath(c.path);
        EXPECT_EQ(p.drive, "");
        EXPECT_EQ(p.directory, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
    }
}

// Each test goes back to the directory it started in.
class DirectoryTest : public ::testing::Test {
  protected:
    // The current directory belongs to the whole process, so it is noted before a test changes it.
    void SetUp() override { ASSERT_EQ(dirs.currentDirectory(start), 0); }
    // Runs even after a failed assertion in the test, and before tmp is destroyed, so the process
    // has left the temporary directory by then.
    void TearDown() override { ASSERT_EQ(::chdir(start.c_str()), 0); }
    // The current directory is reported with symbolic links resolved, while the temporary path may
    // lead through one; both sides must have the same form to compare. Throws if the path does not
    // exist.
    std::string real(const std::string& p) { return std::filesystem::canonical(p).string(); }

    rvx::PosixDirectories dirs;
    test::TempDir tmp;
    std::string start;
};

// changeDirectory takes its argument by reference and rewrites it, so each step checks both the
// string and where the process now is.
TEST_F(DirectoryTest, ChangeDirectoryDropsATrailingSlash) {
    std::filesystem::create_directories(tmp.file("DATA/SUB"));
    std::string d = tmp.file("DATA/");
    ASSERT_EQ(dirs.changeDirectory(d), 0);
    EXPECT_EQ(d, tmp.file("DATA"));
    std::string cwd;
    ASSERT_EQ(dirs.currentDirectory(cwd), 0);
    EXPECT_EQ(cwd, real(tmp.file("DATA")));

    // A relative path, which works only because the step before moved into DATA.
    std::string sub = "SUB/";
    ASSERT_EQ(dirs.changeDirectory(sub), 0);
    EXPECT_EQ(sub, "SUB");
    ASSERT_EQ(dirs.currentDirectory(cwd), 0);
    EXPECT_EQ(cwd, real(tmp.file("DATA/SUB")));

    // The root is the one path whose closing slash has to stay: without it the string would be
    // empty.
    std::string root = "/";
    ASSERT_EQ(dirs.changeDirectory(root), 0);
    EXPECT_EQ(root, "/");
    ASSERT_EQ(dirs.currentDirectory(cwd), 0);
    EXPECT_EQ(cwd, "/");
}

TEST_F(DirectoryTest, ChangeDirectoryFailuresAreErrorNumbers) {
    tmp.write("plain.txt", "x");
    std::string missing = tmp.file("nothere");
    // A missing directory and a plain file in place of one both give 76. For an empty path only
    // failure is required, not a certain number.
    EXPECT_EQ(dirs.changeDirectory(missing), 76);
    std::string notDir = tmp.file("plain.txt");
    EXPECT_EQ(dirs.changeDirectory(notDir), 76);
    std::string empty;
    EXPECT_NE(dirs.changeDirectory(empty), 0);
    std::string cwd;
    ASSERT_EQ(dirs.currentDirectory(cwd), 0);
    // None of the three failures may move the process.
    EXPECT_EQ(cwd, start);
}

TEST_F(DirectoryTest, EntriesCarryKindAndLocalModificationTime) {
    const std::string file = tmp.write("A.RVX", "15410001\r\n");
    std::filesystem::create_directory(tmp.file("SUB"));
    // A link to a directory counts as a directory. The next link leads nowhere, yet it must still
    // be listed, as something that is not a directory.
    std::filesystem::create_directory_symlink(tmp.file("SUB"), tmp.file("LINK"));
    std::filesystem::create_symlink(tmp.file("gone"), tmp.file("BROKEN.RVX"));
    // Set after the file is written, because writing would replace the time.
    ASSERT_EQ(test::setFileTime(file, 2024, 3, 9, 7, 5, 3), 0);

    std::vector<rvx::DirectoryEntry> entries;
    ASSERT_EQ(dirs.readEntries(tmp.path(), entries), 0);
    // Four entries are the two links, the file and SUB; "." and ".." are not reported.
    ASSERT_EQ(entries.size(), 4u);
    std::map<std::string, rvx::DirectoryEntry> byName;
    // Looked up by name, since the order in which a directory gives its entries is not fixed.
    for (const auto& e : entries) byName[e.name] = e;
    EXPECT_FALSE(byName["A.RVX"].isDirectory);
    EXPECT_TRUE(byName["SUB"].isDirectory);
    EXPECT_TRUE(byName["LINK"].isDirectory);
    EXPECT_FALSE(byName["BROKEN.RVX"].isDirectory);
    const auto& a = byName["A.RVX"];
    // Comparing the six parts as one list shows the whole time when a single part differs.
    EXPECT_EQ(std::vector<int>({a.year, a.month, a.day, a.hour, a.minute, a.second}),
              std::vector<int>({2024, 3, 9, 7, 5, 3}));

    std::vector<rvx::DirectoryEntry> none;
    // Reading a missing directory gives 53, where changing to one gives 76.
    EXPECT_EQ(dirs.readEntries(tmp.file("nothere"), none), 53);
}

TEST(DriveTable, RootAndHomeAndSelecting) {
    test::FakeDirectories dirs;
    // The closing slash is there to be removed: the table holds /home/pilot.
    dirs.home = "/home/pilot/";
    rvx::DriveTable table = rvx::buildDriveTable(dirs);
    ASSERT_EQ(table.drives.size(), 2u);
    EXPECT_EQ(table.drives[0].mark, '/');
    EXPECT_EQ(table.drives[1].mark, '~');
    EXPECT_EQ(table.drives[1].path, "/home/pilot");

    // A place that is neither root nor home, so that each selection below makes a visible change.
    dirs.cwd = "/tmp";
    EXPECT_EQ(rvx::selectDrive(dirs, table, '~'), 0);
    EXPECT_EQ(dirs.cwd, "/home/pilot");
    EXPECT_EQ(rvx::selectDrive(dirs, table, '/'), 0);
    EXPECT_EQ(dirs.cwd, "/");
    // A mark that is not in the table fails with 76 and leaves the current directory as it was.
    EXPECT_EQ(rvx::selectDrive(dirs, table, 'A'), 76);
    EXPECT_EQ(dirs.cwd, "/");

    // No home, or a home that is the root: the root alone.
    for (const char* home : {"", "/"}) {
        dirs.home = home;
        EXPECT_EQ(rvx::buildDriveTable(dirs).drives.size(), 1u) << home;
    }
}

TEST(DirectoryList, PatternsMatchWithoutRegardToCase) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.RVX", "radio.rvx", true},      {"*.RVX", "RADIO.RVX", true},
        {"*.RVX", "radio.rvx.bak", false}, {"*.RVX", "RVX", false},
        {"*.*", "README", true},           {"*.*", ".hidden", true},
        {"A?.RVX", "ab.rvx", true},        {"A?.RVX", "a.rvx", false},
        {"*a*b", "xaYaab", true},          {"X.*", "x", true},
        {"*", "anything.at.all", true},    {"data", "DATA", true},
    };
    // A question mark needs exactly one character, so "A?.RVX" does not fit "a.rvx". A closing
    // ".*" also fits a name with no dot, as "X.*" does "x", but "*.RVX" needs its dot and does not
    // fit "RVX".
    for (const auto& c : cases)
        EXPECT_EQ(rvx::matchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// A name of one to eight characters with a single dot has its stem padded to eight, which lines up
// the extensions. Other names stay as they are, and those longer than the 13 columns of the
// default width end in "~" in the last one.
TEST(DirectoryList, NameColumnLayout) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"AB.RVX", "AB      .RVX"},
        {"radio.rvx", "radio   .rvx"},
        {"ABCDEFGH.RVX", "ABCDEFGH.RVX"},
        {"SUB", "SUB"},
        {"..", ".."},
        {".profile", ".profile"},
        {"a.b.c", "a.b.c"},
        {"ABCDEFGHI.RVX", "ABCDEFGHI.RVX"},
        {"a-very-long-name.rvx", "a-very-long-~"},
        // UTF-8 as the status line shows it (code page 437), "?" where it has
        // no character, and for a byte that is no UTF-8.
        {"caf\xc3\xa9.rvx", "caf\x82    .rvx"},
        {"Z\xc3\xbcrich.RVX", "Z\x81rich  .RVX"},
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba.RVX",
         "?\xa2"
         "d?    .RVX"},
        {"Z\xfcrich.RVX", "Z?rich  .RVX"},
    };
    // Padding counts characters as shown, not the bytes of the UTF-8 name: "caf\xc3\xa9" fills
    // four places and gets four blanks.
    for (const auto& c : cases) EXPECT_EQ(rvx::nameColumn(c.name), c.shown) << c.name;
    // A wider column (a wider terminal) shows more of a long name.
    EXPECT_EQ(rvx::nameColumn("airport-frequencies.csv", 20), "airport-frequencies~");
    // The name has 23 characters, so it fits in 33 whole; the result is not filled up to the
    // width.
    EXPECT_EQ(rvx::nameColumn("airport-frequencies.csv", 33), "airport-frequencies.csv");
    // Takes out the padding again, which turns a shown name back into the file's own.
    EXPECT_EQ(rvx::removeBlanks("AB      .RVX "), "AB.RVX");
}

// A directory in memory for readDirectory.
class ListedDirectories : public test::FakeDirectories {
  public:
    std::vector<rvx::DirectoryEntry> listed;
    int readError = 0;
    // Gives the same list for every path. The list is filled even when readError is set, so a
    // caller has to look at the returned number.
    int readEntries(const std::string&, std::vector<rvx::DirectoryEntry>& e) override {
        e = listed;
        return readError;
    }
};

// Every entry gets the same time, so the expected rows can be written out in full and the order
// depends on names and kinds alone.
rvx::DirectoryEntry file(const std::string& name, bool dir = false) {
    return {name, dir, 2023, 12, 31, 23, 59, 58};
}

TEST(DirectoryList, GroupsSortedFilesParentDirectoriesDrives) {
    ListedDirectories dirs;
    dirs.listed = {file("zulu.RVX"),  file("Sub", true), file("alpha.rvx"),
                   file("notes.txt"), file("Bravo.RVX"), file("apps", true)};
    const rvx::DriveTable drives = rvx::buildDriveTable(dirs);
    // The pattern filters files only: notes.txt goes, while Sub and apps stay. Files and
    // directories are each sorted without regard to case, so alpha comes before Bravo, which byte
    // order would reverse.
    const rvx::DirectoryListing l = rvx::readDirectory(dirs, drives, "*.RVX", "/data");
    std::vector<std::string> rows;
    for (const auto& e : l.entries) rows.push_back(e.item);
    const std::vector<std::string> expected = {
        "alpha   .rvx 23-12-31 23:59:58", "Bravo   .RVX 23-12-31 23:59:58",
        "zulu    .RVX 23-12-31 23:59:58", "..             <DIR>          ",
        "apps           <DIR>  23:59:58", "Sub            <DIR>  23:59:58",
        "[-/-]                         ", "[-~-]                         ",
    };
    EXPECT_EQ(rows, expected);
    // The entry keeps the real name beside the padded row text, so the file can be opened without
    // undoing the layout.
    EXPECT_EQ(l.entries[0].name, "alpha.rvx");
    EXPECT_EQ(l.entries[3].kind, rvx::ListEntry::Kind::Parent);
    EXPECT_EQ(l.entries[6].name, "/");
    // Three files, the parent, two directories and two drives.
    EXPECT_EQ(l.total, 8u);

    // The root has no "..".
    const rvx::DirectoryListing root = rvx::readDirectory(dirs, drives, "*.RVX", "/");
    for (const auto& e : root.entries) EXPECT_NE(e.kind, rvx::ListEntry::Kind::Parent);
}

TEST(DirectoryList, AtMostOneHundredRowsDrivesLeftOutFirst) {
    ListedDirectories dirs;
    // Starting at 1000 gives all the numbers four digits, so the names sort in the order they were
    // made.
    for (int i = 0; i < 98; ++i)
        dirs.listed.push_back(file("F" + std::to_string(1000 + i) + ".RVX"));
    dirs.listed.push_back(file("D1", true));
    const rvx::DriveTable drives = rvx::buildDriveTable(dirs);
    const rvx::DirectoryListing l = rvx::readDirectory(dirs, drives, "*.RVX", "/data");
    ASSERT_EQ(l.entries.size(), 100u);
    // 98 files, the parent, one directory and two drives make 102. The total counts the rows left
    // out, so a caller can tell that the list was cut at 100.
    EXPECT_EQ(l.total, 102u);
    EXPECT_EQ(l.entries[98].name, "..");
    // The last row kept is the directory; both drives, which come after it, are the ones dropped.
    EXPECT_EQ(l.entries[99].name, "D1");

    // A failed read is handed on in the listing under the number the directory gave.
    dirs.readError = 75;
    EXPECT_EQ(rvx::readDirectory(dirs, drives, "*.RVX", "/data").readError, 75);
}

}  // namespace
