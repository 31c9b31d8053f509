// The input widgets, drawn in place at the cursor where they are called:
//
// - lineEdit: a one-line text field with a window that scrolls sideways,
//   insert and overwrite modes (the mode is Ui::overwriteMode, shared by every
//   line editor for the whole run) and a set of allowed characters;
//   LineField, the same one key at a time, for a field among others;
// - choiceEdit: the input of one table cell: Space and Backspace step through
//   a list of fixed-width items, a typed character picks an item, or free
//   entry through lineEdit is matched against the list;
// - findOption: the position of an item in an option list;
// - pickList: a framed vertical list with a moving highlight; ListView, its
//   page one key at a time, for a list inside a larger box.
//
// All read keys with Ui::waitKey and give back the key that ended them.
#pragma once

#include <functional>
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
// Besides the arrows, Home, End, Ins, Del and Backspace, the editor takes the
// line-editing keys of a shell: Ctrl+A to the start, Ctrl+E to the end,
// Ctrl+U clears to the start, Ctrl+K to the end, Ctrl+W removes the word
// before the cursor. As a first key they are given back, like any key that
// is not typing (so a table keeps its own meaning for them).
std::string lineEdit(Ui& ui, std::string& text, int maxLength, int visibleWidth, int& cursor,
                     int& origin, std::string& key, std::string_view allowed);

// The line editor one key at a time, for a field among others in a box
// (lineEdit is this in a wait of its own). The caller keeps the text, the
// cursor and the origin as lineEdit's caller does, and a Ui::TextInput alive
// while the field takes keys, so that a paste goes into it.
class LineField {
  public:
    LineField(Ui& ui, std::string& text, int maxLength, int visibleWidth, int& cursor, int& origin,
              std::string_view allowed);
    // The window at (row, col), with the cursor in it in the mode's shape;
    // with markedFrom, the text from that position to its last character
    // highlighted (a name offered, which typing replaces).
    void draw(int row, int col, int markedFrom = 0);
    // Acts on one key as lineEdit does; false for a key that is not the
    // editor's (Esc, Enter, Up, Down, Tab, function keys, characters not
    // allowed), which changes nothing.
    bool act(const std::string& key);

  private:
    // Positions count bytes; a character of a text from outside (a UTF-8
    // file name) takes its bytes together, moves as one and shows in one
    // column as the status line shows it.
    int charLength(int pos) const;        // the bytes of the character at pos (1 at least)
    int before(int pos) const;            // where the character before pos begins
    int columns(int from, int to) const;  // the characters from from up to to
    int back(int pos, int count) const;   // count characters before pos (not before 1)
    void type(char c);
    // The window brought to a cursor that jumped: the cursor in it, or in
    // the column after it when it stands after the text's last position.
    void bringCursorIntoView();

    Ui& ui_;
    std::string& text_;
    int maxLength_, visibleWidth_;
    int& cursor_;
    int& origin_;
    std::string_view allowed_;
};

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

// The pick list's page one key at a time, for a list inside a larger box
// (pickList is this in a frame and a wait of its own): rows rows of width
// columns from (top, left), item first in the first row, the selected one
// (from 1) highlighted.
struct ListView {
    int top = 1, left = 1, rows = 0;
    std::size_t width = 0;
    int selected = 1, first = 1;
    // Each row filled with blanks to the width; highlight false draws the
    // selected item as the others.
    void draw(Ui& ui, const std::vector<std::string>& items, bool highlight = true) const;
    // Down (Ctrl+X) or Up (Ctrl+E): the selection one item on or back within
    // count items, and the page with it; false for any other key.
    bool move(const std::string& key, int count);
    // The selection and the page a page on (pages 1) or back (-1).
    void page(int pages, int count);
    // The selection and the page within count items (the list changed).
    void fit(int count);
};

// A framed list with its top-left corner at the cursor; items are equally
// wide; selected (1 to items.size()) is in and out. The cursor is hidden while
// the list waits and comes back, as it was, at the corner. shown, when set,
// is told the selected item each time the list waits for a key (to say more
// of it on the status line). Gives Enter or Esc.
std::string pickList(Ui& ui, int& selected, std::string_view title,
                     const std::vector<std::string>& items, int visibleRows, int fg, int bg,
                     const std::function<void(int selected)>& shown = {});

}  // namespace rvx
