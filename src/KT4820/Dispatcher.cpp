// The dispatcher: one pass acts on the last code of the menu path, as its row
// in the dispatch table says, until something asks for a redraw; then it
// trims the path as the row says and redraws the menus and the table screen
// that the path names.
#include <string>

#include "Program.h"
#include "menu/MenuDraw.h"

namespace kt {
namespace {

bool isTableCode(int c) {
    return c == code::kMemory || c == code::kWx || c == code::kCommon;
}

// A code of a screen: the tables, and the fallback path's code above them.
bool isScreenCode(int c) {
    return c >= code::kMemory;
}

// What an action leaves of the menu path.
enum class PathAfter {
    AsLeft,     // as the action left it (a menu step, the table editor)
    TableOnly,  // the table screen underneath alone: the menus close
    DropLast,   // without its last code: the pull-down stays open
};

// What the redraw after an action draws anew.
enum class Redraw {
    Changes,  // what the path changed
    Rebuilt,  // the table's sheet too, built again from the image
};

}  // namespace

// One row of the dispatch table: the path code, the action it runs (true:
// the pass ends), and what follows the action.
struct Program::Dispatch {
    int code;
    bool (Program::*action)();
    PathAfter after;
    Redraw redraw;
};

int Program::lastCode() const {
    return settings_.menuPath.lastCode();
}

const Program::Dispatch& Program::dispatchFor(int pathCode) {
    // clang-format off
    static const Dispatch kRows[] = {
        {code::kTopMenu,      &Program::stepMenu,     PathAfter::AsLeft,    Redraw::Changes},
        {code::kFile,         &Program::stepMenu,     PathAfter::AsLeft,    Redraw::Changes},
        {code::kScreen,       &Program::stepMenu,     PathAfter::AsLeft,    Redraw::Changes},
        {code::kClone,        &Program::stepMenu,     PathAfter::AsLeft,    Redraw::Changes},
        {code::kPrint,        &Program::stepMenu,     PathAfter::AsLeft,    Redraw::Changes},
        {code::kPort,         &Program::stepPortMenu, PathAfter::AsLeft,    Redraw::Changes},
        {code::kLoad,         &Program::load,         PathAfter::TableOnly, Redraw::Rebuilt},
        {code::kSave,         &Program::save,         PathAfter::TableOnly, Redraw::Changes},
        {code::kDos,          &Program::shell,        PathAfter::TableOnly, Redraw::Changes},
        {code::kQuit,         &Program::quit,         PathAfter::DropLast,  Redraw::Changes},
        {code::kSend,         &Program::send,         PathAfter::TableOnly, Redraw::Changes},
        {code::kReceive,      &Program::receive,      PathAfter::TableOnly, Redraw::Rebuilt},
        {code::kPrintCurrent, &Program::print,        PathAfter::DropLast,  Redraw::Changes},
        {code::kMemory,       &Program::editTable,    PathAfter::AsLeft,    Redraw::Changes},
        {code::kWx,           &Program::editTable,    PathAfter::AsLeft,    Redraw::Changes},
        {code::kCommon,       &Program::editTable,    PathAfter::AsLeft,    Redraw::Changes},
    };
    // A path that names nothing of the above.
    static const Dispatch kUnknown =
        {-1,                  &Program::leaveUnknownPath, PathAfter::AsLeft, Redraw::Changes};
    // clang-format on
    for (const Dispatch& row : kRows)
        if (row.code == pathCode) return row;
    return kUnknown;
}

void Program::dispatchPass() {
    rvx::MenuPath previous = settings_.menuPath;
    for (;;) {
        ui_.showStatus(settings_.currentFileName);
        const Dispatch& row = dispatchFor(lastCode());
        if (!(this->*row.action)()) continue;
        if (row.after == PathAfter::TableOnly) settings_.menuPath.keepFirst();
        if (row.after == PathAfter::DropLast) settings_.menuPath.trim();
        if (row.redraw == Redraw::Rebuilt) previous.clear();
        break;
    }
    redraw(previous);
}

bool Program::stepMenu() {
    return menuEngine_.menuStep(*menus_.byCode(lastCode()), settings_.menuPath);
}

bool Program::stepPortMenu() {
    showPortChoice();
    const bool done = menuEngine_.menuStep(menus_.port, settings_.menuPath);
    settings_.portNumber = menus_.port.currentItem;
    return done;
}

bool Program::load() {
    FileActionContext ctx = fileContext();
    runLoad(ctx);
    return true;
}

bool Program::save() {
    FileActionContext ctx = fileContext();
    runSave(ctx);
    return true;
}

bool Program::shell() {
    ShellActionContext ctx = shellContext();
    runShell(ctx);
    return true;
}

bool Program::quit() {
    // Unsaved changes the user keeps: the File menu stays open.
    if (changesMayGo()) quitProgram();
    return true;
}

bool Program::send() {
    errors_.set(validateImage());
    if (errors_.number() == 0) {
        CloneActionContext ctx = cloneContext();
        runSend(ctx);
    }
    return true;
}

bool Program::receive() {
    CloneActionContext ctx = cloneContext();
    runReceive(ctx);
    // The receive's own error stays for the status line.
    const int kept = errors_.number();
    validateImage();
    errors_.set(kept);
    return true;
}

bool Program::print() {
    PrintActionContext ctx{ui_, console_, platform_.printer, errors_, tables_};
    if (runPrint(ctx)) quitProgram();
    return true;
}

bool Program::editTable() {
    TableActionContext ctx = tableContext();
    editCurrentTable(ctx, lastCode());
    return true;
}

bool Program::leaveUnknownPath() {
    // A path that names no screen (the fallback path) would make every pass
    // do nothing for ever; go back to the table underneath, or to COMMON.
    if (settings_.menuPath.valid() && isTableCode(settings_.menuPath.code(0)))
        settings_.menuPath.keepFirst();
    else
        settings_.menuPath.reset(code::kCommon);
    return true;
}

void Program::redraw(const rvx::MenuPath& previous) {
    const rvx::MenuPath& path = settings_.menuPath;
    if (!path.valid()) return;
    const bool resized = ui_.takeResized();
    const bool full = menuEngine_.takeScreenDisturbed() || resized;
    std::size_t start = 0;
    if (full) {
        console_.clearAboveStatus();
    } else if (!previous.empty() && previous.lastCode() == path.lastCode()) {
        start = path.depth() - 1;
    } else if (isScreenCode(path.lastCode())) {
        console_.clearAboveStatus();
        start = path.depth() - 1;
    }
    drawPath(start, &previous);
}

void Program::drawScreen() {
    drawPath(0, nullptr);
}

void Program::drawPath(std::size_t start, const rvx::MenuPath* previous) {
    const rvx::MenuPath& path = settings_.menuPath;
    if (!path.valid()) return;
    for (std::size_t i = start; i < path.depth(); ++i) {
        const int c = path.code(i);
        if (rvx::Menu* menu = menus_.byCode(c)) {
            rvx::drawMenuBox(console_, *menu);
            rvx::drawMenuItems(console_, *menu);
        } else if (isTableCode(c)) {
            if (previous && !previous->holds(c)) buildSheet(c);
            drawTable(c);
        }
    }
}

}  // namespace kt
