// The changes to the image: undo steps, the unsaved-changes guard, the
// question before a save replaces another file, and the automatic backups.
#include <algorithm>
#include <cstddef>
#include <ctime>

#include "Program.h"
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
    explicit Raised(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Raised() { flag_ = was_; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

  private:
    bool& flag_;
    bool was_;
};

}  // namespace

void Program::recordStep(const rvx::MemoryImage& before, rvx::EditPlace place) {
    history_.record(before, image_, place);
}

void Program::beginHistory(bool asChanged) {
    history_.begin(image_);
    if (asChanged) history_.markChanged();
}

void Program::markClean() {
    history_.markClean(image_);
}

void Program::imageHolds(const std::string& path) {
    settings_.imageFile = path;
}

char Program::askInBox(const std::vector<std::string>& lines) {
    std::size_t width = 0;
    for (const std::string& l : lines) width = std::max(width, l.size());
    const int w = static_cast<int>(width) + 3, h = static_cast<int>(lines.size()) + 1;
    const int top = std::max(2, (console_.height() - h) / 2),
              left = std::max(1, (console_.width() - w) / 2);
    console_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    rvx::drawClearedBox(console_, top, left, h, w);
    for (std::size_t i = 0; i < lines.size(); ++i)
        console_.writeAt(top + 1 + static_cast<int>(i), left + 2, lines[i]);
    console_.moveCursor(top + 1, left + 2 + static_cast<int>(lines[0].size()), false);
    std::string key;
    {
        const Raised open(guardOpen_);
        key = ui_.waitKey();
    }
    if (key.size() != 1) return 0;
    return rvx::toCapitals(key)[0];
}

bool Program::changesMayGo() {
    if (guardOpen_) return false;
    if (!imageModified()) return true;
    char answer = 0;
    {
        rvx::KeptScreen kept(console_);
        answer = askInBox(kGuardLines);
    }
    if (answer == 'D') return true;
    if (answer != 'S') return false;
    {
        rvx::KeptScreen kept(console_);
        const Raised open(guardOpen_);  // no second guard from within the Save dialog
        FileActionContext files = fileContext();
        runSave(files);
    }
    return !imageModified();
}

bool Program::confirmReplace(const std::string& name) {
    rvx::KeptScreen kept(console_);
    return askInBox({"Replace " + rvx::cp437::shown(name) + "? (Y/N)"}) == 'Y';
}

void Program::noteImageOrigin(int damagedLine) {
    damagedLine_ = damagedLine;
}

bool Program::mayWriteToRadio() {
    if (damagedLine_ == 0) return true;
    rvx::KeptScreen kept(console_);
    return askInBox({"The image came from a damaged file (line " + std::to_string(damagedLine_) +
                     "). Write it anyway? (Y/N)"}) == 'Y';
}

void Program::backUpImage(const char* kind) {
    const rvx::BackupResult r = writeImageBackup(kind);
    if (!r.reason.empty()) ui_.notify("backup not saved: " + r.reason);
}

std::string unsavedBackupsNotice(const std::vector<std::string>& backups) {
    if (backups.empty()) return {};
    const std::string& newest = backups.back();
    const std::string load = " (File > Load it to go on with them)";
    if (backups.size() == 1)
        return "The changes not saved when kt4820 last ended are in " + newest + load;
    return std::to_string(backups.size()) +
           " sets of changes not saved were kept since kt4820 last started; the newest are in " +
           newest + load;
}

rvx::BackupResult Program::writeImageBackup(const char* kind) {
    if (settings_.backupDirectory.empty()) return {};
    const std::string text = rvx::cloneFileText(image_, imageTables_, radio_.model->modelCode,
                                                radio_.model->modelSubCode);
    const rvx::BackupResult r = rvx::writeBackup(
        settings_.backupDirectory, rvx::backupName(std::time(nullptr), kind, backupModel()), text,
        static_cast<std::size_t>(std::max(settings_.backupKeep, 0)));
    // Unsaved changes kept when the program could not ask: the next start
    // names them. (The program is ending; a note that cannot be written only
    // goes unsaid.)
    std::string reason;
    if (std::string_view(kind) == "unsaved" && !r.path.empty())
        rvx::noteUnsavedBackup(settings_.stateDirectory, r.path, reason);
    return r;
}

}  // namespace kt
