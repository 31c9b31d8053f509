/*
 * Saves a memory image to a clone file and loads it back, and checks what becomes of the image,
 * the error number and the directory when the file is malformed or cannot be opened, written or
 * replaced. The fixture ties one image, a temporary directory and a file system that can be told
 * to fail into a single context, which both load and save work on. A test sets up the image or a
 * file's text, runs one of the two and then looks at what is left. Because a refused load keeps
 * the blocks it had stored, tests fill the image with a known byte first wherever that matters.
 * The cases about owners need the right to chown and are skipped without it.
 */
#include "clonefile/CloneFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "FaultyFiles.h"
#include "Model.h"
#include "TempDir.h"

namespace {

using test::readFile;

// Block 3 gives the head E03010 followed by its digits. With empty digits the result is the head
// alone, which the tests search for to find a block's line; it cannot turn up inside the data of
// cloneText, where one byte is repeated.
std::string dataLine(int block, const std::string& bytesHex) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X10", 0xE000 + 0x10 * block);
    return buf + bytesHex;
}

// A clone file whose block k (from 0) holds the byte k in every position.
std::string cloneText(int blocks = 55, const std::string& eol = "\r\n") {
    // The repeated byte tells which block landed where. The identity line takes 10 characters with
    // CR LF, which is why tests cut it off with substr(10). Fewer than 55 blocks give a file that
    // stops cleanly at the end of a line.
    std::string s = "15410001" + eol;
    for (int k = 0; k < blocks; ++k) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%02X", k);
        std::string data;
        for (int i = 0; i < 16; ++i) data += hex;
        s += dataLine(k, data) + eol;
    }
    return s;
}

class CloneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tables = radio::defaultModel().imageTables;
        // create() takes its address range from tables, so they have to be set first.
        image.create(tables.first, tables.last);
    }
    // The two parts together are the first line of the file, 15410001. Load and save have to use
    // the same pair, as a file with another identity is refused with 78.
    int load(const std::string& path) { return rvx::loadCloneFile(ctx, path, "1541", "0001"); }
    int save(const std::string& path) { return rvx::saveCloneFile(ctx, path, "1541", "0001"); }
    // Writes over the same f.RVX at each call, so the notices checked further down begin with that
    // name.
    int loadText(const std::string& text) { return load(dir.write("f.RVX", text)); }
    void fill(unsigned char v) {
        // E000H to E36FH is the whole image: 55 blocks of 16 bytes, 880 in all.
        for (rvx::Address a = 0xE000; a <= 0xE36F; ++a) image.setByte(a, v);
    }

    test::TempDir dir;
    test::FaultyFileSystem files;
    rvx::ImageTables tables;
    rvx::MemoryImage image;
    rvx::ErrorState errors;
    std::vector<std::string> statuses;
    // Declared after the members it is built from. The callback gathers the status texts of a
    // whole test, so their order over several calls can be checked.
    rvx::CloneFileContext ctx{files, image, tables, errors,
                              [this](std::string_view t) { statuses.emplace_back(t); }};
};

TEST_F(CloneFileTest, SaveThenLoadGivesTheSameImage) {
    for (rvx::Address a = 0xE000; a <= 0xE36F; ++a)
        image.setByte(a, static_cast<unsigned char>(a * 7));
    const auto before = image.bytes();
    const std::string path = dir.file("round.RVX");
    ASSERT_EQ(save(path), 0);
    // Wiped, so that the comparison can succeed only if the load brings the bytes back.
    fill(0);
    ASSERT_EQ(load(path), 0);
    EXPECT_EQ(image.bytes(), before);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Saving ...", "Loading ..."}));
}

TEST_F(CloneFileTest, SavedFileHas56LinesOf38UpperCaseCharacters) {
    // E005H is the sixth byte of the first block, so ten zeros stand before its AB in the line.
    // The value has letters in it to show that they are written in upper case.
    image.setByte(0xE005, 0xab);
    ASSERT_EQ(save(dir.file("x.RVX")), 0);
    const std::string text = readFile(dir.file("x.RVX"));
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < text.size()) {
        const auto e = text.find("\r\n", p);
        // Must stop the test here: npos + 2 wraps round to 1, and the loop would go on from there
        // without end.
        ASSERT_NE(e, std::string::npos) << "every line ends in CR LF";
        lines.push_back(text.substr(p, e - p));
        p = e + 2;
    }
    ASSERT_EQ(lines.size(), 56u);
    EXPECT_EQ(lines[0], "15410001");
    EXPECT_EQ(lines[1],
              "E00010"
              "0000000000AB00000000000000000000");
    EXPECT_EQ(lines[55].substr(0, 6), "E36010");
    // Starts after the identity line, which has 8 characters; a data line has 6 for its head and
    // 32 for its bytes.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 38u);
        EXPECT_EQ(lines[i].find_first_not_of("0123456789ABCDEF"), std::string::npos);
    }
}

TEST_F(CloneFileTest, LoadOutcomes) {
    const std::string full = cloneText();
    std::string missing30 = cloneText();
    {
        const auto at = missing30.find(dataLine(29, ""));
        // Takes out the line with its CR LF. Block 31 then stands where block 30 is due, so the
        // load is refused with 29 blocks stored.
        missing30.erase(at, missing30.find("\r\n", at) + 2 - at);
    }
    std::string digits31 = cloneText(), digits33 = cloneText();
    digits31.replace(digits31.find(dataLine(3, "")) + 6, 2, "0");
    digits33.replace(digits33.find(dataLine(3, "")) + 6, 2, "030");
    std::string emptyLine = cloneText();
    emptyLine.insert(emptyLine.find(dataLine(5, "")), "\r\n");
    std::string lower = cloneText();
    lower.replace(lower.find("E0A010"), 6, "e0a010");
    lower.replace(lower.find(dataLine(11, "")) + 6, 32, "abababababababababababababababab");

    // A file that ends after a whole line loads with 0, however few blocks it has, even none. A
    // line that is out of order, of the wrong length or past the last block gives 78, and the
    // blocks before it stay in the image: the extra line is refused after all 55 are stored.
    const struct {
        const char* name;
        std::string text;
        int result;
        int blocksStored;  // blocks 1..n hold the file's bytes, the rest keep 0xEE
    } cases[] = {
        {"complete", full, 0, 55},
        {"bare LF line ends", cloneText(55, "\n"), 0, 55},
        {"block 30 missing", missing30, 78, 29},
        {"31 data digits", digits31, 78, 3},
        {"33 data digits", digits33, 78, 3},
        {"an empty line", emptyLine, 78, 5},
        {"an extra line", full + "E37010" + std::string(32, '0') + "\r\n", 78, 55},
        {"an empty file", "", 0, 0},
        {"identity line only", "15410001\r\n", 0, 0},
        {"identity with blanks", "  15410001  \r\n", 0, 0},
        {"identity of another radio", "15420001\r\n" + full.substr(10), 78, 0},
        {"blank inside the identity", "1541 0001\r\n" + full.substr(10), 78, 0},
        {"ends early", cloneText(12), 0, 12},
        {"stops at 1Ah", cloneText(7) + "\x1A" + "garbage", 0, 7},
        {"binary garbage", std::string("\x00\xff\x13\x80\n\x01\x02", 7), 78, 0},
        // Ten million on purpose: reading must stop long before the end.
        // NOLINTNEXTLINE(bugprone-string-constructor)
        {"a line longer than the format", "15410001\r\n" + std::string(10'000'000, '0'), 78, 0},
    };
    for (const auto& c : cases) {
        // EEH is no block's number, as these run from 00H to 36H, so a block that was not stored
        // can be told from one that was.
        fill(0xEE);
        EXPECT_EQ(loadText(c.text), c.result) << c.name;
        // The number kept in errors has to follow the result, also back to 0 when a good file
        // comes after a refused one.
        EXPECT_EQ(errors.number(), c.result) << c.name;
        for (int k = 0; k < 55; ++k) {
            const unsigned char expect = k < c.blocksStored ? static_cast<unsigned char>(k) : 0xEE;
            // Looks at the last byte of the block: a line with 31 digits must not leave its block
            // partly stored up to there.
            ASSERT_EQ(image.byte(static_cast<rvx::Address>(0xE000 + 16 * k + 15)), expect)
                << c.name << ", block " << k + 1;
        }
    }
}

TEST_F(CloneFileTest, LowerCaseDigitsAndBlanksAroundLinesLoad) {
    std::string text = cloneText();
    const auto at = text.find(dataLine(10, ""));
    // The whole 38-character line gives way to one of 43, with two blanks before it and three
    // after.
    text.replace(at, 38, "  e0a010" + std::string(32, 'c') + "   ");
    ASSERT_EQ(loadText(text), 0);
    EXPECT_EQ(image.byte(0xE0A0), 0xCC);
    EXPECT_EQ(image.byte(0xE0AF), 0xCC);
    // The block after it is still in its place.
    EXPECT_EQ(image.byte(0xE0B0), 11);
}

TEST_F(CloneFileTest, OpenFailuresLeaveTheImage) {
    fill(0x55);
    // A missing file in a directory that exists gives 53; a missing directory on the way gives 76.
    EXPECT_EQ(load(dir.file("none.RVX")), 53);
    EXPECT_EQ(load(dir.file("nodir/none.RVX")), 76);
    EXPECT_EQ(load(dir.path()), 75);  // a directory
    EXPECT_TRUE(statuses.empty()) << "nothing is shown when the open fails";
    for (auto v : image.bytes()) ASSERT_EQ(v, 0x55);
}

TEST_F(CloneFileTest, FailedSaveLeavesTheOldFileByteForByte) {
    const std::string path = dir.write("old.RVX", cloneText());
    const std::string before = readFile(path);
    // Makes the image differ from the old file, so that a save that got through would change the
    // text.
    fill(0x42);
    files.failWrite = 61;  // the disk fills after 500 bytes
    // The whole file is 10 + 55 x 40 = 2210 bytes, so the write fails part of the way through.
    files.failWriteAfter = 500;
    EXPECT_EQ(save(path), 61);
    EXPECT_EQ(readFile(path), before);
    // Cleared so that the writing succeeds and the save gets as far as the commit, the step that
    // fails next.
    files.failWrite = 0;
    files.failCommit = 57;
    EXPECT_EQ(save(path), 57);
    EXPECT_EQ(readFile(path), before);
    // No temporary file is left behind.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    // The one entry is old.RVX.
    EXPECT_EQ(entries, 1);
}

TEST_F(CloneFileTest, SaveOverAReadOnlyFileGives75) {
    const std::string path = dir.write("ro.RVX", "keep");
    // The refusal is simulated because file permissions would not stop a run as root.
    files.failOpenWrite = rvx::errnoToError(EACCES);
    EXPECT_EQ(save(path), 75);
    EXPECT_EQ(readFile(path), "keep");
}

TEST_F(CloneFileTest, SaveKeepsPermissionsAndFollowsSymbolicLinks) {
    const std::string target = dir.write("target.RVX", "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = dir.file("link.RVX");
    ASSERT_EQ(::symlink("target.RVX", link.c_str()), 0);
    // A save that put a new file in place of the link would leave the target at "old", and link
    // would no longer be a link.
    ASSERT_EQ(save(link), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(target).substr(0, 10), "15410001\r\n");
    struct stat st {};
    ::stat(target.c_str(), &st);
    // The mask drops the file type, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// These files load with 0 although the image does not end up as the file says. The report is what
// tells the caller, and loadNotice puts it into words.
TEST_F(CloneFileTest, LoadsThatLeaveTheImageOtherThanTheFileAreReported) {
    const auto withData = [](int block, const std::string& digits) {
        std::string t = cloneText();
        // Overwrites the first digits of the block and keeps the line's length, so the load is not
        // refused for that.
        t.replace(t.find(dataLine(block, "")) + 6, digits.size(), digits);
        return t;
    };
    const struct {
        const char* name;
        std::string text;
        int blocksRead;
        int badDigitsLine;
        std::string notice;
    } cases[] = {
        {"complete", cloneText(), 55, 0, ""},
        {"blocks 1 to 10 only", cloneText(10), 10, 0,
         "f.RVX: 10 of 55 blocks; the rest kept from before"},
        {"G in block 6", withData(5, "0G"), 55, 7,
         "f.RVX: line 7 holds characters that are not hexadecimal digits"},
        {"NUL", withData(5, std::string("0\0", 2)), 55, 7,
         "f.RVX: line 7 holds characters that are not hexadecimal digits"},
        {"tab", withData(20, "\t5"), 55, 22,
         "f.RVX: line 22 holds characters that are not hexadecimal digits"},
        {"FFh", withData(54, "\xff\xff"), 55, 56,
         "f.RVX: line 56 holds characters that are not hexadecimal digits"},
    };
    for (const auto& c : cases) {
        rvx::CloneFileReport report;
        // A value the load has to replace: a good file must set it to 0 and not merely leave it
        // alone.
        report.badDigitsLine = -1;
        // Points to a local of this pass, so it has to be set again for each case before the load.
        ctx.report = &report;
        ASSERT_EQ(loadText(c.text), 0) << c.name;
        EXPECT_EQ(report.blocksRead, c.blocksRead) << c.name;
        EXPECT_EQ(report.blocksTotal, 55) << c.name;
        EXPECT_EQ(report.badDigitsLine, c.badDigitsLine) << c.name;
        EXPECT_EQ(report.imageDiffersFromFile(), !c.notice.empty()) << c.name;
        EXPECT_EQ(rvx::loadNotice(dir.file("f.RVX"), report), c.notice) << c.name;
    }
}

TEST_F(CloneFileTest, OneLineLimitForLfAndCrLf) {
    // A data line padded with blanks to the limit, and one past it.
    for (const std::string eol : {"\n", "\r\n"}) {
        // The length is that of the line without its end, so the CR of a CR LF must not count
        // towards the limit.
        for (const std::size_t length : {rvx::kMaxCloneLine, rvx::kMaxCloneLine + 1}) {
            std::string text = cloneText(1, eol);
            const std::string line = dataLine(1, std::string(32, '1'));
            // The line has 38 characters and blanks fill the rest. As blanks around a line are
            // allowed, the length alone decides between 0 and 78.
            text += line + std::string(length - line.size(), ' ') + eol;
            const int expected = length <= rvx::kMaxCloneLine ? 0 : 78;
            EXPECT_EQ(loadText(text), expected) << length << (eol == "\n" ? " LF" : " CR LF");
        }
    }
}

TEST_F(CloneFileTest, SaveUnderTheLongestNameTheSystemAllows) {
    const std::string name = std::string(251, 'n') + ".RVX";
    // 255 characters is the longest file name Linux allows, so a temporary file named by adding to
    // this name could not be made.
    ASSERT_EQ(name.size(), 255u);
    ASSERT_EQ(save(dir.file(name)), 0);
    EXPECT_EQ(readFile(dir.file(name)).substr(0, 10), "15410001\r\n");
    // Nothing else is left in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(CloneFileTest, SaveToASymbolicLinkLoopChangesNothing) {
    const std::string a = dir.file("a.RVX"), b = dir.file("b.RVX");
    ASSERT_EQ(::symlink("b.RVX", a.c_str()), 0);
    ASSERT_EQ(::symlink("a.RVX", b.c_str()), 0);
    // Each link leads to the other, so there is no file to write; the system's ELOOP comes back as
    // 75.
    EXPECT_EQ(save(a), 75);
    EXPECT_TRUE(std::filesystem::is_symlink(a));
    EXPECT_TRUE(std::filesystem::is_symlink(b));
    // The distance between the first and the end iterator is the number of entries, here the two
    // links.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(CloneFileTest, SaveKeepsTheReplacedFilesOwnerAndGroup) {
    const std::string target = dir.write("theirs.RVX", "old");
    // Giving a file away normally takes root, so an ordinary user's run skips this test.
    if (::chown(target.c_str(), 4321, 4321) != 0) GTEST_SKIP() << "needs the right to chown";
    rvx::CloneFileReport report;
    ctx.report = &report;
    ASSERT_EQ(save(target), 0);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
    // The save fills in the same report that a load does, and says there whether the owner could
    // be kept.
    EXPECT_TRUE(report.ownerKept);
    EXPECT_EQ(readFile(target).substr(0, 10), "15410001\r\n");
}

// A save follows a link as the kernel's protected_symlinks rule would: in a
// world-writable sticky directory only a link of this user's or of the
// directory's owner. Links of another user need the right to chown them.
TEST_F(CloneFileTest, SaveFollowsALinkInASharedDirectoryOnlyAsTheKernelWould) {
    const uid_t me = ::geteuid(), other = 4321;
    const struct {
        const char* name;
        mode_t dirMode;
        uid_t dirOwner, linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a shared directory", 01777, me, other, false},
        {"the directory owner's link", 01777, other, other, true},
        {"this user's own link", 01777, other, me, true},
        {"a directory without the sticky bit", 0777, me, other, true},
        {"a sticky directory only its owner writes", 01755, me, other, true},
    };
    for (const auto& c : cases) {
        test::TempDir place;
        // The target lies outside the shared directory, so the directory's mode and owner bear on
        // the link and not on the file written.
        const std::string shared = place.file("shared"), target = place.write("target.RVX", "old");
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        const std::string link = shared + "/card.RVX";
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        // lchown changes the link itself, where chown would follow it and change the target.
        if (::lchown(link.c_str(), c.linkOwner, c.linkOwner) != 0 ||
            ::chown(shared.c_str(), c.dirOwner, c.dirOwner) != 0)
            GTEST_SKIP() << "giving a link another owner needs the right to chown";
        // Set by chmod because the umask can take bits away from the mode given to mkdir.
        ASSERT_EQ(::chmod(shared.c_str(), c.dirMode), 0);
        EXPECT_EQ(save(link), c.followed ? 0 : 75) << c.name;
        EXPECT_EQ(readFile(target) == "old", !c.followed) << c.name;
        EXPECT_EQ(files.refusal(link),
                  c.followed ? ""
                             : link +
                                   " is a link owned by another user in a shared directory: "
                                   "not followed")
            << c.name;
        // The two entries are the shared directory and target.RVX, beside which a temporary file
        // would show.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(place.path()),
                                std::filesystem::directory_iterator()),
                  2)
            << c.name << ": no temporary file left";
    }
}

// The rule holds for every link of a chain, and for one that leads nowhere:
// nothing is made where it points.
TEST_F(CloneFileTest, ALinkNotFollowedAnywhereInTheChainChangesNothing) {
    const std::string shared = dir.file("shared"), mine = dir.file("mine.RVX");
    ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string planted = shared + "/radio.RVX", nowhere = dir.file("new.RVX");
    ASSERT_EQ(::symlink(nowhere.c_str(), planted.c_str()), 0);
    if (::lchown(planted.c_str(), 4321, 4321) != 0)
        GTEST_SKIP() << "giving a link another owner needs the right to chown";
    // The chain runs from mine.RVX, this user's own link, over the planted one to new.RVX, which
    // does not exist.
    ASSERT_EQ(::symlink(planted.c_str(), mine.c_str()), 0);
    EXPECT_TRUE(files.exists(planted)) << "a link that leads nowhere exists";
    for (const std::string& path : {planted, mine}) {
        // In both passes the refusal names the planted link, the one that was not followed, even
        // when the save was asked for mine.RVX.
        EXPECT_EQ(save(path), 75) << path;
        EXPECT_EQ(files.refusal(path), planted +
                                           " is a link owned by another user in a shared "
                                           "directory: not followed")
            << path;
        // Opening a dangling link for writing can create the file it points to, so new.RVX must
        // still be missing.
        EXPECT_FALSE(std::filesystem::exists(nowhere)) << path;
    }
}

TEST_F(CloneFileTest, SaveIntoAMissingDirectoryGives76) {
    // 76 and not 53, as it is the directory that is missing and not just the file.
    EXPECT_EQ(save(dir.file("no/such/dir/x.RVX")), 76);
}

TEST(ErrnoMap, Table) {
    const struct {
        int e;
        int n;
    } cases[] = {{ENOENT, 53}, {ENOTDIR, 76},      {EACCES, 75}, {EPERM, 75},  {EISDIR, 75},
                 {EROFS, 70},  {ENAMETOOLONG, 64}, {EMFILE, 67}, {ENFILE, 67}, {ENOSPC, 61},
                 {EDQUOT, 61}, {EIO, 57},          {ENXIO, 68},  {ENODEV, 68}, {EBUSY, 75},
                 {EINVAL, 57}, {ELOOP, 75},        {EFBIG, 61}};
    for (const auto& c : cases) EXPECT_EQ(rvx::errnoToError(c.e), c.n) << c.e;
    // With the second argument set, ENOENT becomes 76 in place of 53, the number that a missing
    // directory gives in the tests above.
    EXPECT_EQ(rvx::errnoToError(ENOENT, true), 76);
}

}  // namespace
