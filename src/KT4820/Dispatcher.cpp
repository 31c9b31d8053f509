// The dispatcher: one pass acts on the last code of the menu path until
// something asks for a redraw, then redraws the menus and the table screen
// that the path names.
#include <string>

#include "Program.h"
#include "menu/MenuDraw.h"

namespace kt {
namespace {

int codeAt(const std::string& path, std::size_t i) {
    return (path[i] - '0') * 10 + (path[i + 1] - '0');
}

bool validPath(const std::string& path) {
    if (path.size() < 2 || path.size() % 2 != 0) return false;
    for (char c : path)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether a code is one of the path's codes (at an odd position, from 1).
bool pathHolds(const std::string& path, int c) {
    for (std::size_t i = 0; i + 1 < path.size(); i += 2)
        if (codeAt(path, i) == c) return true;
    return false;
}

void keepFirstCode(std::string& path) { path.resize(2); }

}  // namespace

int Program::lastCode() const {
    const std::string& p = settings.menuPath;
    if (p.size() < 2) return -1;
    return codeAt(p, p.size() - 2);
}

void Program::dispatchPass() {
    std::string previous = settings.menuPath;
    bool redrawNow = false;
    while (!redrawNow) {
        ui.showStatus(settings.currentFileName);
        const int c = lastCode();
        switch (c) {
            case code::kTopMenu:
            case code::kFile:
            case code::kScreen:
            case code::kClone:
            case code::kPrint:
            case code::kPort: {
                rvx::Menu& menu = *menus.byCode(c);
                if (c == code::kPort) showPortChoice();
                redrawNow = menuEngine.menuStep(menu);
                if (c == code::kPort) settings.portNumber = menus.port.currentItem;
                break;
            }
            case code::kLoad:
                loadRow();
                keepFirstCode(settings.menuPath);
                previous.clear();
                redrawNow = true;
                break;
            case code::kSave:
                saveRow();
                keepFirstCode(settings.menuPath);
                redrawNow = true;
                break;
            case code::kDos:
                dosRow();
                keepFirstCode(settings.menuPath);
                redrawNow = true;
                break;
            case code::kQuit:
                if (changesMayGo()) quitProgram();
                settings.menuPath.resize(settings.menuPath.size() - 2);
                redrawNow = true;
                break;
            case code::kSend:
                errors.set(validateImage());
                if (errors.number() == 0) sendRow();
                keepFirstCode(settings.menuPath);
                redrawNow = true;
                break;
            case code::kReceive:
                receiveRow();
                {
                    // The receive's own error stays for the status line.
                    const int kept = errors.number();
                    validateImage();
                    errors.set(kept);
                }
                keepFirstCode(settings.menuPath);
                previous.clear();
                redrawNow = true;
                break;
            case code::kPrintCurrent:
                printRow();
                settings.menuPath.resize(settings.menuPath.size() - 2);
                redrawNow = true;
                break;
            case code::kMemory:
            case code::kWx:
            case code::kCommon:
                tableRow(c);
                redrawNow = true;
                break;
            default:
                // A path that names no screen (the fallback path) would make
                // every pass do nothing for ever; go back to the table
                // underneath, or to COMMON.
                if (validPath(settings.menuPath) && codeAt(settings.menuPath, 0) > 60 &&
                    codeAt(settings.menuPath, 0) < 64)
                    keepFirstCode(settings.menuPath);
                else
                    settings.menuPath = "63";
                redrawNow = true;
                break;
        }
    }
    redraw(previous);
}

void Program::redraw(const std::string& previous) {
    const std::string& path = settings.menuPath;
    if (!validPath(path)) return;
    const std::string last = path.substr(path.size() - 2);
    const bool full = ui.takeResized() | menuEngine.takeScreenDisturbed();
    std::size_t start = 0;
    if (full) {
        console.clearAboveStatus();
    } else if (previous.size() >= 2 && previous.compare(previous.size() - 2, 2, last) == 0) {
        start = path.size() - 2;
    } else if (codeAt(path, path.size() - 2) > 60) {
        console.clearAboveStatus();
        start = path.size() - 2;
    }
    drawPath(start, &previous);
}

void Program::drawScreen() { drawPath(0, nullptr); }

void Program::drawPath(std::size_t start, const std::string* previous) {
    const std::string& path = settings.menuPath;
    if (!validPath(path)) return;
    for (std::size_t i = start; i + 1 < path.size(); i += 2) {
        const int c = codeAt(path, i);
        if (rvx::Menu* menu = menus.byCode(c)) {
            rvx::drawMenuBox(console, *menu);
            rvx::drawMenuItems(console, *menu);
        } else if (c == code::kMemory || c == code::kWx || c == code::kCommon) {
            if (previous && !pathHolds(*previous, c)) buildSheet(c);
            drawTable(c);
        }
    }
}

}  // namespace kt
