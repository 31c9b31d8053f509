// The menu engine: runs the menus' key scripts.
//
// A key press becomes a key name ("^U" up, "^D" down, "^R" right, "^L" left,
// "^Q" Esc, "^E" Enter, "^H" F1, or the key in capitals); the name is looked
// up in the open menu's key script, and its binding goes in front of the
// pending queue. Tokens end in ":"; a token that begins with a small letter is
// a command:
//   n XX YY  current item + 1; above XX it becomes YY
//   b XX YY  current item - 1; below XX it becomes YY
//   m XX     current item := XX
//   c XX     append XX to the menu path (open a pull-down, choose an action)
//   j XX     menu path := XX (switch table screens, closing every menu)
//   r        remove the last code of the menu path (empty: the fallback code)
//   h XX     help on XX
// Each menuStep() runs one token on the menu that the path it is given names
// at that moment, so a binding can close one menu and go on in another. The engine
// never draws menus and never acts on a choice: it changes the current item
// and the menu path, and the dispatcher draws and acts.
//
// The engine reads its keys itself, through Ui::waitKey, rather than being
// fed them: a menu is a piece of the user interface, and the key wait (with
// its resize and status-line handling) is the one every input widget uses.
// Nothing below the program's user interface runs a menu.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "menu/Menu.h"
#include "menu/MenuPath.h"
#include "status/Ui.h"

namespace rvx {

class MenuEngine {
  public:
    // fallbackCode: the path that r leaves when it removes the last code.
    MenuEngine(Ui& ui, int fallbackCode);

    // One step of the queue on menu, changing path; true when the queue is
    // empty afterwards.
    bool menuStep(Menu& menu, MenuPath& path);
    std::string readMenuKey();
    std::string lookupKey(const std::string& token, const Menu& menu) const;
    void runCommand(const std::string& token, Menu& menu, MenuPath& path);

    const std::string& pending() const { return pending_; }

    // Shows help for a help number (h XX) and waits for a key.
    std::function<void(int)> help;
    // An extended key no script names (a function key): true when the
    // program took it and drew over the screen (a box it showed until a
    // key), which is then drawn anew. Not set: such keys do nothing.
    std::function<bool(const std::string& key)> otherKey;
    // True once after help drew over the screen, which must be drawn anew.
    bool takeScreenDisturbed() { return std::exchange(screenDisturbed_, false); }

  private:
    Ui& ui_;
    int fallbackCode_;
    std::string pending_;
    bool screenDisturbed_ = false;
};

}  // namespace rvx
