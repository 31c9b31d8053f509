// The input widgets, drawn in place at the cursor where they are called:
//
// - lineEdit: a one-line text field with a window that scrolls sideways,
//   insert and overwrite modes (the mode is Ui::overwriteMode, shared by every
//   line editor for the whole run) and a set of allowed characters;
// - choiceEdit: the input of one table cell: Space and Backspace step through
//   a list of fixed-width items, a typed character picks an item, or free
//   entry through lineEdit is matched against the list;
// - findOption: the position of an item in an option list;
// - pickList: a framed vertical list with a moving highlight.
//
// All read keys with Ui::waitKey and give back the key that ended them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "status/Ui.h"

namespace rvx {

// Edits text (exactly maxLength characters afterwards, blank-filled) in a
// window of visibleWidth characters starting at the cursor's screen position.
// cursor (1 to maxLength + 1; 0 on entry means 1) and origin (the text
// position shown in the first column) are kept by the caller. key: in, a
// first key to act on or empty; out, the key that ended the edit (Esc,
// Enter, or F1, after which the caller shows its help and may edit on with
// the same cursor and origin; or a first key given back at once).
// Besides the arrows, Home, Ins, Del and Backspace, the editor takes the
// line-editing keys of a shell: Ctrl+A to the start, Ctrl+E to the end,
// Ctrl+U clears to the start, Ctrl+K to the end, Ctrl+W removes the word
// before the cursor. As a first key they are given back, like any key that
// is not typing (so a table keeps its own meaning for them).
std::string lineEdit(Ui& ui, std::string& text, int maxLength, int visibleWidth, int& cursor,
                     int& origin, std::string& key, std::string_view allowed);

// The input of one cell: options is a list of items as wide as value; extra
// the further characters free entry accepts; key: in, the key that started
// the input, out, the one that ended it; strict: only values of the list.
std::string choiceEdit(Ui& ui, std::string_view options, std::string_view extra, std::string& value,
                       std::string& key, bool strict);

// Text position (from 1) where the first item of list equal to item starts
// (item k starts at (k - 1) * width + 1), compared after trimming blanks and
// in capitals; items are item.size() wide; 0 when none. An empty item matches
// the first piece of any non-empty list.
int findOption(std::string_view list, std::string_view item);

// A framed list with its top-left corner at the cursor; items are equally
// wide; selected (1 to items.size()) is in and out. The cursor is hidden while
// the list waits and comes back, as it was, at the corner. Gives Enter or Esc.
std::string pickList(Ui& ui, int& selected, std::string_view title,
                     const std::vector<std::string>& items, int visibleRows, int fg, int bg);

}  // namespace rvx
