// The edit history over real edits (cell stores and channel operations): undo
// gives the image byte for byte as before each step, redo as after it; and
// the backups: where they go, their names, modes and contents, that several
// processes making backups of one name at once lose none, and which old ones
// go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CellStore.h"
#include "Channel.h"
#include "ChannelOps.h"
#include "Model.h"
#include "Models.h"
#include "TempDir.h"
#include "backup/Backups.h"
#include "clonefile/CloneFile.h"
#include "history/EditHistory.h"
#include "image/MemoryImage.h"

namespace {

using Snapshot = std::vector<std::uint8_t>;

// One random change: a cell text or a channel operation, on a random row.
bool randomChange(radio::RadioState& radio, std::mt19937& random, rvx::Bytes& copied) {
    // Cells are addressed by row from 0, channel operations by number from 1, so row 0 goes with
    // channel 1.
    const int row = static_cast<int>(random() % 50), n = row + 1;
    static const char* const kTexts[] = {"118.5", "121.9", "WX 3", "INHIBIT", "RX_FRQ.", "124.025"};
    static const char* const kComments[] = {"TWR-ONE", "GND    ", "[BLANK]"};
    switch (random() % 9) {
        case 0:
            return radio::storeCellText(radio, 61, 90, row, kTexts[random() % 6]).stored;
        case 1:
            return radio::storeCellText(radio, 61, 92, row, kComments[random() % 3]).stored;
        case 2:
            // This table is given rows 0 to 9 only, so the row drawn above is not used.
            return radio::storeCellText(radio, 62, 140, static_cast<int>(random() % 10), " L")
                .stored;
        case 3:
            return radio::insertChannel(radio, n).done;
        case 4:
            return radio::deleteChannel(radio, n).done;
        case 5:
            return radio::moveChannel(radio, n, random() % 2 ? 1 : -1).done;
        case 6:
            // Copying leaves the image alone, so it returns false and no step is recorded. The
            // bytes stay with the caller for a later paste, and are empty until the first copy.
            copied = radio::channelBytes(*radio.model, radio.image, n);
            return false;
        case 7:
            return radio::pasteChannel(radio, n, copied).done;
        default:
            return radio::sortChannels(radio, n).done;
    }
}

TEST(EditHistory, UndoAndRedoRetraceARandomRunOf5000Changes) {
    rvx::MemoryImage image;
    const auto tables = radio::defaultModel().imageTables;
    // The image must span the model's tables before the clone file is loaded into it.
    image.create(tables.first, tables.last);
    rvx::PosixFileSystem files;
    rvx::ErrorState errors;
    rvx::CloneFileContext load{files, image, tables, errors, {}};
    ASSERT_EQ(rvx::loadCloneFile(load, SOURCE_DATA_DIR "/Air_usa.INI", "1541", "0001"), 0);
    // The radio works on this same image, so assigning a snapshot to image further down also sets
    // the radio back.
    radio::RadioState radio(test::model("V40"), image);
    ASSERT_EQ(radio::validateImage(radio), 0);
    rvx::EditHistory history;
    history.begin(image);
    // The seed is fixed, so every run makes the same changes and a failure can be repeated.
    std::mt19937 random(15);
    rvx::Bytes copied;

    // The timeline the history should walk: states[i] is the image after i
    // of the steps that are done.
    std::vector<Snapshot> states = {image.bytes()};
    std::size_t at = 0;
    int steps = 0;
    // Only attempted changes count towards the 5000. i also counts the undos and redos, and serves
    // to name the turn in a failure message.
    for (int i = 0, tried = 0; tried < 5000; ++i) {
        if (random() % 4 == 0) {  // a few undos or redos between the changes
            const bool back = random() % 2;
            const rvx::EditStep* step = back ? history.undo() : history.redo();
            // An undo must exist when a state lies before at, a redo when one lies after it. After
            // three steps and one undo there are four states and at is 2, so both are possible.
            ASSERT_EQ(step != nullptr, back ? at > 0 : at + 1 < states.size()) << i;
            if (!step) continue;
            // undo() and redo() only hand out the step. The caller has to put its image in place.
            image = back ? step->before : step->after;
            at += back ? -1 : 1;
            ASSERT_EQ(image.bytes(), states[at])
                << "after " << (back ? "undo" : "redo") << " " << i;
            continue;
        }
        const rvx::MemoryImage before = image;
        ++tried;
        if (!randomChange(radio, random, copied)) continue;
        // A change can be done and still leave the same bytes. It is handed over all the same, and
        // the history has to ignore it, or the next undo would no longer match states.
        history.record(before, image, {.table = 61, .fieldIndex = 1, .row = 0});
        if (image.bytes() == before.bytes()) continue;
        // A new step ends whatever could be redone. With five states and at 2, the last two are
        // cut off, the new one becomes the fourth and at moves to 3.
        states.resize(at + 1);
        states.push_back(image.bytes());
        ++at;
        ++steps;
    }
    // Ensures that enough changes were accepted for the run to go past the limit of 1,000 steps.
    EXPECT_GT(steps, 1500);
    // All the way back, as deep as the history goes: 1,000 steps, less those
    // waiting to be redone.
    const std::size_t deep = history.undoable();
    // Undone steps still take up room: with 3 waiting to be redone and at at 1600, 997 can be
    // undone.
    EXPECT_EQ(deep, std::min<std::size_t>(at, 1000 - history.redoable()));
    std::size_t undone = 0;
    while (const rvx::EditStep* step = history.undo()) {
        image = step->before;
        // at moves back before the comparison, because step->before is the state in front of the
        // step.
        ASSERT_EQ(image.bytes(), states[--at]);
        ++undone;
    }
    EXPECT_EQ(undone, deep);
}

TEST(EditHistory, KeepsTheLast1000StepsAndDropsTheRedoneOnANewStep) {
    rvx::MemoryImage image;
    image.create(0xE000, 0xE36F);
    rvx::EditHistory history;
    history.begin(image);
    for (int i = 1; i <= 1200; ++i) {
        const rvx::MemoryImage before = image;
        // The remainder keeps the address within the image, at most 0xE31F. In the second round
        // each byte still changes: step 801 finds 1 at 0xE001 and writes 33, the low byte of 801.
        image.setByte(static_cast<rvx::Address>(0xE000 + i % 800), static_cast<unsigned char>(i));
        history.record(before, image, {.table = 63, .fieldIndex = 1, .row = i});
    }
    EXPECT_EQ(history.undoable(), 1000u);
    EXPECT_TRUE(history.modified(image));
    const rvx::EditStep* step = history.undo();
    ASSERT_NE(step, nullptr);
    // The place recorded last comes back first, so it is the oldest 200 or so steps that were
    // dropped.
    EXPECT_EQ(step->place.row, 1200);
    image = step->before;
    history.record(image, image, {});  // no change: no step
    EXPECT_EQ(history.redoable(), 1u);
    rvx::MemoryImage changed = image;
    changed.setByte(0xE300, 0xAA);
    history.record(image, changed, {});
    // The real change drops the step that was waiting, which the record without a change had left
    // alone.
    EXPECT_EQ(history.redoable(), 0u);
    history.markClean(changed);
    EXPECT_FALSE(history.modified(changed));
}

TEST(Backups, TheDirectoryComesFromTheEnvironmentInItsOrder) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        const char* dir;
    };
    // A set KT4820_BACKUP_DIR decides, even when empty. Next comes XDG_DATA_HOME, which is passed
    // over when it is not an absolute path, then HOME. With none of them the result is empty,
    // which writeBackup takes as off.
    const Case cases[] = {
        {{{"KT4820_BACKUP_DIR", "/b"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/b"},
        {{{"KT4820_BACKUP_DIR", ""}, {"HOME", "/h"}}, ""},  // set but empty: off
        {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/kt4820/backups"},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}}, "/h/.local/share/kt4820/backups"},
        {{{"HOME", "/h"}}, "/h/.local/share/kt4820/backups"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // The lookup is passed in, so the test need not touch the real environment. Null means not
        // set, which must stay distinct from set but empty.
        const std::string dir = rvx::backupDirectory([&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(dir, c.dir);
    }
}

TEST(Backups, ANameTellsTheTimeTheKindAndTheModel) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // Months count from 0, so 4 is May.
    t.tm_mon = 4;
    t.tm_mday = 1;
    t.tm_hour = 13;
    t.tm_min = 45;
    t.tm_sec = 2;
    // -1 lets mktime work out whether summer time applies. A 0 would shift the name by an hour
    // wherever it does. The time is made and named in the same local zone, so the test holds in
    // any.
    t.tm_isdst = -1;
    EXPECT_EQ(rvx::backupName(std::mktime(&t), "read", "VR40"), "2024-05-01_134502_read_VR40.RVX");
}

std::string contents(const std::string& path) {
    // Binary mode keeps the \r\n as it was written. A file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Backups, AreNewPrivateFilesInAPrivateDirectoryAndNeverReplaceOne) {
    test::TempDir tmp;
    // None of these three levels exists yet, so writeBackup has to create them all, and the modes
    // of all three are checked below.
    const std::string dir = tmp.file("data/kt4820/backups");
    const rvx::BackupResult first = rvx::writeBackup(dir, "a_read_VR30.RVX", "one\r\n");
    ASSERT_EQ(first.reason, "");
    EXPECT_EQ(first.path, dir + "/a_read_VR30.RVX");
    EXPECT_EQ(contents(first.path), "one\r\n");
    // The name is taken, so the number goes in front of the extension and the first file stays as
    // it was.
    const rvx::BackupResult second = rvx::writeBackup(dir, "a_read_VR30.RVX", "two\r\n");
    EXPECT_EQ(second.path, dir + "/a_read_VR30-2.RVX");
    EXPECT_EQ(contents(first.path), "one\r\n");
    EXPECT_EQ(contents(second.path), "two\r\n");

    struct stat st {};
    ASSERT_EQ(::stat(first.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const std::string& d : {tmp.file("data"), tmp.file("data/kt4820"), dir}) {
        ASSERT_EQ(::stat(d.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
    }
    // Only the two backups: no temporary file left behind.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST(Backups, AFailureSaysWhyInWords) {
    test::TempDir tmp;
    // A plain file where a directory is needed makes creating the one below it fail, whatever
    // rights the user has.
    tmp.write("plain", "x");
    EXPECT_EQ(rvx::writeBackup(tmp.file("plain/sub"), "b.RVX", "x").reason,
              tmp.file("plain/sub") + ": Not a directory");
    EXPECT_EQ(rvx::writeBackup("", "b.RVX", "x").reason, "backups are off");
}

TEST(Backups, ProcessesBackingUpInTheSameSecondLoseNone) {
    // Eight processes, each making 40 backups of the same name as fast as it
    // can, all set off at once: every backup is there, whole.
    test::TempDir tmp;
    const std::string dir = tmp.file("backups");
    constexpr int kProcesses = 8, kEach = 40;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(start[1]);
            // Each child has closed its own writing end, so this read returns only once the parent
            // has closed its end too, after the last fork.
            char c = 0;
            (void)!::read(start[0], &c, 1);  // until the pipe closes: all at once
            // A failed expectation in a child would not reach the parent, so failures are counted
            // and told by the exit status. _exit leaves without running the parent's cleanup a
            // second time.
            int failed = 0;
            for (int n = 0; n < kEach; ++n) {
                // The text is unique to process and turn, such as 3/17, so an overwritten backup
                // shows up as a missing text. The final 0 in the call keeps all backups, so none
                // is pruned while counting.
                const std::string text = std::to_string(p) + "/" + std::to_string(n) + "\r\n";
                if (!rvx::writeBackup(dir, "2024-05-01_134502_read_VR30.RVX", text, 0)
                         .reason.empty())
                    ++failed;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal has no exit status of its own, so that is ruled out first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a backup failed";
    }
    std::set<std::string> texts;
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        ++files;
        // A temporary file left behind would fail here, while the numbered names must pass.
        EXPECT_TRUE(rvx::isBackupName(e.path().filename().string())) << e.path();
        texts.insert(contents(e.path().string()));
    }
    EXPECT_EQ(files, std::size_t{kProcesses * kEach});
    EXPECT_EQ(texts.size(), std::size_t{kProcesses * kEach}) << "a backup replaced another";
}

TEST(Backups, OnlyBackupNamesCount) {
    for (const char* yes :
         {"2024-05-01_134502_read_VR40.RVX", "2024-05-01_134502_unsaved_VR30-12.RVX",
          "2024-05-01_134502_written_VR30.RVX"})
        EXPECT_TRUE(rvx::isBackupName(yes)) << yes;
    // In turn these have no date, an extension in small letters, no kind or model, a dash between
    // date and time, a letter in the year, the name of a temporary file, and something after the
    // extension.
    for (const char* no : {"tower.RVX", "2024-05-01_134502_read_VR40.rvx", "2024-05-01_134502_.RVX",
                           "2024-05-01-134502_read_VR40.RVX", "x024-05-01_134502_read_VR40.RVX",
                           ".kt4820-backup.Ab12Cd", "2024-05-01_134502_read_VR40.RVX.txt"})
        EXPECT_FALSE(rvx::isBackupName(no)) << no;
}

// A backup file of the given age in days.
void backupOfAge(const test::TempDir& tmp, const std::string& name, int days, std::time_t now) {
    const std::string path = tmp.write(name, name);
    // The age is set through the file's times, here both access and modification, and not through
    // its name.
    const timespec when[2] = {{now - days * 86400L, 0}, {now - days * 86400L, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), when, 0);
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Backups, TheOldestGoBeyondTheNewestKeptButNotAYoungUnsavedOne) {
    const std::time_t now = std::time(nullptr);
    struct Case {
        std::size_t keep;
        std::vector<std::string> left;
    };
    // Ages in days: a 1, b 2, c 3 (unsaved), d 40 (unsaved), e 50, f 60.
    const std::vector<std::string> all = {
        "2024-01-01_000001_read_VR30.RVX",    "2024-01-01_000002_written_VR30.RVX",
        "2024-01-01_000003_unsaved_VR30.RVX", "2024-01-01_000004_unsaved_VR30.RVX",
        "2024-01-01_000005_read_VR40-2.RVX",  "2024-01-01_000006_read_VR40.RVX"};
    // The names run the other way: the oldest file has the latest time in its name. Pruning by
    // name would therefore remove the wrong ones.
    const int days[] = {1, 2, 3, 40, 50, 60};
    // With 2 kept, the files aged 1 and 2 days stay by count and the unsaved one of 3 days by its
    // youth, and three go. With 4 kept, the unsaved one of 40 days stays by count alone.
    const Case cases[] = {
        {0, all},  // 0 keeps all
        {6, all},
        {4, {all[0], all[1], all[2], all[3]}},
        {2, {all[0], all[1], all[2]}},  // the young unsaved one stays, the old one goes
        {1, {all[0], all[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keep " + std::to_string(c.keep));
        test::TempDir tmp;
        for (std::size_t i = 0; i < all.size(); ++i) backupOfAge(tmp, all[i], days[i], now);
        // Not backups: never touched, never counted.
        backupOfAge(tmp, "tower.RVX", 90, now);
        backupOfAge(tmp, "notes.txt", 90, now);
        // A directory is left alone even when its name is that of a backup.
        std::filesystem::create_directory(tmp.file("2024-01-01_000000_read_VR30.RVX"));
        std::vector<std::string> left = c.left;
        left.insert(left.end(), {"2024-01-01_000000_read_VR30.RVX", "notes.txt", "tower.RVX"});
        std::sort(left.begin(), left.end());
        // The result is the number removed. Nine entries are there at first, so with 2 kept six
        // are left and 3 is returned.
        EXPECT_EQ(rvx::pruneBackups(tmp.path(), c.keep, now), all.size() + 3 - left.size());
        EXPECT_EQ(namesIn(tmp.path()), left);
    }
}

TEST(Backups, EachNewBackupRemovesTheOldestBeyondTheNewestKept) {
    test::TempDir tmp;
    const std::time_t now = std::time(nullptr);
    backupOfAge(tmp, "2024-01-01_000001_read_VR30.RVX", 10, now);
    backupOfAge(tmp, "2024-01-01_000002_read_VR30.RVX", 5, now);
    // The new backup counts as one of the two kept, so only the file of 5 days stays beside it and
    // the one of 10 days goes.
    const rvx::BackupResult r =
        rvx::writeBackup(tmp.path(), rvx::backupName(now, "read", "VR30"), "new\r\n", 2);
    ASSERT_EQ(r.reason, "");
    EXPECT_EQ(namesIn(tmp.path()),
              (std::vector<std::string>{"2024-01-01_000002_read_VR30.RVX",
                                        rvx::backupName(now, "read", "VR30")}));
}

}  // namespace
