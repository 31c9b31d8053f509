// The program: its state and its main loop.
//
// Principles of operation. The program owns every piece of state (settings,
// the error state, the memory image, the menus, the table layouts and the
// sheet) and passes it by reference to the parts that work on it. Start-up
// reads the command line's settings, the built-in tables and the default or
// named clone file, draws the COMMON table and then runs dispatcher passes for
// ever. Navigation lives in the menu path (rvx::MenuPath, codes in
// MenuCodes.h): the table screen underneath first (61 MEMORY, 62 WX, 63
// COMMON), then 00 for the TOP MENU, the open pull-down and the chosen action.
// Each pass acts on the last code (a menu step, an action, or the table
// editor) as its row in the dispatch table (Dispatcher.cpp) says, and then
// redraws what the path names. The rows' functions and the actions
// (Actions.h) work in narrow contexts built from this state (ActionContexts).
//
// The program ends only through leave(), its one way out (Quit, Ctrl+C and
// a termination signal wherever they come, Ui::leave), which throws
// rvx::ProgramEnd; by StartupFailure before it has an image of the user's;
// or by a fault (an exception run() lets pass, after keeping unsaved work).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Actions.h"
#include "Cells.h"
#include "ChannelOps.h"
#include "Dispatch.h"
#include "MenuCodes.h"
#include "Platform.h"
#include "RadioState.h"
#include "Settings.h"
#include "TableEditor.h"
#include "TableKeys.h"
#include "Tables.h"
#include "backup/Backups.h"
#include "console/Console.h"
#include "console/Keyboard.h"
#include "errors/ErrorState.h"
#include "history/EditHistory.h"
#include "image/MemoryImage.h"
#include "menu/Menu.h"
#include "menu/MenuEngine.h"
#include "status/Ui.h"

namespace kt {

struct KeyBinding;

// What the next start says of the unsaved-changes backups written since the
// start before (a hang-up, a termination signal): the newest, and how to go
// on with it; empty for none.
std::string unsavedBackupsNotice(const std::vector<std::string>& backups);

// Start-up could not load the default image: "FILE ERROR:" and the path.
struct StartupFailure : std::runtime_error {
    explicit StartupFailure(const std::string& message) : std::runtime_error(message) {}
};

class Program final : private ImageChanges, private ActionContexts {
  public:
    Program(Settings settings, rvx::Console& console, rvx::Keyboard& keyboard, Platform& platform);

    // Start-up: everything up to the first drawn COMMON table. Throws
    // StartupFailure when the default image cannot be loaded.
    void startUp();
    // One dispatcher pass.
    void dispatchPass();
    // Start-up, then passes until the program ends. An exception other than
    // rvx::ProgramEnd passes on, once unsaved changes are in a backup.
    void run();
    // The one way out. Asked (Ctrl+C, Quit): the unsaved-changes guard asks
    // first (on a screen too small to show it, quitUnseen), and leave()
    // returns when the user stays. Terminated (a signal, the terminal gone):
    // unsaved changes go to an _unsaved_ backup, which the next start names.
    // Then the start directory is put back, the screen cleared and
    // rvx::ProgramEnd thrown; main() gives back the terminal.
    void leave(rvx::EndCause cause) override;
    // The table and the open menus the path names, drawn over the screen as
    // it is, the sheet as it stands (after a resize, under what waits).
    void drawScreen();

    // The state between passes, for the tests and tools that look at it.
    Settings& settings() { return settings_; }
    rvx::MemoryImage& image() { return image_; }
    const rvx::ImageTables& imageTables() const { return imageTables_; }
    TableState& tables() { return tables_; }
    const Menus& menus() const { return menus_; }
    const rvx::MenuEngine& menuEngine() const { return menuEngine_; }
    radio::RadioState& radio() { return radio_; }
    const rvx::EditHistory& history() const { return history_; }
    // Whether the image differs from the one last loaded, saved or received.
    bool imageModified() const { return history_.modified(image_); }

  private:
    [[noreturn]] void endProgram();
    // Unsaved changes into an _unsaved_ backup, for the next start to name.
    void keepUnsavedWork();
    void redraw(const rvx::MenuPath& previousPath);
    void drawPath(std::size_t start, const rvx::MenuPath* previousPath);

    // Table screens (Tables.h).
    void readMenus();
    void readLayouts();
    void buildSheet(int tableCode);
    void drawTable(int tableCode);

    // The named clone file, or the default image when there is none or it
    // fails; throws StartupFailure when the default image fails too.
    // True when the image is not what the file held (kept in part from before).
    bool loadStartImage();
    void showHelp(int number);
    void showHelpLines(std::vector<std::string> lines);
    void printBanner();

    // The narrow views the actions work in (the dispatcher's ActionContexts).
    FileActionContext fileContext() override;
    CloneActionContext cloneContext() override;
    ShellActionContext shellContext() override;
    TableActionContext tableContext() override;
    PrintActionContext printContext() override;
    CardActionContext cardContext() override;

    // Changes and their guard (Changes.cpp): the actions' ImageChanges.
    bool changesMayGo() override;
    bool confirmReplace(const std::string& name) override;
    void recordStep(const rvx::MemoryImage& before, rvx::EditPlace place) override;
    void beginHistory(bool asChanged = false) override;
    void markClean() override;
    void imageHolds(const std::string& path) override;
    void backUpImage(const char* kind) override;
    void noteImageOrigin(int damagedLine) override;
    bool mayWriteToRadio() override;
    rvx::BackupResult writeImageBackup(const char* kind);
    // The model as backup names have it.
    std::string backupModel() const { return radio_.model->backupName(); }
    // Ctrl+C while the terminal is too small to show the screen: true when
    // the program may end.
    bool quitUnseen();
    char askInBox(const std::vector<std::string>& lines);
    // While the Port menu is open: the device of its highlighted item on the
    // status line (CloneActions.cpp).
    void showPortChoice() override;

    Settings settings_;
    rvx::ErrorTable errorTable_;
    rvx::ErrorState errors_;
    rvx::Console& console_;
    rvx::Ui ui_;
    Platform& platform_;
    rvx::ImageTables imageTables_;
    rvx::MemoryImage image_;
    Menus menus_;
    rvx::MenuEngine menuEngine_;
    radio::RadioState radio_;
    TableState tables_;
    rvx::DriveTable drives_;    // built at start-up and after every shell
    rvx::EditHistory history_;  // begun at start-up, Load and every receive
    KeptByKeys keptByKeys_;     // what F5 copied on MEMORY and WX
    bool guardOpen_ = false;    // the guard box waits: Ctrl+C does nothing more
    int damagedLine_ = 0;       // the image came from a damaged file: its first bad line

    // Whether the status line said that the shell's directory is not followed.
    bool shellUnfollowedSaid_ = false;
};

}  // namespace kt
