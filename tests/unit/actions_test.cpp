// File > Load and File > Save, of clone files and of channel lists, through
// their contexts with fakes in place of the program: a file system in
// memory, a current directory that is only a string, and the changes to the
// image recorded as they are asked for. What each action asks, what it
// changes, and what it leaves as it was when it fails or is refused.
#include "Actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChannelListActions.h"
#include "DefaultRadio.h"
#include "FakeDirectories.h"
#include "MemoryFiles.h"
#include "RunState.h"
#include "UiRig.h"
#include "console/Keys.h"
#include "errors/ErrorState.h"

namespace {

using namespace rvx::keys;
using Calls = std::vector<std::string>;

// The changes to the image as the actions ask for them, one line each, and
// the answers the test gives.
struct RecordedChanges : kt::ImageChanges {
    bool mayGo = true;     // the unsaved-changes guard lets the image go
    bool replace = false;  // "Replace NAME? (Y/N)" answered Y
    Calls calls;

    bool changesMayGo() override { return said("may go", mayGo); }
    bool mayReplace(const std::string& path, const std::string&) override {
        return said("may replace " + path, replace);
    }
    void recordStep(const rvx::MemoryImage&, rvx::EditPlace place) override {
        calls.push_back("step " + std::to_string(place.table) + " field " +
                        std::to_string(place.fieldIndex) + " row " + std::to_string(place.row));
    }
    void beginHistory(bool asChanged) override {
        calls.push_back(asChanged ? "begin, changed" : "begin");
    }
    void markClean() override { calls.push_back("clean"); }
    void imageHolds(const std::string& path) override { calls.push_back("holds " + path); }
    void backUpImage(const char* kind) override { calls.push_back(std::string("backup ") + kind); }
    void noteImageOrigin(int line) override { calls.push_back("origin " + std::to_string(line)); }
    bool mayWriteToRadio() override { return said("may write", true); }

    bool said(const std::string& call, bool answer) {
        calls.push_back(call);
        return answer;
    }
};

// A disk that takes no file.
struct FullDisk : test::MemoryFileSystem {
    int openWrite(const std::string&, std::unique_ptr<rvx::OutputFile>&) override {
        return rvx::err::kDiskFull;
    }
};

class FileActions : public ::testing::Test, protected test::UiRig {
  protected:
    // The status line names the current file, as the program's does.
    FileActions() { ui.bind(run.currentFileName); }

    // A name typed into Load's box in place of the "*.RVX" it offers
    // (Ctrl+U clears it), and Enter.
    void loadName(const std::string& name) {
        keys.add("\x15");
        keys.type(name);
        keys.add(Enter);
    }
    // A name typed into Save's box, where its first key replaces the
    // NONAME.RVX offered, and Enter.
    void saveName(const std::string& name) {
        keys.type(name);
        keys.add(Enter);
    }
    // The status line as the dispatcher's next pass shows it.
    std::string status() {
        ui.showStatus(run.currentFileName);
        return test::rtrim(console.rowUtf8(25));
    }
    kt::FileActionContext context(rvx::FileSystem& fs) {
        return {ui,      fs,          dirs,
                drives,  radio.image, radio.radio.model->imageTables,
                errors,  radio.radio, run,
                changes, "",          [this](int table) { shown.push_back(table); }};
    }

    test::DefaultRadio radio;  // the shipped default image
    test::MemoryFileSystem files;
    test::FakeDirectories dirs;  // in /home/pilot
    rvx::DriveTable drives;
    kt::RunState run;
    RecordedChanges changes;
    std::vector<int> shown;  // the tables showTable drew
};

// The first lines of a clone file's text.
std::string firstLines(const std::string& text, int n) {
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

TEST_F(FileActions, LoadReplacesTheImageOnlyWithAFileThatLoads) {
    const std::string variantText = test::fixtureText("radio_variant.RVX");
    const std::vector<std::uint8_t> variant = [&variantText] {
        test::DefaultRadio r;
        test::MemoryFileSystem fs;
        fs.files["v.RVX"] = variantText;
        rvx::ErrorState e;
        rvx::CloneFileContext ctx{fs, r.image, r.radio.model->imageTables, e, nullptr};
        rvx::loadCloneFile(ctx, "v.RVX", r.radio.model->modelCode, r.radio.model->modelSubCode);
        return r.image.bytes();
    }();
    const std::vector<std::uint8_t> before = radio.image.bytes();
    enum class Image { AsBefore, Variant, Mixed };
    struct Case {
        const char* what;
        std::string text;  // the file's; empty: there is none
        bool guardLetsGo;
        Calls calls;
        Image image;
        int error;
    };
    const Case cases[] = {
        {"a whole file",
         variantText,
         true,
         {"may go", "begin", "holds /home/pilot/radio.RVX", "origin 0"},
         Image::Variant,
         0},
        {"the guard keeps the image", variantText, false, {"may go"}, Image::AsBefore, 0},
        {"a file that ends early: the rest kept, the image changed, line 12 named",
         firstLines(variantText, 11),
         true,
         {"may go", "begin, changed", "holds /home/pilot/radio.RVX", "origin 12"},
         Image::Mixed,
         0},
        {"a file damaged part-way: the image as it was",
         firstLines(variantText, 9) + "E09010000011GARBAGE\r\n",
         true,
         {"may go"},
         Image::AsBefore,
         rvx::err::kIllegalFormat},
        {"no such file", "", true, {"may go"}, Image::AsBefore, rvx::err::kFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::DefaultRadio fresh;
        radio.image = fresh.image;
        changes.calls.clear();
        errors.clear();
        run.currentFileName = "NONAME.RVX";
        files.files.clear();
        if (!c.text.empty()) files.files["radio.RVX"] = c.text;
        changes.mayGo = c.guardLetsGo;
        loadName("radio.RVX");
        kt::FileActionContext ctx = context(files);
        kt::runLoad(ctx);

        EXPECT_EQ(changes.calls, c.calls);
        EXPECT_EQ(errors.number(), c.error);
        EXPECT_EQ(errors.detail(), c.error ? "radio.RVX" : "");
        EXPECT_EQ(run.currentFileName, c.image == Image::AsBefore ? "NONAME.RVX" : "radio.RVX");
        const std::vector<std::uint8_t>& now = radio.image.bytes();
        EXPECT_EQ(now == before, c.image == Image::AsBefore);
        EXPECT_EQ(now == variant, c.image == Image::Variant);
    }
}

TEST_F(FileActions, SaveReplacesAnotherFileOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* what;
        bool exists;
        bool answerY;
        bool fullDisk;
        Calls calls;
        bool written;
    };
    const Case cases[] = {
        {"a new file", false, false, false, {"clean", "holds /home/pilot/tower.RVX"}, true},
        {"over another file, Y",
         true,
         true,
         false,
         {"may replace /home/pilot/tower.RVX", "clean", "holds /home/pilot/tower.RVX"},
         true},
        {"over another file, N: nothing written",
         true,
         false,
         false,
         {"may replace /home/pilot/tower.RVX"},
         false},
        {"a full disk: not saved, the image still unsaved", false, false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changes.calls.clear();
        errors.clear();
        run.currentFileName = "NONAME.RVX";
        test::MemoryFileSystem fs;
        FullDisk full;
        test::MemoryFileSystem& target = c.fullDisk ? full : fs;
        if (c.exists) target.files["tower.RVX"] = "the old file";
        changes.replace = c.answerY;
        saveName("tower.RVX");
        kt::FileActionContext ctx = context(target);
        kt::runSave(ctx);

        EXPECT_EQ(changes.calls, c.calls);
        const std::string& now = target.files["tower.RVX"];
        if (c.written) {
            EXPECT_EQ(now.substr(0, 10), "15410001\r\n");
            EXPECT_EQ(run.currentFileName, "tower.RVX");
            EXPECT_EQ(status().substr(0, 15), "Saved tower.RVX");
        } else {
            EXPECT_EQ(now, c.exists ? "the old file" : "");
            EXPECT_EQ(run.currentFileName, "NONAME.RVX");
        }
        EXPECT_EQ(errors.number(), c.fullDisk ? rvx::err::kDiskFull : 0);
    }
}

// A channel list goes in as one undo step and never asks the guard: the
// image is changed, not replaced. Export is no save of the image.
TEST_F(FileActions, AChannelListIsAnUndoStepAndItsExportNoSave) {
    files.files["plan.csv"] = "channel,frequency,comment\n2,121.500,TWR-ONE\n";
    loadName("plan.csv");
    kt::FileActionContext ctx = context(files);
    kt::runLoad(ctx);
    EXPECT_EQ(changes.calls, (Calls{"step 61 field 1 row 0"}));
    EXPECT_EQ(run.menuPath, "61");
    EXPECT_EQ(status(), "Imported 1 channel from plan.csv");
    EXPECT_EQ(run.currentFileName, "NONAME.RVX");

    changes.calls.clear();
    saveName("out.CSV");
    kt::runSave(ctx);
    EXPECT_EQ(changes.calls, Calls{});
    EXPECT_EQ(firstLines(files.files["out.CSV"], 3),
              "channel,frequency,display,comment,lockout,tx_inhibit\r\n"
              "1,118.000,,,,\r\n"
              "2,121.500,>,TWR-ONE,,\r\n");
    EXPECT_EQ(run.currentFileName, "NONAME.RVX");
}

class ChannelListActions : public FileActions {
  protected:
    kt::ChannelListContext listContext() {
        return {ui, files, errors, radio.radio, run.menuPath, changes, [this](int table) {
                    shown.push_back(table);
                }};
    }
    // The text of the box over the table, rows 2 to 24.
    std::string box() const {
        std::string s;
        for (int r = 2; r < 25; ++r) s += test::rtrim(console.rowUtf8(r)) + "\n";
        return s;
    }
};

TEST_F(ChannelListActions, AListWithAnErrorChangesNothingAndListsWhy) {
    files.files["plan.csv"] = "channel,frequency\n2,121.500\n3,121.51\n";
    const std::vector<std::uint8_t> before = radio.image.bytes();
    const std::string pathBefore = run.menuPath.text();
    keys.add(Enter);  // the box of errors waits for a key
    kt::ChannelListContext ctx = listContext();
    kt::loadChannelList(ctx, "plan.csv");
    EXPECT_EQ(radio.image.bytes(), before);
    EXPECT_EQ(changes.calls, Calls{});
    EXPECT_EQ(run.menuPath.text(), pathBefore);
    // Written while the box waited, beside it.
    EXPECT_EQ(console.rowUtf8(25).substr(0, 30), "ERROR: line 3, frequency 121.5");
    EXPECT_NE(box().find("NOT IMPORTED: 1 error"), std::string::npos) << box();
}

TEST_F(ChannelListActions, WarningsAreShownOverTheNewTable) {
    files.files["plan.csv"] = "channel,frequency,colour\n2,121.500,red\n";
    keys.add(Enter);
    kt::ChannelListContext ctx = listContext();
    kt::loadChannelList(ctx, "plan.csv");
    EXPECT_EQ(changes.calls, (Calls{"step 61 field 1 row 0"}));
    EXPECT_EQ(shown, std::vector<int>{61});
    EXPECT_NE(box().find("IMPORTED: 1 channel (1 warning)"), std::string::npos) << box();
    EXPECT_NE(box().find("colour"), std::string::npos) << box();
}

}  // namespace
