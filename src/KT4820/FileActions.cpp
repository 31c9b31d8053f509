// The File and Print actions of the dispatcher: Load, Save, Dos, Print.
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
    rvx::FileDialogContext dialog{ctx.ui, ctx.directories, ctx.drives, ctx.settings.printableSet,
                                  ctx.fileBoxHelp};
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
    return {ctx.ui,      ctx.files,    ctx.errors, ctx.radio, ctx.settings.menuPath,
            ctx.changes, ctx.showTable};
}

}  // namespace

int loadImageFile(FileActionContext& ctx, const std::string& path, rvx::CloneFileReport* kept) {
    rvx::CloneFileReport report;
    rvx::CloneFileContext file = cloneFileContext(ctx, report);
    const int e =
        rvx::loadCloneFile(file, path, ctx.radio.model->modelCode, ctx.radio.model->modelSubCode);
    // A file that ends early or holds stray characters loads, but the user
    // is told.
    if (e == 0) ctx.ui.notifyAlso(rvx::loadNotice(path, report));
    if (kept) *kept = report;
    return e;
}

std::string existingRvxCase(rvx::FileSystem& files, const std::string& path) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".RVX") == 0 && !files.exists(path)) {
        const std::string lower = path.substr(0, path.size() - 4) + ".rvx";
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
    if (isChannelListName(name)) {
        ChannelListContext list = channelListContext(ctx);
        return loadChannelList(list, name);
    }
    if (!ctx.changes.changesMayGo()) return;
    // A name the dialog gave ".RVX" may exist with the extension in small letters.
    name = existingRvxCase(ctx.files, name);
    // A file that fails part-way would leave the image half old, half new:
    // the image the user had is put back, and the error is shown.
    const rvx::MemoryImage before = ctx.image;
    rvx::CloneFileReport report;
    if (loadImageFile(ctx, name, &report) == 0) {
        ctx.settings.currentFileName = name;
        validateLoaded(ctx.radio, ctx.ui);
        ctx.changes.beginHistory(report.imageDiffersFromFile());
        ctx.changes.imageHolds(fileFromRoot(ctx, name));
        ctx.changes.noteImageOrigin(report.firstDamagedLine());
    } else {
        ctx.image = before;
        ctx.errors.setDetail(name);
    }
}

void runSave(FileActionContext& ctx) {
    std::string name = ctx.settings.currentFileName;
    if (fileDialog(ctx, name) != rvx::kNameChosen) return;
    // Whatever the name, a file whose contents the image did not come from
    // (another one, the loaded one after a read) is replaced only when the
    // user says so.
    const std::string target = fileFromRoot(ctx, name);
    if (target != ctx.settings.imageFile && ctx.files.exists(name) &&
        !ctx.changes.confirmReplace(name))
        return;
    if (isChannelListName(name)) {
        ChannelListContext list = channelListContext(ctx);
        return saveChannelList(list, name);
    }
    rvx::CloneFileReport report;
    rvx::CloneFileContext file = cloneFileContext(ctx, report);
    if (rvx::saveCloneFile(file, name, ctx.radio.model->modelCode, ctx.radio.model->modelSubCode) ==
        0) {
        ctx.settings.currentFileName = name;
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
        ctx.errors.setDetail(name);
    }
}

void runShell(ShellActionContext& ctx) {
    Platform& platform = ctx.platform;
    rvx::Console& console = ctx.console;
    if (!platform.shell) return;
    rvx::Directories& dirs = platform.directories;
    std::string before;
    const bool haveBefore = dirs.currentDirectory(before) == 0;
    std::string working = ctx.workingDirectory;
    if (!working.empty()) dirs.changeDirectory(working);

    console.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console.clearScreen();
    console.moveCursor(1, 1, true);
    console.present();
    if (platform.suspendTerminal) platform.suspendTerminal();
    std::string ended = ctx.workingDirectory;
    platform.shell->run(ended, "Type exit to come back to kt4820.");
    if (platform.resumeTerminal) platform.resumeTerminal();
    console.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console.clearScreen();
    console.moveCursor(1, 1, false);

    ctx.drives = rvx::buildDriveTable(dirs);
    ctx.workingDirectory = ended;
    if (haveBefore) dirs.changeDirectory(before);
}

namespace {

// The command's own words, as plain printable text.
std::string printerSaid(const rvx::PrintSpooler& printer) {
    std::string said = printer.failureText();
    for (char& c : said)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return std::string(rvx::trimBlanks(said));
}

}  // namespace

bool runPrint(PrintActionContext& ctx) {
    rvx::PrintSpooler* printer = ctx.printer;
    rvx::Ui& ui = ctx.ui;
    // While the printer is waited for, Esc stops the waiting (the command is
    // ended), and Ctrl+C ends the program once the command has gone.
    bool quit = false;
    if (printer) {
        printer->keepWaiting = [&ctx, &ui, &quit] {
            const std::string k = ui.keyboard().readKey(0);
            if (k == rvx::keys::Resize) {
                ui.terminalResized();
                ctx.console.present();
            }
            if (k == rvx::keys::CtrlC) quit = true;
            // A termination request stays with the keyboard: the next key
            // wait ends the program.
            return k != rvx::keys::Esc && k != rvx::keys::Terminate && !quit;
        };
    }
    ui.showStatus("Printing ...");
    ctx.console.present();
    const int printed = rvx::printSheet(ctx.tables.sheet, printer, ctx.errors);
    if (printer) {
        printer->keepWaiting = nullptr;
        if (ctx.errors.number() != 0) ctx.errors.setDetail(printerSaid(*printer));
    }
    if (quit) return true;
    if (printed == 0)
        // Every row of the sheet and the empty line after them.
        ui.notify("Printed " + std::to_string(ctx.tables.sheet.size()) + " lines");
    return false;
}

}  // namespace kt
