#include "Program.h"

#include <algorithm>

#include "MenuTables.h"
#include "TableKeys.h"
#include "backup/UnsavedNote.h"
#include "boxes/Boxes.h"
#include "clonefile/CloneFile.h"
#include "console/Cp437.h"
#include "os/Paths.h"
#include "status/MessageHistory.h"

namespace kt {

rvx::Menu* Menus::byCode(int pathCode) {
    switch (pathCode) {
        case code::kTopMenu:
            return &top;
        case code::kFile:
            return &file;
        case code::kScreen:
            return &screen;
        case code::kClone:
            return &clone;
        case code::kPrint:
            return &print;
        case code::kPort:
            return &port;
        default:
            return nullptr;
    }
}

Program::Program(Settings s, rvx::Console& con, rvx::Keyboard& keyboard, Platform& plat)
    : settings_(std::move(s)),
      console_(con),
      ui_(con, keyboard, errors_, errorTable_, plat.clock),
      platform_(plat),
      menuEngine_(ui_, code::kFallback),
      radio_(*settings_.model, image_) {
    ui_.setTitle(radio_.model->title());
    ui_.bind(settings_.currentFileName);
    ui_.tableAlone = [this] { return settings_.menuPath.depth() == 1; };
    ui_.wayOut = [this](rvx::EndCause cause) { leave(cause); };
    ui_.modified = [this] { return imageModified(); };
    ui_.drawScreen = [this] { drawScreen(); };
    // Load's walk changes the directory names are looked up and saved in:
    // the status line shows it, relative to the start directory.
    ui_.fileNameShown = [this](const std::string& name, std::size_t width) {
        std::string current;
        if (platform_.directories.currentDirectory(current) != 0) current.clear();
        return rvx::nameFromStart(current, settings_.startDirectory, name, width);
    };
    menuEngine_.help = [this](int number) { showHelp(number); };
    menuEngine_.otherKey = [this](const std::string& key) {
        if (key != kMessagesKey) return false;
        rvx::showMessageHistory(ui_);
        return true;
    };
    radio_.expert = settings_.expert;
}

bool Program::quitUnseen() {
    // No question can be seen: the first Ctrl+C says so, the second ends the
    // program with the changes in a backup, and when that cannot be written
    // a third ends it without them.
    std::vector<std::string> first = {"The image has changes that are not saved.",
                                      "Make the window larger to save them,"};
    if (settings_.backupDirectory.empty())
        first.insert(first.end(),
                     {"or press Ctrl+C again to quit without", "them (backups are off)."});
    else
        first.insert(first.end(),
                     {"or press Ctrl+C again to quit: they are",
                      "then kept as ..._unsaved_" + std::string(backupModel()) + ".RVX in",
                      settings_.backupDirectory});
    const std::vector<std::string> shown = console_.hiddenNote();
    if (shown.empty()) {
        console_.setHiddenNote(first);
        return false;
    }
    if (shown != first || settings_.backupDirectory.empty()) return true;
    const rvx::BackupResult r = writeImageBackup("unsaved");
    if (r.reason.empty()) return true;
    console_.setHiddenNote({"The image has changes that are not saved,",
                            "and their backup could not be written:", r.reason,
                            "Make the window larger to save them, or",
                            "press Ctrl+C again to quit without them."});
    return false;
}

void Program::printBanner() {
    console_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console_.writeAt(1, 1, "RAVO RVX-3(Ravo Cloning Format-3) cloning software");
    console_.writeAt(2, 1, radio_.model->title() + "Ver.1.0");
}

void Program::readMenus() {
    const auto& defs = menuDefinitions();
    std::size_t pos = 0;
    for (rvx::Menu* m :
         {&menus_.top, &menus_.file, &menus_.screen, &menus_.clone, &menus_.print, &menus_.port})
        rvx::readMenu(defs, pos, *m);
    menus_.top.currentItem = 1;
    menus_.screen.currentItem = 1;
    menus_.port.currentItem = 1;
}

FileActionContext Program::fileContext() {
    return {ui_,
            platform_.files,
            platform_.directories,
            drives_,
            image_,
            imageTables_,
            errors_,
            radio_,
            settings_,
            *this,
            [this](int tableCode) {
                console_.clearAboveStatus();
                buildSheet(tableCode);
                drawTable(tableCode);
                ui_.refreshStatus();
                ui_.showStatusAgain();
            },
            [this] {
                const rvx::KeptScreen kept(console_);
                showHelp(kFileBoxHelp);
            }};
}

CloneActionContext Program::cloneContext() {
    return {platform_.serial, platform_.clock, ui_,       console_, errors_,
            image_,           imageTables_,    settings_, radio_,   *this};
}

PrintActionContext Program::printContext() {
    return {ui_, console_, platform_.printer, errors_, tables_};
}

CardActionContext Program::cardContext() {
    return {
        ui_,    console_,      platform_.files, platform_.directories,      errors_,
        image_, *radio_.model, settings_,       settings_.airportDirectory, platform_.cardPrinter};
}

ShellActionContext Program::shellContext() {
    return {ui_, console_, platform_, drives_, settings_.workingDirectory, shellUnfollowedSaid_};
}

TableActionContext Program::tableContext() {
    const TableKeyContext keys{
        radio_,
        history_,
        *this,
        tables_,
        settings_.menuPath,
        keptByKeys_,
        [this](const std::vector<std::string>& lines) { showHelpLines(lines); },
        [this] { rvx::showMessageHistory(ui_); }};
    return {ui_,    tables_, settings_.menuPath,
            radio_, *this,   [keys](int tableCode) { return tableKeys(keys, tableCode); }};
}

void Program::startUp() {
    console_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console_.clearScreen();
    console_.moveCursor(1, 1, false);
    printBanner();
    console_.present();
    tables_.sheet.assign(255, std::string());
    imageTables_ = radio_.model->imageTables;
    image_.create(imageTables_.first, imageTables_.last);
    settings_.printableSet = rvx::printableCharacters();
    drives_ = rvx::buildDriveTable(platform_.directories);
    if (platform_.directories.currentDirectory(settings_.startDirectory) != 0)
        settings_.startDirectory.clear();
    settings_.workingDirectory = settings_.startDirectory;
    settings_.portNumber = 1;
    settings_.menuPath.reset(code::kFallback);
    readMenus();
    readLayouts();

    ui_.writeStatusLine(rvx::colour::kWhite, rvx::colour::kBlack, settings_.currentFileName);
    settings_.menuPath.clear();
    errors_.clear();
    ui_.showStatus(settings_.currentFileName);

    // What the configuration file held that was wrong, then what the loads
    // have to say, on the status line until the first key.
    ui_.warn(settings_.configurationProblems);
    const bool partial = loadStartImage();
    validateLoaded(radio_, ui_);
    beginHistory(partial);
    // Changes kept at a hang-up since the last start, where they still are.
    std::vector<std::string> unsaved;
    for (const std::string& path : rvx::takeUnsavedBackups(settings_.stateDirectory))
        if (platform_.files.exists(path)) unsaved.push_back(path);
    ui_.notifyAlso(unsavedBackupsNotice(unsaved));
    console_.clearAboveStatus();
    settings_.menuPath.reset(code::kCommon);
    buildSheet(code::kCommon);
    drawTable(code::kCommon);
}

bool Program::loadStartImage() {
    FileActionContext files = fileContext();
    rvx::CloneFileReport report;
    noteImageOrigin(0);
    if (!settings_.commandLineFile.empty()) {
        // A name the program gave ".RVX" may exist with the extension in small letters.
        const std::string path = existingRvxCase(platform_.files, settings_.commandLineFile);
        if (loadImageFile(files, path, &report) != 0) {
            errors_.setDetail(path);
            settings_.commandLineFile.clear();
        } else {
            settings_.commandLineFile = path;
            settings_.currentFileName = path;
            imageHolds(fileFromRoot(files, path));
            noteImageOrigin(report.firstDamagedLine());
        }
    }
    if (settings_.commandLineFile.empty()) {
        const int kept = errors_.number();
        const std::string keptDetail = errors_.detail();
        if (loadImageFile(files, settings_.defaultImagePath) != 0) {
            console_.clearAboveStatus();
            const std::string message = "FILE ERROR:" + settings_.defaultImagePath;
            console_.writeAt(1, 1, rvx::cp437::shown(message));
            throw StartupFailure(message);
        }
        errors_.set(kept);
        errors_.setDetail(keptDetail);
        return false;
    }
    return report.imageDiffersFromFile();
}

void Program::run() {
    startUp();
    try {
        for (;;) dispatchPass();
    } catch (const std::exception&) {
        // A fault the program did not foresee ends it too, but not before
        // what the user changed is kept.
        keepUnsavedWork();
        throw;
    }
}

void Program::keepUnsavedWork() {
    if (imageModified()) backUpImage("unsaved");
}

void Program::leave(rvx::EndCause cause) {
    if (cause == rvx::EndCause::Asked) {
        const bool mayGo = console_.hidden() && imageModified() ? quitUnseen() : changesMayGo();
        if (!mayGo) return;
    } else {
        keepUnsavedWork();
    }
    endProgram();
}

void Program::endProgram() {
    std::string dir = settings_.startDirectory;
    if (!dir.empty()) platform_.directories.changeDirectory(dir);
    console_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console_.clearScreen();
    console_.moveCursor(1, 1, true);
    console_.present();
    throw rvx::ProgramEnd{0};
}

void Program::showHelp(int number) {
    showHelpLines(helpText(number, *radio_.model));
}

void Program::showHelpLines(std::vector<std::string> lines) {
    if (lines.empty()) lines.push_back("No help for this item.");
    const int height = static_cast<int>(lines.size()) + 3;
    // At row 10 as the menus have it; a longer text (a table's keys) starts
    // higher, so that the box ends above the status line.
    const int top = std::max(2, std::min(10, console_.height() - 1 - height));
    rvx::drawTextBox(console_, top, 9, 56, "HELP", lines);
    ui_.waitKey();
}

}  // namespace kt
