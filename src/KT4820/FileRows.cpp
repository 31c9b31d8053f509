// The File and Print actions of the dispatcher: Load, Save, Dos, Print.
#include "Program.h"
#include "clonefile/CloneFile.h"
#include "filedialog/FileDialog.h"
#include "os/Shell.h"
#include "printing/PrintSheet.h"

namespace kt {

int Program::fileDialog(std::string& name) {
    rvx::FileDialogContext ctx{ui, platform.directories, drives, settings.printableSet};
    return rvx::fileDialog(ctx, name);
}

void Program::loadRow() {
    std::string name = "*.RVX";
    if (fileDialog(name) != 0) return;
    // A name the dialog gave ".RVX" may exist with the extension in small letters.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".RVX") == 0 &&
        !platform.files.exists(name)) {
        const std::string lower = name.substr(0, name.size() - 4) + ".rvx";
        if (platform.files.exists(lower)) name = lower;
    }
    // A file that fails part-way would leave the image half old, half new:
    // the image the user had is put back, and the error is shown.
    const rvx::MemoryImage before = image;
    if (loadFile(name) == 0) {
        settings.currentFileName = name;
        validateImage();
    } else {
        image = before;
        errors.setDetail(name);
    }
}

void Program::saveRow() {
    std::string name = settings.currentFileName;
    if (fileDialog(name) != 0) return;
    rvx::CloneFileContext ctx{platform.files, image, imageTables, errors,
                              [this](std::string_view t) { ui.showStatus(t); }};
    if (rvx::saveCloneFile(ctx, name, settings.modelCode, settings.modelSubCode) == 0) {
        settings.currentFileName = name;
        validateImage();
        ui.notify("Saved " + name);
    } else {
        errors.setDetail(name);
    }
}

void Program::dosRow() {
    if (!platform.shell) return;
    rvx::Directories& dirs = platform.directories;
    std::string before;
    const bool haveBefore = dirs.currentDirectory(before) == 0;
    std::string working = settings.workingDirectory;
    if (!working.empty()) dirs.changeDirectory(working);

    console.setColours(7, 0);
    console.clearScreen();
    console.moveCursor(1, 1, true);
    console.present();
    if (platform.suspendTerminal) platform.suspendTerminal();
    std::string ended = settings.workingDirectory;
    platform.shell->run(ended);
    if (platform.resumeTerminal) platform.resumeTerminal();
    console.setColours(7, 0);
    console.clearScreen();
    console.moveCursor(1, 1, false);

    drives = rvx::buildDriveTable(dirs);
    settings.workingDirectory = ended;
    if (haveBefore) dirs.changeDirectory(before);
}

void Program::printRow() {
    if (rvx::printSheet(tables.sheet, platform.printer, errors) == 0)
        // Every row of the sheet and the empty line after them.
        ui.notify("Printed " + std::to_string(tables.sheet.size()) + " lines");
}

}  // namespace kt
