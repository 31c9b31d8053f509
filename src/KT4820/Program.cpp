#include "Program.h"

#include "MenuTables.h"
#include "boxes/Boxes.h"
#include "clonefile/CloneFile.h"
#include "os/Paths.h"

namespace kt {

rvx::Menu* Menus::byCode(int pathCode) {
    switch (pathCode) {
        case code::kTopMenu: return &top;
        case code::kFile: return &file;
        case code::kScreen: return &screen;
        case code::kClone: return &clone;
        case code::kPrint: return &print;
        case code::kPort: return &port;
        default: return nullptr;
    }
}

Program::Program(Settings s, rvx::Console& con, rvx::Keyboard& keyboard, Platform& plat)
    : settings(std::move(s)),
      console(con),
      ui(con, keyboard, errors, errorTable),
      platform(plat),
      menuEngine(ui, settings.menuPath, settings.fallbackPath),
      radio(image) {
    ui.setTitle(settings.title());
    ui.bind(settings.currentFileName, settings.menuPath);
    ui.quit = [this] { quitProgram(); };
    ui.confirmQuit = [this] { return changesMayGo(); };
    ui.terminating = [this] {
        if (imageModified()) backUpImage("unsaved");
    };
    ui.modified = [this] { return imageModified(); };
    ui.drawScreen = [this] { drawScreen(); };
    // Load's walk changes the directory names are looked up and saved in:
    // the status line shows it, relative to the start directory.
    ui.fileNameShown = [this](const std::string& name, std::size_t width) {
        std::string current;
        if (platform.directories.currentDirectory(current) != 0) current.clear();
        return rvx::nameFromStart(current, settings.startDirectory, name, width);
    };
    menuEngine.help = [this](int number) { showHelp(number); };
    radio.vr40 = settings.vr40;
    radio.expert = settings.expert;
}

void Program::printBanner() {
    console.setColours(7, 0);
    console.writeAt(1, 1, "RAVO RVX-3(Ravo Cloning Format-3) cloning software");
    console.writeAt(2, 1, settings.title() + "Ver.1.0");
}

void Program::readMenus() {
    const auto& defs = menuDefinitions();
    std::size_t pos = 0;
    for (rvx::Menu* m : {&menus.top, &menus.file, &menus.screen, &menus.clone, &menus.print,
                         &menus.port})
        rvx::readMenu(defs, pos, *m);
    menus.top.currentItem = 1;
    menus.screen.currentItem = 1;
    menus.port.currentItem = 1;
}

int Program::loadFile(const std::string& path) {
    rvx::CloneFileReport report;
    rvx::CloneFileContext ctx{platform.files, image, imageTables, errors,
                              [this](std::string_view t) { ui.showStatus(t); }, &report};
    const int e = rvx::loadCloneFile(ctx, path, settings.modelCode, settings.modelSubCode);
    // A file that ends early or holds stray characters loads, but the user
    // is told.
    if (e == 0) ui.notify(rvx::loadNotice(path, report));
    return e;
}

void Program::startUp() {
    console.setColours(7, 0);
    console.clearScreen();
    console.moveCursor(1, 1, false);
    printBanner();
    console.present();
    tables.sheet.assign(255, std::string());
    imageTables = rvx::readImageTables();
    image.create(imageTables.first, imageTables.last);
    settings.printableSet.clear();
    for (int c = 32; c <= 126; ++c) settings.printableSet.push_back(static_cast<char>(c));
    drives = rvx::buildDriveTable(platform.directories);
    if (platform.directories.currentDirectory(settings.startDirectory) != 0)
        settings.startDirectory.clear();
    settings.workingDirectory = settings.startDirectory;
    settings.portNumber = 1;
    settings.baudRate = 2400;
    settings.modelCode = "1541";
    settings.modelSubCode = "0001";
    settings.fallbackPath = "68";
    settings.menuPath = "68";
    readMenus();
    readLayouts();

    ui.writeStatusLine(7, 0, settings.currentFileName);
    settings.menuPath.clear();
    errors.clear();
    ui.showStatus(settings.currentFileName);

    if (!settings.commandLineFile.empty()) {
        std::string path = settings.commandLineFile;
        // A name the program gave ".RVX" may exist with the extension in small letters.
        if (!platform.files.exists(path) && path.size() > 4 &&
            path.compare(path.size() - 4, 4, ".RVX") == 0) {
            const std::string lower = path.substr(0, path.size() - 4) + ".rvx";
            if (platform.files.exists(lower)) path = lower;
        }
        if (loadFile(path) != 0) {
            errors.setDetail(path);
            settings.commandLineFile.clear();
        } else {
            settings.commandLineFile = path;
            settings.currentFileName = path;
        }
    }
    if (settings.commandLineFile.empty()) {
        const int kept = errors.number();
        const std::string keptDetail = errors.detail();
        if (loadFile(settings.defaultImagePath) != 0) {
            console.clearAboveStatus();
            const std::string message = "FILE ERROR:" + settings.defaultImagePath;
            console.writeAt(1, 1, message);
            throw StartupFailure(message);
        }
        errors.set(kept);
        errors.setDetail(keptDetail);
    }

    validateImage();
    history.begin(image);
    console.clearAboveStatus();
    settings.menuPath = "63";
    buildSheet(code::kCommon);
    drawTable(code::kCommon);
}

void Program::run() {
    startUp();
    for (;;) dispatchPass();
}

void Program::quitProgram() {
    std::string dir = settings.startDirectory;
    if (!dir.empty()) platform.directories.changeDirectory(dir);
    console.setColours(7, 0);
    console.clearScreen();
    console.moveCursor(1, 1, true);
    console.present();
    throw rvx::ProgramEnd{0};
}

void Program::showHelp(int number) {
    std::vector<std::string> lines = helpText(number);
    if (lines.empty()) lines.push_back("No help for this item.");
    const int keepFg = console.foreground(), keepBg = console.background();
    console.setColours(7, 0);
    const int height = static_cast<int>(lines.size()) + 3;
    rvx::drawClearedBox(console, 10, 9, height, 56);
    console.writeAt(10, 10, "HELP");
    for (std::size_t i = 0; i < lines.size(); ++i)
        console.writeAt(11 + static_cast<int>(i), 11, lines[i]);
    console.writeAt(12 + static_cast<int>(lines.size()), 11, "Press any key.");
    ui.waitKey();
    console.setColours(keepFg, keepBg);
}

}  // namespace kt
