// The File and Print actions of the dispatcher: Load, Save, Dos, Print.
#include "Actions.h"
#include "Channel.h"
#include "clonefile/CloneFile.h"
#include "filedialog/FileDialog.h"
#include "os/Shell.h"
#include "printing/PrintSheet.h"

namespace kt {
namespace {

int fileDialog(FileActionContext& ctx, std::string& name) {
    rvx::FileDialogContext dialog{ctx.ui, ctx.directories, ctx.drives, ctx.settings.printableSet};
    return rvx::fileDialog(dialog, name);
}

rvx::CloneFileContext cloneFileContext(FileActionContext& ctx) {
    return {ctx.files, ctx.image, ctx.imageTables, ctx.errors,
            [&ui = ctx.ui](std::string_view t) { ui.showStatus(t); }};
}

}  // namespace

int loadImageFile(FileActionContext& ctx, const std::string& path) {
    rvx::CloneFileContext file = cloneFileContext(ctx);
    return rvx::loadCloneFile(file, path, ctx.settings.modelCode, ctx.settings.modelSubCode);
}

std::string existingRvxCase(rvx::FileSystem& files, const std::string& path) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".RVX") == 0 && !files.exists(path)) {
        const std::string lower = path.substr(0, path.size() - 4) + ".rvx";
        if (files.exists(lower)) return lower;
    }
    return path;
}

void runLoad(FileActionContext& ctx) {
    std::string name = "*.RVX";
    if (fileDialog(ctx, name) != rvx::kNameChosen) return;
    // A name the dialog gave ".RVX" may exist with the extension in small letters.
    name = existingRvxCase(ctx.files, name);
    // A file that fails part-way would leave the image half old, half new:
    // the image the user had is put back, and the error is shown.
    const rvx::MemoryImage before = ctx.image;
    if (loadImageFile(ctx, name) == 0) {
        ctx.settings.currentFileName = name;
        radio::validateImage(ctx.radio);
    } else {
        ctx.image = before;
    }
}

void runSave(FileActionContext& ctx) {
    std::string name = ctx.settings.currentFileName;
    if (fileDialog(ctx, name) != rvx::kNameChosen) return;
    rvx::CloneFileContext file = cloneFileContext(ctx);
    if (rvx::saveCloneFile(file, name, ctx.settings.modelCode, ctx.settings.modelSubCode) == 0) {
        ctx.settings.currentFileName = name;
        radio::validateImage(ctx.radio);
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
    platform.shell->run(ended);
    if (platform.resumeTerminal) platform.resumeTerminal();
    console.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console.clearScreen();
    console.moveCursor(1, 1, false);

    ctx.drives = rvx::buildDriveTable(dirs);
    ctx.workingDirectory = ended;
    if (haveBefore) dirs.changeDirectory(before);
}

void runPrint(const TableState& tables, rvx::PrintSpooler* printer, rvx::ErrorState& errors) {
    rvx::printSheet(tables.sheet, printer, errors);
}

}  // namespace kt
