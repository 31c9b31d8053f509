// The note of the unsaved-changes backups a hang-up left, from one run to
// the next, and what the next start says of them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "Changes.h"
#include "TempDir.h"
#include "backup/UnsavedNote.h"

namespace {

using Paths = std::vector<std::string>;

TEST(UnsavedNote, EachStartTakesTheBackupsNotedSinceTheStartBefore) {
    test::TempDir dir;
    // The test makes neither level of this path, so the first note has to create both.
    const std::string state = dir.file("state/kt4820");
    EXPECT_EQ(rvx::takeUnsavedBackups(state), Paths{});  // nothing noted yet
    std::string reason;
    ASSERT_TRUE(rvx::noteUnsavedBackup(state, "/b/2024-05-01_134502_unsaved_VR40.RVX", reason))
        << reason;
    ASSERT_TRUE(rvx::noteUnsavedBackup(state, "/b/2024-05-02_090000_unsaved_VR40.RVX", reason));
    struct stat st {};
    ASSERT_EQ(::stat(state.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the state directory is the user's alone";
    // The paths come back in the order they were noted, and taking them empties the note.
    EXPECT_EQ(rvx::takeUnsavedBackups(state), (Paths{"/b/2024-05-01_134502_unsaved_VR40.RVX",
                                                     "/b/2024-05-02_090000_unsaved_VR40.RVX"}));
    EXPECT_EQ(rvx::takeUnsavedBackups(state), Paths{}) << "said once";

    // An empty state path means there is nowhere to keep a note: noting fails and taking gives an
    // empty list.
    EXPECT_FALSE(rvx::noteUnsavedBackup("", "/b/x.RVX", reason));
    EXPECT_EQ(rvx::takeUnsavedBackups(""), Paths{});
    // A plain file where a parent directory is needed makes creating the state directory fail,
    // whatever the user's rights.
    dir.write("file", "");
    EXPECT_FALSE(rvx::noteUnsavedBackup(dir.file("file/kt4820"), "/b/x.RVX", reason));
    EXPECT_NE(reason.find(dir.file("file")), std::string::npos) << reason;
}

TEST(UnsavedNote, TheStartNamesTheNewestAndHowToGoOn) {
    EXPECT_EQ(kt::unsavedBackupsNotice({}), "");
    EXPECT_EQ(kt::unsavedBackupsNotice({"/b/1_unsaved_VR40.RVX"}),
              "The changes not saved when kt4820 last ended are in /b/1_unsaved_VR40.RVX (File > "
              "Load it to go on with them)");
    // The last path in the list counts as the newest, which fits the order takeUnsavedBackups
    // gives. The number in the text is the size of the list.
    EXPECT_EQ(kt::unsavedBackupsNotice({"/b/1_unsaved_VR40.RVX", "/b/2_unsaved_VR40.RVX"}),
              "2 sets of changes not saved were kept since kt4820 last started; the newest are in "
              "/b/2_unsaved_VR40.RVX (File > Load it to go on with them)");
}

}  // namespace
