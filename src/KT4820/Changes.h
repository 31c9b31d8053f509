// The changes to the image as the full screen keeps them: the undo history,
// the unsaved-changes guard, the question before a save replaces another
// file, where the image came from, and the automatic backups. The Program
// has one; the actions reach it as ImageChanges (Actions.h), the table keys
// reach its history for undo and redo.
//
// The guard's "S  save them first" runs File > Save, which the Program gives
// as save before the first question.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Actions.h"
#include "RadioState.h"
#include "RunState.h"
#include "Settings.h"
#include "backup/Backups.h"
#include "history/EditHistory.h"
#include "image/MemoryImage.h"
#include "status/Ui.h"

namespace kt {

// What the next start says of the unsaved-changes backups written since the
// start before (a hang-up, a termination signal): the newest, and how to go
// on with it; empty for none.
std::string unsavedBackupsNotice(const std::vector<std::string>& backups);

class Changes final : public ImageChanges {
  public:
    // The backups go where settings say, named for the radio's model; the
    // file the image holds is the run's.
    Changes(const Settings& settings, RunState& run, rvx::Ui& ui, radio::RadioState& radio,
            const rvx::ImageTables& tables);
    Changes(const Changes&) = delete;
    Changes& operator=(const Changes&) = delete;

    // File > Save, for the guard's "S".
    std::function<void()> save;

    bool changesMayGo() override;
    bool mayReplace(const std::string& path, const std::string& name) override;
    void recordStep(const rvx::MemoryImage& before, rvx::EditPlace place) override;
    void beginHistory(bool asChanged = false) override;
    void markClean() override;
    void imageHolds(const std::string& path) override;
    void backUpImage(const char* kind) override;
    void noteImageOrigin(int damagedLine) override;
    bool mayWriteToRadio() override;

    // Ctrl+C: true when the program may end. The guard asks; on a terminal
    // too small to show it, the first Ctrl+C says why nothing is asked and a
    // second keeps the changes in a backup and ends.
    bool mayQuit();
    // Unsaved changes, if any, into an _unsaved_ backup, for the next start
    // to name (a termination, a fault).
    void keepUnsavedWork();
    // Whether the image differs from the one last loaded, saved or received.
    bool modified() const { return history_.modified(radio_.image); }
    rvx::EditHistory& history() { return history_; }
    const rvx::EditHistory& history() const { return history_; }

  private:
    bool quitUnseen();
    char askInBox(const std::vector<std::string>& lines);
    rvx::BackupResult writeImageBackup(const char* kind);
    // The model as backup names have it.
    std::string backupModel() const { return radio_.model->backupName(); }

    const Settings& settings_;
    RunState& run_;  // the image's file
    rvx::Ui& ui_;
    radio::RadioState& radio_;  // and the image in it
    const rvx::ImageTables& tables_;
    rvx::EditHistory history_;  // begun at start-up, Load and every receive
    int damagedLine_ = 0;       // the image came from a damaged file: its first bad line
    bool guardOpen_ = false;    // the guard box waits: Ctrl+C does nothing more
};

}  // namespace kt
