/*
 * Runs the full screen from start-up to the end, with the menu path in run_ deciding what each
 * pass does and what is drawn. startUp() makes the tables, the image and the first screen, and
 * must come before any pass; run() then repeats dispatchPass(), which lets the action of the
 * path's last code work and hands the path from before it to redraw(). Comparing the two paths
 * tells redraw() and drawPath() how much to draw and whether a table's sheet must be built again.
 * The three tables share one sheet, so buildSheet() has to run before drawTable() whenever another
 * table comes up. Nothing returns a value to end the loop: it stops by an exception.
 */
#include "Program.h"

#include <algorithm>
#include <utility>

#include "ChannelListActions.h"
#include "LayoutTables.h"
#include "MenuTables.h"
#include "Sheet.h"
#include "backup/UnsavedNote.h"
#include "boxes/Boxes.h"
#include "clonefile/CloneFile.h"
#include "console/Cp437.h"
#include "menu/MenuDraw.h"
#include "os/Paths.h"
#include "status/MessageHistory.h"

namespace kt {

// Members are built in the order the class declares them, whatever the order here. radio_ takes
// its model from settings_, and ui_, changes_ and menuEngine_ take references to other members, so
// moving a declaration in Program.h can hand one of them something not yet built.
Program::Program(Settings s, rvx::Console& con, rvx::Keyboard& keyboard, Platform& plat)
    : settings_(std::move(s)),
      console_(con),
      platform_(plat),
      ui_(con, keyboard, errors_, errorTable_, plat.clock),
      radio_(*settings_.model, image_),
      changes_(settings_, run_, ui_, radio_, imageTables_),
      menuEngine_(ui_, code::kFallback) {
    ui_.setTitle(radio_.model->title());
    ui_.bind(run_.currentFileName);
    // Depth 1 is the table screen's code with no menu over it.
    ui_.tableAlone = [this] { return run_.menuPath.depth() == 1; };
    ui_.wayOut = [this](rvx::EndCause cause) { leave(cause); };
    ui_.modified = [this] { return changes_.modified(); };
    ui_.drawScreen = [this] { drawScreen(); };
    // Load's walk changes the directory names are looked up and saved in:
    // the status line shows it, relative to the start directory.
    ui_.fileNameShown = [this](const std::string& name, std::size_t width) {
        std::string current;
        // A directory that cannot be read counts as an empty name; the file name is still shown.
        if (platform_.directories.currentDirectory(current) != 0) current.clear();
        return rvx::nameFromStart(current, run_.startDirectory, name, width);
    };
    menuEngine_.help = [this](int number) { showHelp(number); };
    menuEngine_.otherKey = [this](const std::string& key) {
        if (key != kMessagesKey) return false;
        rvx::showMessageHistory(ui_);
        return true;
    };
    changes_.save = [this] {
        FileActionContext files = fileContext();
        runSave(files);
    };
    radio_.expert = settings_.expert;
}

// The values are matched by position, so their order must follow FileActionContext. Its callbacks
// hold this, and the context must not outlive the Program.
FileActionContext Program::fileContext() {
    return {ui_,
            platform_.files,
            platform_.directories,
            drives_,
            image_,
            imageTables_,
            errors_,
            radio_,
            run_,
            changes_,
            settings_.airportDirectory,
            [this](int tableCode) { showTable(tableCode); },
            [this] {
                // Declared before the call so that it spans the whole help box, the wait for a key
                // in showHelpLines() included.
                const rvx::KeptScreen kept(console_);
                showHelp(kFileBoxHelp);
            }};
}

DispatchState Program::dispatchState() {
    // A local, gone when this function returns: the lambda under .table therefore captures a copy,
    // not a reference.
    const TableKeyContext keys{
        radio_,
        changes_.history(),
        changes_,
        tables_,
        run_.menuPath,
        keptByKeys_,
        [this](const std::vector<std::string>& lines) { showHelpLines(lines); },
        [this] { rvx::showMessageHistory(ui_); }};
    return {
        .menuEngine = menuEngine_,
        .menus = menus_,
        .run = run_,
        .changes = changes_,
        .files = fileContext(),
        .clone = {platform_.serial, platform_.clock, ui_, console_, errors_, image_, imageTables_,
                  run_, radio_, changes_},
        .shell = {ui_, console_, platform_, drives_, run_.workingDirectory, shellUnfollowedSaid_},
        .print = {ui_, console_, platform_.printer, errors_, tables_},
        .card = {ui_, console_, platform_.files, platform_.directories, errors_, image_,
                 *radio_.model, run_, settings_.airportDirectory, platform_.cardPrinter},
        .table = {ui_, tables_, run_.menuPath, radio_, changes_,
                  [keys](int tableCode) { return tableKeys(keys, tableCode); }},
        .leave = [this](rvx::EndCause cause) { leave(cause); },
    };
}

// The order matters: the model's image tables are needed to create the image, the layouts must be
// read before a sheet is built, and the image must be loaded before the COMMON table is formatted
// from it.
void Program::startUp() {
    console_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console_.clearScreen();
    console_.moveCursor(1, 1, false);
    printBanner();
    console_.present();
    tables_.sheet.assign(255, std::string());
    imageTables_ = radio_.model->imageTables;
    image_.create(imageTables_.first, imageTables_.last);
    drives_ = rvx::buildDriveTable(platform_.directories);
    // An empty start directory makes endProgram() leave the directory alone.
    if (platform_.directories.currentDirectory(run_.startDirectory) != 0)
        run_.startDirectory.clear();
    run_.workingDirectory = run_.startDirectory;
    run_.portNumber = 1;
    run_.menuPath.reset(code::kFallback);
    readMenus();
    readLayouts();

    ui_.writeStatusLine(rvx::colour::kWhite, rvx::colour::kBlack, run_.currentFileName);
    // With the path empty, a drawScreen() call during the loads finds no table to draw before its
    // sheet exists. The path becomes COMMON once they are done.
    run_.menuPath.clear();
    errors_.clear();
    ui_.showStatus(run_.currentFileName);

    // What the configuration file held that was wrong, then what the loads
    // have to say, on the status line until the first key.
    ui_.warn(settings_.configurationProblems);
    // The history begins after the load and the check of what was loaded, and is told whether the
    // image was only partly taken from the file.
    const bool partial = loadStartImage();
    validateLoaded(radio_, ui_);
    changes_.beginHistory(partial);
    // Changes kept at a hang-up since the last start, where they still are.
    std::vector<std::string> unsaved;
    // Backups that were moved or deleted since are left out of the notice.
    for (const std::string& path : rvx::takeUnsavedBackups(settings_.stateDirectory))
        if (platform_.files.exists(path)) unsaved.push_back(path);
    ui_.notifyAlso(unsavedBackupsNotice(unsaved));
    console_.clearAboveStatus();
    run_.menuPath.reset(code::kCommon);
    buildSheet(code::kCommon);
    drawTable(code::kCommon);
}

// A channel list is only remembered here: loaded stays false, so the default image is read as the
// base the list goes over. A clone file that fails takes the same way to the default image, with
// its error kept.
bool Program::loadStartImage() {
    FileActionContext files = fileContext();
    rvx::CloneFileReport report;
    changes_.noteImageOrigin(0);
    bool loaded = false;
    if (isChannelListName(settings_.commandLineFile)) {
        startList_ = settings_.commandLineFile;
    } else if (!settings_.commandLineFile.empty()) {
        // A name the program gave ".RVX" may exist with the extension in small letters.
        const std::string path = existingRvxCase(platform_.files, settings_.commandLineFile);
        loaded = loadImageFile(files, path, &report) == 0;
        if (!loaded) {
            errors_.setDetail(path);
        } else {
            run_.currentFileName = path;
            changes_.imageHolds(fileFromRoot(files, path));
            changes_.noteImageOrigin(report.firstDamagedLine());
        }
    }
    if (!loaded) {
        // Loading the default image goes through the same error state. The named file's error is
        // put aside and set again afterwards, or the user would not learn why that file is not on
        // the screen.
        const int kept = errors_.number();
        const std::string keptDetail = errors_.detail();
        if (loadImageFile(files, settings_.defaultImagePath) != 0) {
            console_.clearAboveStatus();
            const std::string message = "FILE ERROR:" + settings_.defaultImagePath;
            console_.writeAt(1, 1, rvx::cp437::shown(message));
            // run() calls startUp() outside its try block, so this failure passes without an
            // attempt to keep unsaved work.
            throw StartupFailure(message);
        }
        errors_.set(kept);
        errors_.setDetail(keptDetail);
        // The report may describe the named file that failed, not the default image now held, so
        // it is not asked.
        return false;
    }
    return report.imageDiffersFromFile();
}

void Program::loadStartList() {
    // Emptied before the load: dispatchPass() comes here as long as the name is set, and a failed
    // load would otherwise be tried again on each pass.
    const std::string name = std::exchange(startList_, std::string());
    ui_.showStatus(run_.currentFileName);  // what start-up had to say, first
    FileActionContext files = fileContext();
    loadListFile(files, name);
    // A detail the load has set itself is more exact and stays.
    if (errors_.number() != 0 && errors_.detail().empty()) errors_.setDetail(name);
    run_.menuPath.keepFirst();
    // An empty previous path holds no table, so drawPath() builds the sheet again with the
    // channels just loaded.
    redraw(rvx::MenuPath());
}

void Program::printBanner() {
    console_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console_.writeAt(1, 1, "RAVO RVX-3(Ravo Cloning Format-3) cloning software");
    console_.writeAt(2, 1, radio_.model->title() + "Ver.1.0");
}

void Program::readMenus() {
    const auto& defs = menuDefinitions();
    // Each readMenu() call goes on where the last one stopped, so the menus listed below must
    // stand in the order of the definitions.
    std::size_t pos = 0;
    for (rvx::Menu* m :
         {&menus_.top, &menus_.file, &menus_.screen, &menus_.clone, &menus_.print, &menus_.port})
        rvx::readMenu(defs, pos, *m);
    menus_.top.currentItem = 1;
    menus_.screen.currentItem = 1;
    menus_.port.currentItem = 1;
}

void Program::readLayouts() {
    const bool colour = console_.colourDisplay();
    auto read = [this, colour](Table& t, int tableCode) {
        const TableDefinition d = tableDefinition(*radio_.model, tableCode);
        readLayout(d.layout, colour, t.layout, t.fields);
        // Needs the row count that readLayout() has just filled in.
        t.rowLabels = readRowLabels(d.rowLabels, t.layout.rowCount, colour);
    };
    read(tables_.memory, radio::table::kMemory);
    read(tables_.wx, radio::table::kWx);
    read(tables_.common, radio::table::kCommon);
}

// rvx::ProgramEnd must not derive from std::exception, or an ordinary Quit would be caught below
// and call keepUnsavedWork() too.
void Program::run() {
    startUp();
    try {
        for (;;) dispatchPass();
    } catch (const std::exception&) {
        // A fault the program did not foresee ends it too, but not before
        // what the user changed is kept.
        changes_.keepUnsavedWork();
        throw;
    }
}

// Code after a call of leave() runs only when the user was asked and chose to stay; otherwise
// endProgram() throws.
void Program::leave(rvx::EndCause cause) {
    if (cause == rvx::EndCause::Asked) {
        if (!changes_.mayQuit()) return;
    } else {
        changes_.keepUnsavedWork();
    }
    endProgram();
}

void Program::dispatchPass() {
    if (!startList_.empty()) return loadStartList();
    // A copy, as the action may change the path and redraw() needs the one from before.
    rvx::MenuPath previous = run_.menuPath;
    DispatchState state = dispatchState();
    for (;;) {
        ui_.showStatus(run_.currentFileName);
        const Dispatch& row = dispatchFor(run_.menuPath.lastCode());
        // False means the pass is not over: the last code is looked up again, as the action may
        // have changed it, and nothing is redrawn in between.
        if (!row.action(state)) continue;
        if (row.after == PathAfter::TableOnly) run_.menuPath.keepFirst();
        if (row.after == PathAfter::DropLast) run_.menuPath.trim();
        // Without this, a table that was already in the path would keep its old sheet although the
        // image under it has changed.
        if (row.redraw == Redraw::Rebuilt) previous.clear();
        break;
    }
    redraw(previous);
}

void Program::redraw(const rvx::MenuPath& previous) {
    const rvx::MenuPath& path = run_.menuPath;
    if (!path.valid()) return;
    // Taken on a line of its own: inside the || below it would be skipped when the screen was
    // disturbed, and the resize would turn up in a later pass.
    const bool resized = ui_.takeResized();
    const bool full = menuEngine_.takeScreenDisturbed() || resized;
    std::size_t start = 0;
    if (full) {
        console_.clearAboveStatus();
    } else if (!previous.empty() && previous.lastCode() == path.lastCode()) {
        // Same last code as before: only the topmost part is drawn. With a path of three codes,
        // start is 2 and the table and the first menu stay as they are.
        start = path.depth() - 1;
    } else if (code::isScreen(path.lastCode())) {
        console_.clearAboveStatus();
        start = path.depth() - 1;
    }
    drawPath(start, &previous);
}

void Program::drawScreen() {
    drawPath(0, nullptr);
}

// Draws from the bottom up, so that an open menu lies over its table. Codes that are neither a
// menu nor a table draw nothing. A null previous path, as drawScreen() gives, means the sheet is
// shown without being built again.
void Program::drawPath(std::size_t start, const rvx::MenuPath* previous) {
    const rvx::MenuPath& path = run_.menuPath;
    if (!path.valid()) return;
    for (std::size_t i = start; i < path.depth(); ++i) {
        const int c = path.code(i);
        if (rvx::Menu* menu = menus_.byCode(c)) {
            rvx::drawMenuBox(console_, *menu);
            rvx::drawMenuItems(console_, *menu);
        } else if (code::isTable(c)) {
            if (previous && !previous->holds(c)) buildSheet(c);
            drawTable(c);
        }
    }
}

void Program::buildSheet(int tableCode) {
    Table* table = tables_.byCode(tableCode);
    if (!table) return;
    // The kt:: is needed: inside the class the plain name finds this member function instead.
    kt::buildSheet(ui_, tables_.sheet, *table,
                   [this, tableCode](int fieldCode, int row, int& width) {
                       return radio::formatCell(radio_, tableCode, fieldCode, row, width);
                   });
}

void Program::drawTable(int tableCode) {
    if (Table* table = tables_.byCode(tableCode)) {
        console_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
        kt::drawTable(console_, tables_.sheet, table->layout);
    }
}

void Program::showTable(int tableCode) {
    console_.clearAboveStatus();
    buildSheet(tableCode);
    drawTable(tableCode);
    ui_.refreshStatus();
    ui_.showStatusAgain();
}

void Program::showHelp(int number) {
    showHelpLines(helpText(number, *radio_.model));
}

void Program::showHelpLines(std::vector<std::string> lines) {
    if (lines.empty()) lines.push_back("No help for this item.");
    // The box takes three rows more than its text. On 25 rows, 10 lines give a height of 13 and 25
    // - 1 - 13 = 11, held to row 10; 18 lines give 21 and so row 3. The top is never above row 2.
    const int height = static_cast<int>(lines.size()) + 3;
    // At row 10 as the menus have it; a longer text (a table's keys) starts
    // higher, so that the box ends above the status line.
    const int top = std::max(2, std::min(10, console_.height() - 1 - height));
    rvx::drawTextBox(console_, top, 9, 56, "HELP", lines);
    ui_.waitKey();
}

// The screen is presented before the throw, so that it is already clear when the exception leaves
// the main loop.
void Program::endProgram() {
    std::string dir = run_.startDirectory;
    if (!dir.empty()) platform_.directories.changeDirectory(dir);
    console_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    console_.clearScreen();
    console_.moveCursor(1, 1, true);
    console_.present();
    throw rvx::ProgramEnd{0};
}

}  // namespace kt
