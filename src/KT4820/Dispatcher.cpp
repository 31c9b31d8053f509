// The dispatch table and its rows' functions: one pass of the dispatcher
// (Program::dispatchPass) acts on the last code of the menu path, as its row
// says, until something asks for a redraw; then it trims the path as the row
// says and redraws the menus and the table screen that the path names.
#include "Channel.h"
#include "Dispatch.h"
#include "MenuCodes.h"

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

namespace {

// The dispatcher's actions; each gives true when the pass is to end and the
// screen be redrawn.

bool stepMenu(DispatchState& s) {
    return s.menuEngine.menuStep(*s.menus.byCode(s.run.menuPath.lastCode()), s.run.menuPath);
}

bool stepPortMenu(DispatchState& s) {
    showPortChoice(s.clone, s.menus.port.currentItem);
    const bool done = s.menuEngine.menuStep(s.menus.port, s.run.menuPath);
    s.run.portNumber = s.menus.port.currentItem;
    return done;
}

bool load(DispatchState& s) {
    runLoad(s.files);
    return true;
}

bool planFlight(DispatchState& s) {
    runPlanFlight(s.files);
    return true;
}

bool save(DispatchState& s) {
    runSave(s.files);
    return true;
}

bool shell(DispatchState& s) {
    runShell(s.shell);
    return true;
}

bool quit(DispatchState& s) {
    // Unsaved changes the user keeps: the File menu stays open.
    s.leave(rvx::EndCause::Asked);
    return true;
}

bool send(DispatchState& s) {
    CloneActionContext& ctx = s.clone;
    ctx.errors.set(radio::validateImage(ctx.radio));
    if (ctx.errors.number() == 0) runSend(ctx);
    return true;
}

bool receive(DispatchState& s) {
    CloneActionContext& ctx = s.clone;
    runReceive(ctx);
    // The receive's own error stays for the status line.
    const int kept = ctx.errors.number();
    radio::validateImage(ctx.radio);
    ctx.errors.set(kept);
    return true;
}

bool print(DispatchState& s) {
    runPrint(s.print);
    return true;
}

bool printCard(DispatchState& s) {
    runPrintCard(s.card);
    return true;
}

bool editTable(DispatchState& s) {
    editCurrentTable(s.table, s.run.menuPath.lastCode());
    return true;
}

bool leaveUnknownPath(DispatchState& s) {
    // A path that names no screen (the fallback path) would make every pass
    // do nothing for ever; go back to the table underneath, or to COMMON.
    rvx::MenuPath& path = s.run.menuPath;
    if (path.valid() && code::isTable(path.code(0)))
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

}  // namespace kt
