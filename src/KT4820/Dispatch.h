// What the dispatcher's actions reach (Dispatcher.cpp): each row of the
// dispatch table points at a free function over a DispatchState, which
// builds the narrow context of the action it runs (Actions.h) from the
// program's ActionContexts.
#pragma once

#include "Actions.h"
#include "Settings.h"
#include "card/PrintCard.h"
#include "menu/Menu.h"
#include "menu/MenuEngine.h"

namespace kt {

struct Menus {
    rvx::Menu top, file, screen, clone, print, port;
    // The menu a path code names, or null.
    rvx::Menu* byCode(int pathCode);
};

// The contexts of the actions, built from the program's state when an
// action runs (the Program gives them).
class ActionContexts {
  public:
    virtual FileActionContext fileContext() = 0;
    virtual CloneActionContext cloneContext() = 0;
    virtual ShellActionContext shellContext() = 0;
    virtual TableActionContext tableContext() = 0;
    virtual PrintActionContext printContext() = 0;
    virtual CardActionContext cardContext() = 0;
    // While the Port menu is open: the device of its highlighted item on the
    // status line.
    virtual void showPortChoice() = 0;
    // The program's one way out (Program::leave); returns only when the
    // user chose to stay.
    virtual void leave(rvx::EndCause cause) = 0;

  protected:
    ~ActionContexts() = default;
};

struct DispatchState {
    rvx::MenuEngine& menuEngine;
    Menus& menus;
    Settings& settings;  // the menu path, the port number
    ImageChanges& changes;
    ActionContexts& contexts;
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
