// The File and Print actions of the dispatcher: Load, Save, Dos, Print.
#include <exception>

#include "Actions.h"
#include "Channel.h"
#include "ChannelListActions.h"
#include "clonefile/CloneFile.h"
#include "console/Keys.h"
#include "filedialog/FileDialog.h"
#include "os/Paths.h"
#include "os/Shell.h"
#include "printing/PrintSheet.h"
#include "text/Text.h"

namespace kt {
namespace {

int fileDialog(FileActionContext& ctx, std::string& name) {
    const std::string allowed = rvx::printableCharacters();
    rvx::FileDialogContext dialog{ctx.ui, ctx.directories, ctx.drives, allowed, ctx.fileBoxHelp};
    return rvx::fileDialog(dialog, name);
}

rvx::CloneFileContext cloneFileContext(FileActionContext& ctx, rvx::CloneFileReport& report) {
    return {ctx.files,
            ctx.image,
            ctx.imageTables,
            ctx.errors,
            [&ui = ctx.ui](std::string_view t) { ui.showStatus(t); },
            &report};
}

ChannelListContext channelListContext(FileActionContext& ctx) {
    return {ctx.ui, ctx.files, ctx.errors, ctx.radio, ctx.run.menuPath, ctx.changes, ctx.showTable};
}

}  // namespace

int loadImageFile(FileActionContext& ctx, const std::string& path, rvx::CloneFileReport* report) {
    rvx::CloneFileReport read;
    rvx::CloneFileContext file = cloneFileContext(ctx, read);
    const int e =
        rvx::loadCloneFile(file, path, ctx.radio.model->modelCode, ctx.radio.model->modelSubCode);
    // A file that ends early or holds stray characters loads, but the user
    // is told.
    if (e == 0) ctx.ui.notifyAlso(rvx::loadNotice(path, read));
    if (report) *report = read;
    return e;
}

std::string existingRvxCase(rvx::FileSystem& files, const std::string& path) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".RVX") == 0 && !files.exists(path)) {
        std::string lower = path.substr(0, path.size() - 4) + ".rvx";
        if (files.exists(lower)) return lower;
    }
    return path;
}

int validateLoaded(radio::RadioState& radio, rvx::Ui& ui) {
    radio::Repairs repairs;
    const int e = radio::validateImage(radio, &repairs);
    ui.notifyAlso(repairs.text());
    return e;
}

std::string fileFromRoot(FileActionContext& ctx, const std::string& name) {
    std::string current;
    if (ctx.directories.currentDirectory(current) != 0) current.clear();
    return rvx::absolutePath(current, name);
}

void runLoad(FileActionContext& ctx) {
    std::string name = "*.RVX";
    if (fileDialog(ctx, name) != rvx::kNameChosen) return;
    // A channel list goes into the image as one step that can be undone; a
    // clone file replaces the image, so unsaved changes are asked about first.
    if (isChannelListName(name)) return loadListFile(ctx, name);
    if (!ctx.changes.changesMayGo()) return;
    // A name the dialog gave ".RVX" may exist with the extension in small letters.
    name = existingRvxCase(ctx.files, name);
    // A file that fails part-way would leave the image half old, half new:
    // the image the user had is put back, and the error is shown.
    const rvx::MemoryImage before = ctx.image;
    rvx::CloneFileReport report;
    if (loadImageFile(ctx, name, &report) == 0) {
        ctx.run.currentFileName = name;
        validateLoaded(ctx.radio, ctx.ui);
        ctx.changes.beginHistory(report.imageDiffersFromFile());
        ctx.changes.imageHolds(fileFromRoot(ctx, name));
        ctx.changes.noteImageOrigin(report.firstDamagedLine());
    } else {
        ctx.image = before;
        ctx.errors.setDetail(name);
    }
}

void loadListFile(FileActionContext& ctx, const std::string& name) {
    ChannelListContext list = channelListContext(ctx);
    loadChannelList(list, name);
}

void runPlanFlight(FileActionContext& ctx) {
    ChannelListContext list = channelListContext(ctx);
    planFlight(list, ctx.airportDirectory, ctx.now());
}

void runSave(FileActionContext& ctx) {
    std::string name = ctx.run.currentFileName;
    if (fileDialog(ctx, name) != rvx::kNameChosen) return;
    // Whatever the name, a file whose contents the image did not come from
    // (another one, the loaded one after a read) is replaced only when the
    // user says so.
    const std::string target = fileFromRoot(ctx, name);
    if (ctx.files.exists(name) && !ctx.changes.mayReplace(target, name)) return;
    if (isChannelListName(name)) {
        ChannelListContext list = channelListContext(ctx);
        return saveChannelList(list, name);
    }
    rvx::CloneFileReport report;
    rvx::CloneFileContext file = cloneFileContext(ctx, report);
    if (rvx::saveCloneFile(file, name, ctx.radio.model->modelCode, ctx.radio.model->modelSubCode) ==
        0) {
        ctx.run.currentFileName = name;
        radio::validateImage(ctx.radio);
        ctx.changes.markClean();
        ctx.changes.imageHolds(target);
        // Where it went, as the status line names the current file, beside
        // the title.
        rvx::Ui& ui = ctx.ui;
        const int room = ui.statusRoom() - 6;  // after "Saved "
        ui.notify("Saved " + (ui.fileNameShown && room > 8
                                  ? ui.fileNameShown(name, static_cast<std::size_t>(room))
                                  : name));
        if (!report.ownerKept) ui.notify(rvx::saveOwnerNotice(name));
    } else {
        ctx.errors.setDetail(rvx::saveFailureDetail(ctx.files, name, ctx.errors.number()));
    }
}

namespace {

void clearForShell(rvx::Console& console, bool cursorShown) {
    console.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console.clearScreen();
    console.moveCursor(1, 1, cursorShown);
}

// What the status line says after the shell: why it did not start, or, once
// a run, that where it ended is not known.
void sayShellOutcome(ShellActionContext& ctx, const rvx::ShellRun& run) {
    if (!run.failure.empty()) return ctx.ui.warn(run.failure);
    if (!run.unfollowed || ctx.unfollowedSaid) return;
    ctx.unfollowedSaid = true;
    ctx.ui.notify(rvx::nameOf(run.program) + " does not tell kt4820 where it ended: " +
                  "the next shell starts in " + ctx.workingDirectory + " again");
}

}  // namespace

void runShell(ShellActionContext& ctx) {
    Platform& platform = ctx.platform;
    if (!platform.shell) return;
    // A shell that cannot start is said before the screen goes.
    if (const std::string why = platform.shell->cannotStart(); !why.empty())
        return ctx.ui.warn(why);
    rvx::Directories& dirs = platform.directories;
    std::string before;
    const bool haveBefore = dirs.currentDirectory(before) == 0;
    std::string working = ctx.workingDirectory;
    if (!working.empty()) dirs.changeDirectory(working);

    clearForShell(ctx.console, true);
    ctx.console.present();
    if (platform.suspendTerminal) platform.suspendTerminal();
    std::string ended;
    const rvx::ShellRun run = platform.shell->run(ended, "Type exit to come back to kt4820.");
    if (platform.resumeTerminal) platform.resumeTerminal();
    clearForShell(ctx.console, false);

    ctx.drives = rvx::buildDriveTable(dirs);
    // Where the shell ended, the next shell starts, and the program goes on
    // there: every later file box lists it and names are looked up in it.
    if (!ended.empty()) ctx.workingDirectory = ended;
    if ((ended.empty() || dirs.changeDirectory(ended) != 0) && haveBefore)
        dirs.changeDirectory(before);
    sayShellOutcome(ctx, run);
}

std::string printerSaid(const rvx::PrintSpooler& printer) {
    std::string said = printer.failureText();
    for (char& c : said)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return std::string(rvx::trimBlanks(said));
}

PrintWait::PrintWait(rvx::PrintSpooler* printer, rvx::Ui& ui, rvx::Console& console)
    : printer_(printer) {
    if (!printer_) return;
    printer_->keepWaiting = [&ui, &console] {
        const std::string k = ui.keyboard().readKey(0);
        if (k == rvx::keys::Resize) ui.terminalResized();
        if (k == rvx::keys::Terminate) ui.leave(rvx::EndCause::Terminated);
        if (k == rvx::keys::CtrlC) ui.leave(rvx::EndCause::Asked);
        if (k == rvx::keys::Resize || k == rvx::keys::CtrlC) console.present();
        return k != rvx::keys::Esc;
    };
}

PrintWait::~PrintWait() {
    if (!printer_) return;
    if (std::uncaught_exceptions() > 0) {
        printer_->keepWaiting = [] { return false; };
        printer_->end();
    }
    printer_->keepWaiting = nullptr;
}

void runPrint(PrintActionContext& ctx) {
    rvx::Ui& ui = ctx.ui;
    ui.showStatus("Printing ...");
    ctx.console.present();
    int printed = 0;
    {
        const PrintWait wait(ctx.printer, ctx.ui, ctx.console);
        printed = rvx::printSheet(ctx.tables.sheet, ctx.printer, ctx.errors);
    }
    if (ctx.printer && ctx.errors.number() != 0) ctx.errors.setDetail(printerSaid(*ctx.printer));
    if (printed == 0)
        // Every row of the sheet and the empty line after them.
        ui.notify("Printed " + std::to_string(ctx.tables.sheet.size()) + " lines");
}

}  // namespace kt
