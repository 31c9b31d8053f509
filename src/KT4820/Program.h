// The program: its state and its main loop.
//
// Principles of operation. The program owns every piece of state of the full
// screen and passes it by reference to the parts that work on it: the
// settings start-up was given (constant), the state of the run (RunState.h),
// the error state and the status line, the memory image with the radio's
// state over it, the changes to it (Changes.h), the menus and the tables.
// Start-up reads the built-in tables and the default or named clone file,
// draws the COMMON table and then runs dispatcher passes for ever; a channel
// list named in place of a clone file goes over the default image in the
// first pass, as File > Load would take it.
// Navigation lives in the menu path (rvx::MenuPath, codes in MenuCodes.h):
// the table screen underneath first (61 MEMORY, 62 WX, 63 COMMON), then 00
// for the TOP MENU, the open pull-down and the chosen action. Each pass acts
// on the last code (a menu step, an action, or the table editor) as its row
// in the dispatch table (Dispatcher.cpp) says, and then redraws what the path
// names. The rows' functions and the actions (Actions.h) work in the narrow
// contexts of the DispatchState (Dispatch.h), built from this state.
//
// The program ends only through leave(), its one way out (Quit, Ctrl+C and
// a termination signal wherever they come, Ui::leave), which throws
// rvx::ProgramEnd; by StartupFailure before it has an image of the user's;
// or by a fault (an exception run() lets pass, after keeping unsaved work).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "Changes.h"
#include "Dispatch.h"
#include "Platform.h"
#include "RadioState.h"
#include "RunState.h"
#include "Settings.h"
#include "TableKeys.h"
#include "Tables.h"
#include "console/Console.h"
#include "console/Keyboard.h"
#include "errors/ErrorState.h"
#include "history/EditHistory.h"
#include "image/MemoryImage.h"
#include "menu/MenuEngine.h"
#include "os/Directories.h"
#include "status/Ui.h"

namespace kt {

// Start-up could not load the default image: "FILE ERROR:" and the path.
struct StartupFailure : std::runtime_error {
    explicit StartupFailure(const std::string& message) : std::runtime_error(message) {}
};

class Program final {
  public:
    Program(Settings settings, rvx::Console& console, rvx::Keyboard& keyboard, Platform& platform);
    // Its contexts and callbacks hold references into it.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Start-up: everything up to the first drawn COMMON table. Throws
    // StartupFailure when the default image cannot be loaded.
    void startUp();
    // One dispatcher pass.
    void dispatchPass();
    // Start-up, then passes until the program ends. An exception other than
    // rvx::ProgramEnd passes on, once unsaved changes are in a backup.
    void run();
    // The one way out. Asked (Ctrl+C, Quit): the unsaved-changes guard asks
    // first (on a screen too small to show it, the note of Changes::mayQuit),
    // and leave() returns when the user stays. Terminated (a signal, the
    // terminal gone): unsaved changes go to an _unsaved_ backup, which the
    // next start names. Then the start directory is put back, the screen
    // cleared and rvx::ProgramEnd thrown; main() gives back the terminal.
    void leave(rvx::EndCause cause);
    // The table and the open menus the path names, drawn over the screen as
    // it is, the sheet as it stands (after a resize, under what waits).
    void drawScreen();

    // The state between passes, for the tests and tools that look at it.
    const Settings& settings() const { return settings_; }
    RunState& runState() { return run_; }
    rvx::MemoryImage& image() { return image_; }
    const rvx::ImageTables& imageTables() const { return imageTables_; }
    TableState& tables() { return tables_; }
    const Menus& menus() const { return menus_; }
    const rvx::MenuEngine& menuEngine() const { return menuEngine_; }
    radio::RadioState& radio() { return radio_; }
    const rvx::EditHistory& history() const { return changes_.history(); }
    // Whether the image differs from the one last loaded, saved or received.
    bool imageModified() const { return changes_.modified(); }

  private:
    // The contexts of the actions, over the members below (the platform's
    // services as they are now).
    FileActionContext fileContext();
    DispatchState dispatchState();
    // Start-up. loadStartImage: the named clone file, or the default image
    // when there is none or it fails; throws StartupFailure when the default
    // image fails too. True when the image is not what the file held (kept in
    // part from before).
    bool loadStartImage();
    // A channel list named on the command line, loaded as File > Load loads
    // it by the first pass, once the screen is up (the airport picker takes
    // keys); the screen is then drawn as after a Load.
    void loadStartList();
    void printBanner();
    void readMenus();
    void readLayouts();
    // The screen: the redraw after a pass, the tables' sheets, help boxes.
    void redraw(const rvx::MenuPath& previousPath);
    void drawPath(std::size_t start, const rvx::MenuPath* previousPath);
    void buildSheet(int tableCode);
    void drawTable(int tableCode);
    // The table built anew from the image and drawn (Load's showTable).
    void showTable(int tableCode);
    void showHelp(int number);
    void showHelpLines(std::vector<std::string> lines);
    // Puts the start directory back, clears the screen and ends the program.
    [[noreturn]] void endProgram();

    // What start-up was given, the outside world, and the run so far.
    const Settings settings_;
    rvx::Console& console_;
    Platform& platform_;
    RunState run_;
    // The status line and the error it shows.
    rvx::ErrorTable errorTable_;
    rvx::ErrorState errors_;
    rvx::Ui ui_;
    // The image, the radio's state over it and the changes to it.
    rvx::ImageTables imageTables_;
    rvx::MemoryImage image_;
    radio::RadioState radio_;
    Changes changes_;
    // The screens: the menus, the tables.
    Menus menus_;
    rvx::MenuEngine menuEngine_;
    TableState tables_;
    rvx::DriveTable drives_;  // built at start-up and after every shell
    KeptByKeys keptByKeys_;   // what F5 copied on MEMORY and WX
    // Whether the status line said that the shell's directory is not followed.
    bool shellUnfollowedSaid_ = false;
    // The channel list named on the command line until the first pass loads it.
    std::string startList_;
};

}  // namespace kt
