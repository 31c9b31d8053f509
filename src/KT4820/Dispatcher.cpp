// The dispatcher: one pass acts on the last code of the menu path, as its row
// in the dispatch table says, until something asks for a redraw; then it
// trims the path as the row says and redraws the menus and the table screen
// that the path names.
#include <string>

#include "Channel.h"
#include "Dispatch.h"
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

// The dispatcher's actions; each gives true when the pass is to end and the
// screen be redrawn.

bool stepMenu(DispatchState& s) {
    return s.menuEngine.menuStep(*s.menus.byCode(s.settings.menuPath.lastCode()),
                                 s.settings.menuPath);
}

bool stepPortMenu(DispatchState& s) {
    s.contexts.showPortChoice();
    const bool done = s.menuEngine.menuStep(s.menus.port, s.settings.menuPath);
    s.settings.portNumber = s.menus.port.currentItem;
    return done;
}

bool load(DispatchState& s) {
    FileActionContext ctx = s.contexts.fileContext();
    runLoad(ctx);
    return true;
}

bool planFlight(DispatchState& s) {
    FileActionContext ctx = s.contexts.fileContext();
    runPlanFlight(ctx);
    return true;
}

bool save(DispatchState& s) {
    FileActionContext ctx = s.contexts.fileContext();
    runSave(ctx);
    return true;
}

bool shell(DispatchState& s) {
    ShellActionContext ctx = s.contexts.shellContext();
    runShell(ctx);
    return true;
}

bool quit(DispatchState& s) {
    // Unsaved changes the user keeps: the File menu stays open.
    s.contexts.leave(rvx::EndCause::Asked);
    return true;
}

bool send(DispatchState& s) {
    CloneActionContext ctx = s.contexts.cloneContext();
    ctx.errors.set(radio::validateImage(ctx.radio));
    if (ctx.errors.number() == 0) runSend(ctx);
    return true;
}

bool receive(DispatchState& s) {
    CloneActionContext ctx = s.contexts.cloneContext();
    runReceive(ctx);
    // The receive's own error stays for the status line.
    const int kept = ctx.errors.number();
    radio::validateImage(ctx.radio);
    ctx.errors.set(kept);
    return true;
}

bool print(DispatchState& s) {
    PrintActionContext ctx = s.contexts.printContext();
    runPrint(ctx);
    return true;
}

bool printCard(DispatchState& s) {
    CardActionContext ctx = s.contexts.cardContext();
    runPrintCard(ctx);
    return true;
}

bool editTable(DispatchState& s) {
    TableActionContext ctx = s.contexts.tableContext();
    editCurrentTable(ctx, s.settings.menuPath.lastCode());
    return true;
}

bool leaveUnknownPath(DispatchState& s) {
    // A path that names no screen (the fallback path) would make every pass
    // do nothing for ever; go back to the table underneath, or to COMMON.
    rvx::MenuPath& path = s.settings.menuPath;
    if (path.valid() && isTableCode(path.code(0)))
        path.keepFirst();
    else
        path.reset(code::kCommon);
    return true;
}

}  // namespace

const Dispatch& dispatchFor(int pathCode) {
    // clang-format off
    static const Dispatch kRows[] = {
        {.code = code::kTopMenu,      .action = stepMenu,     .after = PathAfter::AsLeft,    .redraw = Redraw::Changes},
        {.code = code::kFile,         .action = stepMenu,     .after = PathAfter::AsLeft,    .redraw = Redraw::Changes},
        {.code = code::kScreen,       .action = stepMenu,     .after = PathAfter::AsLeft,    .redraw = Redraw::Changes},
        {.code = code::kClone,        .action = stepMenu,     .after = PathAfter::AsLeft,    .redraw = Redraw::Changes},
        {.code = code::kPrint,        .action = stepMenu,     .after = PathAfter::AsLeft,    .redraw = Redraw::Changes},
        {.code = code::kPort,         .action = stepPortMenu, .after = PathAfter::AsLeft,    .redraw = Redraw::Changes},
        {.code = code::kLoad,         .action = load,         .after = PathAfter::TableOnly, .redraw = Redraw::Rebuilt},
        {.code = code::kPlanFlight,   .action = planFlight,   .after = PathAfter::TableOnly, .redraw = Redraw::Rebuilt},
        {.code = code::kSave,         .action = save,         .after = PathAfter::TableOnly, .redraw = Redraw::Changes},
        {.code = code::kDos,          .action = shell,        .after = PathAfter::TableOnly, .redraw = Redraw::Changes},
        {.code = code::kQuit,         .action = quit,         .after = PathAfter::DropLast,  .redraw = Redraw::Changes},
        {.code = code::kSend,         .action = send,         .after = PathAfter::TableOnly, .redraw = Redraw::Changes},
        {.code = code::kReceive,      .action = receive,      .after = PathAfter::TableOnly, .redraw = Redraw::Rebuilt},
        {.code = code::kPrintCurrent, .action = print,        .after = PathAfter::DropLast,  .redraw = Redraw::Changes},
        {.code = code::kPrintCard,    .action = printCard,    .after = PathAfter::DropLast,  .redraw = Redraw::Changes},
        {.code = code::kMemory,       .action = editTable,    .after = PathAfter::AsLeft,    .redraw = Redraw::Changes},
        {.code = code::kWx,           .action = editTable,    .after = PathAfter::AsLeft,    .redraw = Redraw::Changes},
        {.code = code::kCommon,       .action = editTable,    .after = PathAfter::AsLeft,    .redraw = Redraw::Changes},
    };
    // A path that names nothing of the above.
    static const Dispatch kUnknown =
        {.code = -1,                  .action = leaveUnknownPath, .after = PathAfter::AsLeft, .redraw = Redraw::Changes};
    // clang-format on
    for (const Dispatch& row : kRows)
        if (row.code == pathCode) return row;
    return kUnknown;
}

void Program::dispatchPass() {
    rvx::MenuPath previous = settings_.menuPath;
    DispatchState state{menuEngine_, menus_, settings_, *this, *this};
    for (;;) {
        ui_.showStatus(settings_.currentFileName);
        const Dispatch& row = dispatchFor(settings_.menuPath.lastCode());
        if (!row.action(state)) continue;
        if (row.after == PathAfter::TableOnly) settings_.menuPath.keepFirst();
        if (row.after == PathAfter::DropLast) settings_.menuPath.trim();
        if (row.redraw == Redraw::Rebuilt) previous.clear();
        break;
    }
    redraw(previous);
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
