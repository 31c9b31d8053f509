// The dispatcher's actions: what a menu item does once the menus chose it.
//
// Each action works in a context that holds only what it reaches (as the
// library's CloneFileContext, LinkContext and FileDialogContext do), so that
// a test can give it fakes; the Program builds the contexts from its state.
// The dispatcher (Dispatcher.cpp) runs an action when its code is the last
// of the menu path, and then trims the path and redraws as its row in the
// dispatch table says.
//
// FileActions.cpp: Load, Save, the shell and Print; ChannelListActions.cpp:
// Load and Save of a channel list (".CSV"); CloneActions.cpp: PC -> TR and
// PC <- TR; TableActions.cpp: the table editor on the current table.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "Platform.h"
#include "RadioState.h"
#include "RunState.h"
#include "TableEditor.h"
#include "Tables.h"
#include "console/Console.h"
#include "errors/ErrorState.h"
#include "history/EditHistory.h"
#include "image/MemoryImage.h"
#include "os/Directories.h"
#include "status/Ui.h"

namespace rvx {
struct CloneFileReport;
class SerialPorts;
class PrintSpooler;
}  // namespace rvx

namespace kt {

// The changes to the image as the actions see them: the undo history, the
// unsaved-changes guard and the backups (the Program keeps them in Changes,
// Changes.h; tests give a fake).
class ImageChanges {
  public:
    // True when the image may be replaced or dropped: it has no unsaved
    // changes, or the user saved or discarded them in the guard box.
    virtual bool changesMayGo() = 0;
    // A save over the existing file at path (from the root), as the user
    // named it: true when it may go ahead, because the image came from that
    // file or the user answered Y to "Replace NAME? (Y/N)".
    virtual bool mayReplace(const std::string& path, const std::string& name) = 0;
    // One undo step from before to the image as it is now, made at a place
    // of a table (a cell input, a channel operation, an import).
    virtual void recordStep(const rvx::MemoryImage& before, rvx::EditPlace place) = 0;
    // A new history begins with the image as it is now (a load, a receive);
    // asChanged: the image is not what was loaded, so it counts as modified.
    virtual void beginHistory(bool asChanged = false) = 0;
    // The image as it is now is the saved one (a save, a send).
    virtual void markClean() = 0;
    // The image now holds what the file at path (from the root) holds, as a
    // load or a save left it, or is in no file ("": a read from the radio).
    // A save over any other existing file asks first.
    virtual void imageHolds(const std::string& path) = 0;
    // A backup of the image ("read", "written", "unsaved"); a failure is
    // shown on the status line, never an error.
    virtual void backUpImage(const char* kind) = 0;
    // Where the image came from: a damaged clone file (line: its first
    // damaged line, CloneFileReport::firstDamagedLine) or, with 0, a whole
    // file or the radio. Said when an image is loaded or read; an edit, an
    // undo or a save does not mend bytes the file did not give.
    virtual void noteImageOrigin(int damagedLine) = 0;
    // Whether the image may go to the radio: it came whole, or the user
    // answered Y to "The image came from a damaged file (line 6). Write it
    // anyway? (Y/N)".
    virtual bool mayWriteToRadio() = 0;

  protected:
    ~ImageChanges() = default;
};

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
    RunState& run;             // the current file name, the menu path (a channel list
                               // shows MEMORY)
    ImageChanges& changes;
    std::string airportDirectory;  // where the airport data is kept (File > Plan flight)
    // The table built anew from the image and drawn (an import's warnings
    // are shown over it).
    std::function<void(int tableCode)> showTable;
    // F1 in the file name box: its help over the screen, which is then put
    // back as it was.
    std::function<void()> fileBoxHelp = {};
    // The time of day in seconds since 1970 (how old the airport data is).
    std::function<std::int64_t()> now = [] {
        return static_cast<std::int64_t>(std::time(nullptr));
    };
};

// Loads a clone file into the image; the error number (the image may be
// partly new after a failure). A file that loads with something to say
// (it ends early, holds stray characters) is noted on the status line.
// report, when given, tells whether the image is what the file holds.
int loadImageFile(FileActionContext& ctx, const std::string& path,
                  rvx::CloneFileReport* report = nullptr);
// A path ending in ".RVX" that does not exist, where the same name with
// ".rvx" does: that name; otherwise the path as it is.
std::string existingRvxCase(rvx::FileSystem& files, const std::string& path);
// The file a name leads to from the current directory, as a path from the
// root.
std::string fileFromRoot(FileActionContext& ctx, const std::string& name);

// Validates an image just loaded or read (radio::validateImage), and says on
// the status line what that repaired, once: the tables drawn afterwards
// change nothing. The validation's answer.
int validateLoaded(radio::RadioState& radio, rvx::Ui& ui);

// File > Load: the dialog offers "*.RVX"; a file that fails part-way leaves
// the image as it was before. Unsaved changes are asked about before a
// clone file replaces the image; a channel list goes in as one undo step.
void runLoad(FileActionContext& ctx);
// A channel list (a name ending in ".CSV") loaded as File > Load loads it:
// a list of channels imported into the image as one undo step, a published
// frequency list through the airport picker (ChannelListActions.h).
void loadListFile(FileActionContext& ctx, const std::string& name);
// File > Plan flight: the airport picker on the kept airport data
// (ChannelListActions.h).
void runPlanFlight(FileActionContext& ctx);
// File > Save: the dialog offers the current file name; an existing file
// whose contents the image did not come from (another file, or the loaded
// one after a read from the radio) is replaced only when the user says so.
void runSave(FileActionContext& ctx);

// File > Dos: the user's shell in the last working directory. Where it ended
// becomes the working directory and the program's current directory, so the
// next shell and every later file box start there. A shell that cannot
// start is said on the status line with the reason; that where a shell
// ended cannot be known (a shell without a hook, os/ShellHook.h) is said
// once a run.
struct ShellActionContext {
    rvx::Ui& ui;
    rvx::Console& console;
    Platform& platform;  // the directories, the shell and the terminal's hand-over
    rvx::DriveTable& drives;
    std::string& workingDirectory;  // where the last shell ended
    bool& unfollowedSaid;           // the shell's directory was said not to be followed
};
void runShell(ShellActionContext& ctx);

// Print > Current: the sheet on the screen, all its rows, to the printer.
// While the printer is waited for, the status line says so and Esc stops the
// waiting. Ctrl+C and a termination take the program's way out as in any key
// wait: Ctrl+C asks first when the image has unsaved changes, while the
// printer goes on, and the print goes on when the user stays; when the
// program ends, the printer command is ended first.
struct PrintActionContext {
    rvx::Ui& ui;
    rvx::Console& console;
    rvx::PrintSpooler* printer;  // null: the system has no printer
    rvx::ErrorState& errors;
    const TableState& tables;
};
void runPrint(PrintActionContext& ctx);
// While a printer command is waited for: Esc stops the waiting (the command
// is ended), a resize redraws, and Ctrl+C and a termination take the way out
// (Ctrl+C may come back: the user stays, the print goes on). When the
// program ends meanwhile, the job is stopped rather than waited for.
class PrintWait {
  public:
    PrintWait(rvx::PrintSpooler* printer, rvx::Ui& ui, rvx::Console& console);
    ~PrintWait();
    PrintWait(const PrintWait&) = delete;
    PrintWait& operator=(const PrintWait&) = delete;

  private:
    rvx::PrintSpooler* printer_;
};
// What the printer command said of a job that failed, as plain printable
// text.
std::string printerSaid(const rvx::PrintSpooler& printer);

// Clone > PC -> TR and PC <- TR over the chosen port.
struct CloneActionContext {
    rvx::SerialPorts* serial;  // null: the system has no serial ports
    rvx::Clock& clock;
    rvx::Ui& ui;
    rvx::Console& console;
    rvx::ErrorState& errors;
    rvx::MemoryImage& image;
    const rvx::ImageTables& imageTables;
    const RunState& run;       // the port (the model's codes and baud rate are the radio's)
    radio::RadioState& radio;  // checked again after a receive
    ImageChanges& changes;
};
// While the Port menu is open: the device of its highlighted item (1 or 2)
// on the status line, unless an error waits there for its key.
void showPortChoice(CloneActionContext& ctx, int highlighted);
// An image from a damaged file is sent only once the user confirms; a good
// send backs the image up and counts as saved.
void runSend(CloneActionContext& ctx);
// Unsaved changes are asked about first; a receive that fails part-way puts
// the image back as it was; a good one is backed up and begins a new history
// in which the image, in no file yet, counts as changed (and, when the radio
// sent every block, the image counts as whole).
void runReceive(CloneActionContext& ctx);

// The table editor on one table screen, until Esc or a key it leaves to the
// dispatcher.
struct TableActionContext {
    rvx::Ui& ui;
    TableState& tables;
    rvx::MenuPath& menuPath;
    radio::RadioState& radio;
    ImageChanges& changes;  // each stored cell input is an undo step
    // The keys the editor binds on the table (channel operations, undo and
    // redo, help).
    std::function<std::vector<KeyBinding>(int tableCode)> keys;
};
void editCurrentTable(TableActionContext& ctx, int tableCode);

}  // namespace kt
