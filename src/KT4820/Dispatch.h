// What the dispatcher's actions reach (Dispatcher.cpp): each row of the
// dispatch table points at a free function over a DispatchState, which holds
// the narrow context of each action (Actions.h), built by the Program for
// each pass.
#pragma once

#include <functional>

#include "Actions.h"
#include "RunState.h"
#include "card/PrintCard.h"
#include "menu/Menu.h"
#include "menu/MenuEngine.h"

namespace kt {

struct Menus {
    rvx::Menu top, file, screen, clone, print, port;
    // The menu a path code names, or null.
    rvx::Menu* byCode(int pathCode);
};

struct DispatchState {
    rvx::MenuEngine& menuEngine;
    Menus& menus;
    RunState& run;          // the menu path, the port number
    ImageChanges& changes;  // Quit asks the guard
    FileActionContext files;
    CloneActionContext clone;
    ShellActionContext shell;
    PrintActionContext print;
    CardActionContext card;
    TableActionContext table;
    // The program's one way out (Program::leave); returns only when the
    // user chose to stay.
    std::function<void(rvx::EndCause)> leave;
};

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

// One row of the dispatch table: the path code, the action it runs (true:
// the pass ends), and what follows the action.
struct Dispatch {
    int code;
    bool (*action)(DispatchState&);
    PathAfter after;
    Redraw redraw;
};

// The row of a path code; a code of none runs the action that leaves an
// unknown path.
const Dispatch& dispatchFor(int pathCode);

}  // namespace kt
