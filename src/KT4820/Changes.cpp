/*
 * Decides whether unsaved changes to the image may be given up, and keeps them in a backup when
 * nobody can be asked. The questions go through askInBox, and whether there is anything to lose is
 * told by comparing the image with the history's clean state. beginHistory starts that history;
 * recordStep and markClean then keep it in step with the image. guardOpen_ is shared by the box
 * and the save, so that a second guard does not open over the first.
 */
#include "Changes.h"

#include <algorithm>
#include <cstddef>
#include <ctime>

#include "backup/Backups.h"
#include "backup/UnsavedNote.h"
#include "boxes/Boxes.h"
#include "clonefile/CloneFile.h"
#include "console/Cp437.h"
#include "console/Keys.h"
#include "text/Text.h"

namespace kt {
namespace {

const std::vector<std::string> kGuardLines = {
    "The image has changes that are not saved.",
    "",
    "S  save them first",
    "D  discard them and go on",
    "Esc  go back",
};

// Sets a flag for as long as the scope lasts, and puts the old value back.
class Raised {
  public:
    // The old value is kept because these nest: while the guard's save runs, a question from
    // mayReplace raises the flag again, and its end must leave it raised.
    explicit Raised(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Raised() { flag_ = was_; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

  private:
    bool& flag_;
    bool was_;
};

}  // namespace

Changes::Changes(const Settings& settings, RunState& run, rvx::Ui& ui, radio::RadioState& radio,
                 const rvx::ImageTables& tables)
    : settings_(settings), run_(run), ui_(ui), radio_(radio), tables_(tables) {}

// Call it after the change: before is the caller's copy, and the state after is read from the
// radio's image now.
void Changes::recordStep(const rvx::MemoryImage& before, rvx::EditPlace place) {
    history_.record(before, radio_.image, place);
}

// With asChanged the fresh history counts as modified at once, so the guard asks even though no
// step was recorded.
void Changes::beginHistory(bool asChanged) {
    history_.begin(radio_.image);
    if (asChanged) history_.markChanged();
}

void Changes::markClean() {
    history_.markClean(radio_.image);
}

// mayReplace compares against this path, so a later save to the same file asks nothing.
void Changes::imageHolds(const std::string& path) {
    run_.imageFile = path;
}

// Gives the key as a capital, or 0 when it is not a single byte. lines must not be empty, since
// the cursor goes to the end of the first.
char Changes::askInBox(const std::vector<std::string>& lines) {
    rvx::Console& console = ui_.console();
    std::size_t width = 0;
    for (const std::string& l : lines) width = std::max(width, l.size());
    // The guard's five lines, the longest 41 characters, give w = 44 and h = 6; on 80 x 24 the box
    // starts at row 9, column 18. A small screen stops at row 2, column 1.
    const int w = static_cast<int>(width) + 3, h = static_cast<int>(lines.size()) + 1;
    const int top = std::max(2, (console.height() - h) / 2),
              left = std::max(1, (console.width() - w) / 2);
    console.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    rvx::drawClearedBox(console, top, left, h, w);
    for (std::size_t i = 0; i < lines.size(); ++i)
        console.writeAt(top + 1 + static_cast<int>(i), left + 2, lines[i]);
    console.moveCursor(top + 1, left + 2 + static_cast<int>(lines[0].size()), false);
    std::string key;
    {
        const Raised open(guardOpen_);
        key = ui_.waitKey();
    }
    if (key.size() != 1) return 0;
    return rvx::toCapitals(key)[0];
}

bool Changes::changesMayGo() {
    // A call that comes while a question or the guard's save is open gets a no, even when nothing
    // is modified.
    if (guardOpen_) return false;
    if (!modified()) return true;
    char answer = 0;
    {
        rvx::KeptScreen kept(ui_.console());
        answer = askInBox(kGuardLines);
    }
    if (answer == 'D') return true;
    if (answer != 'S') return false;
    {
        rvx::KeptScreen kept(ui_.console());
        const Raised open(guardOpen_);  // no second guard from within the Save dialog
        if (save) save();
    }
    // Asked again rather than taken for granted: a save that was left or failed has not marked the
    // image clean, so the changes stay.
    return !modified();
}

// Paths are compared as text, and whether the file exists is not looked at here.
bool Changes::mayReplace(const std::string& path, const std::string& name) {
    if (path == run_.imageFile) return true;
    rvx::KeptScreen kept(ui_.console());
    return askInBox({"Replace " + rvx::cp437::shown(name) + "? (Y/N)"}) == 'Y';
}

// 0 means an undamaged origin; the value holds until the next call, so an image from a good source
// has to pass 0.
void Changes::noteImageOrigin(int damagedLine) {
    damagedLine_ = damagedLine;
}

bool Changes::mayWriteToRadio() {
    if (damagedLine_ == 0) return true;
    rvx::KeptScreen kept(ui_.console());
    return askInBox({"The image came from a damaged file (line " + std::to_string(damagedLine_) +
                     "). Write it anyway? (Y/N)"}) == 'Y';
}

bool Changes::mayQuit() {
    // Tested before the guard, so a question already waiting when the window became too small does
    // not block Ctrl+C.
    if (ui_.console().hidden() && modified()) return quitUnseen();
    return changesMayGo();
}

void Changes::keepUnsavedWork() {
    if (modified()) backUpImage("unsaved");
}

bool Changes::quitUnseen() {
    // No question can be seen: the first Ctrl+C says so, the second ends the
    // program with the changes in a backup, and when that cannot be written
    // a third ends it without them.
    rvx::Console& console = ui_.console();
    std::vector<std::string> first = {"The image has changes that are not saved.",
                                      "Make the window larger to save them,"};
    if (settings_.backupDirectory.empty())
        first.insert(first.end(),
                     {"or press Ctrl+C again to quit without", "them (backups are off)."});
    else
        first.insert(first.end(),
                     {"or press Ctrl+C again to quit: they are",
                      "then kept as ..._unsaved_" + std::string(backupModel()) + ".RVX in",
                      settings_.backupDirectory});
    // The note on the hidden screen is the only record of how far this has come: empty is the
    // first press, the text of first the second, and another text, such as the failure below, the
    // third.
    const std::vector<std::string> shown = console.hiddenNote();
    if (shown.empty()) {
        console.setHiddenNote(first);
        return false;
    }
    if (shown != first || settings_.backupDirectory.empty()) return true;
    const rvx::BackupResult r = writeImageBackup("unsaved");
    if (r.reason.empty()) return true;
    console.setHiddenNote({"The image has changes that are not saved,",
                           "and their backup could not be written:", r.reason,
                           "Make the window larger to save them, or",
                           "press Ctrl+C again to quit without them."});
    return false;
}

// A failed backup is only told, and the caller goes on. With backups off the result has no reason,
// so nothing is said.
void Changes::backUpImage(const char* kind) {
    const rvx::BackupResult r = writeImageBackup(kind);
    if (!r.reason.empty()) ui_.notify("backup not saved: " + r.reason);
}

std::string unsavedBackupsNotice(const std::vector<std::string>& backups) {
    if (backups.empty()) return {};
    // The list must run from oldest to newest, as its last entry is the one named.
    const std::string& newest = backups.back();
    const std::string load = " (File > Load it to go on with them)";
    if (backups.size() == 1)
        return "The changes not saved when kt4820 last ended are in " + newest + load;
    return std::to_string(backups.size()) +
           " sets of changes not saved were kept since kt4820 last started; the newest are in " +
           newest + load;
}

rvx::BackupResult Changes::writeImageBackup(const char* kind) {
    if (settings_.backupDirectory.empty()) return {};
    const std::string text = rvx::cloneFileText(radio_.image, tables_, radio_.model->modelCode,
                                                radio_.model->modelSubCode);
    // A negative backupKeep becomes 0 first; cast as it is, it would turn into a huge count.
    rvx::BackupResult r = rvx::writeBackup(
        settings_.backupDirectory, rvx::backupName(std::time(nullptr), kind, backupModel()), text,
        static_cast<std::size_t>(std::max(settings_.backupKeep, 0)));
    // Unsaved changes kept when the program could not ask: the next start
    // names them. (The program is ending; a note that cannot be written only
    // goes unsaid.)
    std::string reason;
    // The string_view compares the characters; two plain char pointers would compare addresses.
    if (std::string_view(kind) == "unsaved" && !r.path.empty())
        rvx::noteUnsavedBackup(settings_.stateDirectory, r.path, reason);
    return r;
}

}  // namespace kt
