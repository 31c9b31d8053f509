// The dispatcher's actions: what a menu item does once the menus chose it.
//
// Each action works in a context that holds only what it reaches (as the
// library's CloneFileContext, LinkContext and FileDialogContext do); the
// Program builds the contexts from its state. The dispatcher (Dispatcher.cpp)
// runs an action when its code is the last of the menu path, and then trims
// the path and redraws as its row in the dispatch table says.
//
// FileActions.cpp: Load, Save, the shell and Print; CloneActions.cpp: PC -> TR
// and PC <- TR; TableActions.cpp: the table editor on the current table.
#pragma once

#include <string>
#include <vector>

#include "Platform.h"
#include "RadioState.h"
#include "Settings.h"
#include "Tables.h"
#include "console/Console.h"
#include "errors/ErrorState.h"
#include "image/MemoryImage.h"
#include "os/Directories.h"
#include "status/Ui.h"

namespace rvx {
class SerialPorts;
class PrintSpooler;
}  // namespace rvx

namespace kt {

// Load and Save: the file dialog, the clone file and the image it fills.
struct FileActionContext {
    rvx::Ui& ui;
    rvx::FileSystem& files;
    rvx::Directories& directories;
    const rvx::DriveTable& drives;
    rvx::MemoryImage& image;
    const rvx::ImageTables& imageTables;
    rvx::ErrorState& errors;
    radio::RadioState& radio;  // checked again after a load or a save
    Settings& settings;        // the current file name, the model codes, the name characters
};

// Loads a clone file into the image; the error number (the image may be
// partly new after a failure).
int loadImageFile(FileActionContext& ctx, const std::string& path);
// A path ending in ".RVX" that does not exist, where the same name with
// ".rvx" does: that name; otherwise the path as it is.
std::string existingRvxCase(rvx::FileSystem& files, const std::string& path);

// File > Load: the dialog offers "*.RVX"; a file that fails part-way leaves
// the image as it was before.
void runLoad(FileActionContext& ctx);
// File > Save: the dialog offers the current file name.
void runSave(FileActionContext& ctx);

// File > Dos: the user's shell in the last working directory.
struct ShellActionContext {
    rvx::Console& console;
    Platform& platform;  // the directories, the shell and the terminal's hand-over
    rvx::DriveTable& drives;
    std::string& workingDirectory;  // where the last shell ended
};
void runShell(ShellActionContext& ctx);

// Print > Current: the sheet on the screen, all its rows, to the printer.
void runPrint(const TableState& tables, rvx::PrintSpooler* printer, rvx::ErrorState& errors);

// Clone > PC -> TR and PC <- TR over the chosen port.
struct CloneActionContext {
    rvx::SerialPorts* serial;  // null: the system has no serial ports
    rvx::Clock& clock;
    rvx::Ui& ui;
    rvx::Console& console;
    rvx::ErrorState& errors;
    rvx::MemoryImage& image;
    const rvx::ImageTables& imageTables;
    const Settings& settings;  // the model codes, the baud rate and the port
};
void runSend(CloneActionContext& ctx);
void runReceive(CloneActionContext& ctx);

// The table editor on one table screen, until Esc or a key it leaves to the
// dispatcher.
struct TableActionContext {
    rvx::Ui& ui;
    TableState& tables;
    std::string& menuPath;
    radio::RadioState& radio;
};
void editCurrentTable(TableActionContext& ctx, int tableCode);

}  // namespace kt
