// The program: its state and its main loop.
//
// Principles of operation. The program owns every piece of state (settings,
// the error state, the memory image, the menus, the table layouts and the
// sheet) and passes it by reference to the parts that work on it. Start-up
// reads the command line's settings, the built-in tables and the default or
// named clone file, draws the COMMON table and then runs dispatcher passes for
// ever. Navigation lives in one text, the menu path: two-digit codes, the
// table screen underneath first (61 MEMORY, 62 WX, 63 COMMON), then 00 for the
// TOP MENU, the open pull-down and the chosen action. Each pass acts on the
// last code (a menu step, an action, or the table editor) and then redraws
// what the path names.
//
// The program ends only by throwing rvx::ProgramEnd (Quit, Ctrl+C, a
// termination signal) or StartupFailure.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "Platform.h"
#include "Settings.h"
#include "Tables.h"
#include "console/Console.h"
#include "console/Keyboard.h"
#include "errors/ErrorState.h"
#include "history/EditHistory.h"
#include "image/MemoryImage.h"
#include "menu/Menu.h"
#include "menu/MenuEngine.h"
#include "RadioState.h"
#include "status/Ui.h"

namespace kt {

struct KeyBinding;

// Start-up could not load the default image: "FILE ERROR:" and the path.
struct StartupFailure : std::runtime_error {
    explicit StartupFailure(const std::string& message) : std::runtime_error(message) {}
};

// Path codes.
namespace code {
inline constexpr int kTopMenu = 0, kFile = 10, kLoad = 11, kSave = 12, kDos = 13, kQuit = 14;
inline constexpr int kScreen = 20, kClone = 30, kSend = 31, kReceive = 32, kPort = 33;
inline constexpr int kPrint = 40, kPrintCurrent = 41;
inline constexpr int kMemory = 61, kWx = 62, kCommon = 63;
}  // namespace code

struct Menus {
    rvx::Menu top, file, screen, clone, print, port;
    // The menu a path code names, or null.
    rvx::Menu* byCode(int pathCode);
};

class Program {
public:
    Program(Settings settings, rvx::Console& console, rvx::Keyboard& keyboard, Platform& platform);

    // Start-up: everything up to the first drawn COMMON table. Throws
    // StartupFailure when the default image cannot be loaded.
    void startUp();
    // One dispatcher pass.
    void dispatchPass();
    // Start-up, then passes until the program ends.
    void run();
    // Puts the start directory back, clears the screen and ends the program.
    [[noreturn]] void quitProgram();

    // The parts of a pass, each kept by the part that owns it.
    void loadRow();
    void saveRow();
    void dosRow();
    void sendRow();
    void receiveRow();
    // While the Port menu is open: the device of its highlighted item on the
    // status line.
    void showPortChoice();
    void printRow();
    void tableRow(int tableCode);
    void redraw(const std::string& previousPath);
    // The table and the open menus the path names, drawn over the screen as
    // it is, the sheet as it stands (after a resize, under what waits).
    void drawScreen();

    // Table screens (Tables.h).
    void readLayouts();
    void buildSheet(int tableCode);
    void drawTable(int tableCode);
    int validateImage();

    // The last code of the menu path as a number.
    int lastCode() const;

    // Changes and their guard (Changes.cpp). One undo step from before to
    // the image as it is now, made at a place of a table (a cell input, a
    // channel operation, an import).
    void recordStep(const rvx::MemoryImage& before, rvx::EditPlace place);
    bool imageModified() const { return history.modified(image); }
    // True when the image may be replaced or dropped: it has no unsaved
    // changes, or the user saved or discarded them in the guard box.
    bool changesMayGo();
    // "Replace NAME? (Y/N)": true for Y.
    bool confirmReplace(const std::string& name);
    // A backup of the image ("read", "written", "unsaved"); a failure is
    // shown on the status line, never an error.
    void backUpImage(const char* kind);
    // The keys the table editor binds on a table (TableKeys.cpp).
    std::vector<KeyBinding> tableKeys(int tableCode);

    Settings settings;
    rvx::ErrorTable errorTable;
    rvx::ErrorState errors;
    rvx::Console& console;
    rvx::Ui ui;
    Platform& platform;
    rvx::ImageTables imageTables;
    rvx::MemoryImage image;
    Menus menus;
    rvx::MenuEngine menuEngine;
    radio::RadioState radio;
    TableState tables;
    rvx::DriveTable drives;  // built at start-up and after every shell
    rvx::EditHistory history;  // begun at start-up, Load and every receive
    rvx::Bytes copiedChannel;  // F5 on MEMORY
    int copiedLockOut = -1;    // F5 on WX: the lock-out bit, -1 none yet

private:
    void readMenus();
    void drawPath(std::size_t start, const std::string* previousPath);
    void showHelp(int number);
    void printBanner();
    int loadFile(const std::string& path);
    int fileDialog(std::string& name);
    char askInBox(const std::vector<std::string>& lines);
    bool guardOpen_ = false;  // the guard box waits: Ctrl+C does nothing more
};

}  // namespace kt
