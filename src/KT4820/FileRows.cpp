// The File and Print actions of the dispatcher: Load, Save, Dos, Print.
#include "ChannelListActions.h"
#include "Program.h"
#include "clonefile/CloneFile.h"
#include "console/Keys.h"
#include "filedialog/FileDialog.h"
#include "os/Shell.h"
#include "printing/PrintSheet.h"
#include "text/Text.h"

namespace kt {

int Program::fileDialog(std::string& name) {
    rvx::FileDialogContext ctx{ui, platform.directories, drives, settings.printableSet};
    return rvx::fileDialog(ctx, name);
}

void Program::loadRow() {
    std::string name = "*.RVX";
    if (fileDialog(name) != 0) return;
    // A channel list goes into the image as one step that can be undone; a
    // clone file replaces the image, so unsaved changes are asked about first.
    if (isChannelListName(name)) return loadChannelListRow(*this, name);
    if (!changesMayGo()) return;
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
        history.begin(image);
    } else {
        image = before;
        errors.setDetail(name);
    }
}

void Program::saveRow() {
    std::string name = settings.currentFileName;
    if (fileDialog(name) != 0) return;
    if (name != settings.currentFileName && platform.files.exists(name) && !confirmReplace(name))
        return;
    if (isChannelListName(name)) return saveChannelListRow(*this, name);
    rvx::CloneFileReport report;
    rvx::CloneFileContext ctx{platform.files, image, imageTables, errors,
                              [this](std::string_view t) { ui.showStatus(t); }, &report};
    if (rvx::saveCloneFile(ctx, name, settings.modelCode, settings.modelSubCode) == 0) {
        settings.currentFileName = name;
        validateImage();
        history.markClean(image);
        // Where it went, as the status line names the current file.
        ui.notify("Saved " + (ui.fileNameShown ? ui.fileNameShown(name, 60) : name));
        if (!report.ownerKept) ui.notify(rvx::saveOwnerNotice(name));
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
    rvx::PrintSpooler* printer = platform.printer;
    // While the printer is waited for, the status line says so, Esc stops
    // the waiting (the command is ended), and Ctrl+C ends the program once
    // the command has gone.
    bool quit = false;
    if (printer) {
        printer->keepWaiting = [this, &quit] {
            const std::string k = ui.keyboard().readKey(0);
            if (k == rvx::keys::Resize) {
                ui.terminalResized();
                console.present();
            }
            if (k == rvx::keys::CtrlC) quit = true;
            // A termination request stays with the keyboard: the next key
            // wait ends the program.
            return k != rvx::keys::Esc && k != rvx::keys::Terminate && !quit;
        };
    }
    ui.showStatus("Printing ...");
    console.present();
    const int printed = rvx::printSheet(tables.sheet, printer, errors);
    if (printer) {
        printer->keepWaiting = nullptr;
        if (errors.number() != 0) {
            // The command's own words, as plain printable text.
            std::string said = printer->failureText();
            for (char& c : said)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
            errors.setDetail(std::string(rvx::trimBlanks(said)));
        }
    }
    if (quit) quitProgram();
    if (printed == 0)
        // Every row of the sheet and the empty line after them.
        ui.notify("Printed " + std::to_string(tables.sheet.size()) + " lines");
}

}  // namespace kt
