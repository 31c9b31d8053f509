// The table editor: the full-screen editor of one table screen.
//
// It moves a highlighted current cell over the table with the arrow keys
// (and Ctrl+E, X, S, D) and the page keys, scrolling the window when needed;
// any other one-character key opens the input of the current cell (a cell of
// dashes never opens); after an input it formats the affected cells from the
// image again (the row after a FREQUENCY, COMMENT or DUP FREQ. input, the
// whole table after a COMMON input) and redraws them. Esc makes the menu path
// the table's code and the TOP MENU's and returns. A key of the
// context's key table runs its handler, which changes the image and tells
// which rows to format and draw again and where the current cell goes; any
// other extended key returns as it is, so the dispatcher draws the table again and
// calls the editor once more at the same cell: the cursor and the scroll
// origins stay in the layout. A change of the terminal's size draws the
// table anew at once, the current cell in view and highlighted.
//
// Order of calls: the table's sheet is built; then editTable() while the
// table's code is the last of the menu path.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Sheet.h"
#include "Tables.h"
#include "menu/MenuPath.h"
#include "status/Ui.h"

namespace kt {

// The input of one cell: field code, row index from 0, the cell text (in and
// out) and the opening key (in and out); gives the key that ended it.
using CellEditor =
    std::function<std::string(int fieldCode, int row, std::string& text, std::string& key)>;

// What a bound key did: the rows (index from 0) whose cells are to be formatted
// from the image and drawn again, or the whole table; where the current cell
// goes; a message for the status line (else the file name); and whether the
// editor returns to the dispatcher (the menu path names another table).
struct KeyReaction {
    std::vector<int> rows = {};
    bool wholeTable = false;
    int cursorRow = -1;   // -1: the current row stays
    int cursorField = 0;  // 0: the current field stays
    std::string message = {};
    bool leave = false;
};

// A key of the table, its one-line description for the table's help (empty:
// the help does not list it), and its handler, given the current field index
// (from 1) and row (index from 0). With `again`, the key pressed again at
// once (no other key between) runs `again` instead, and once more `handle`,
// in turn.
struct KeyBinding {
    std::string key;
    std::string_view help = {};
    bool helpWithNext = false;  // the help lists it on one line with the next
    std::function<KeyReaction(int fieldIndex, int row)> handle = {};
    std::function<KeyReaction(int fieldIndex, int row)> again = {};
};

struct TableEditorContext {
    rvx::Ui& ui;
    std::vector<std::string>& sheet;
    rvx::MenuPath& menuPath;
    CellFormatter formatCell;
    CellEditor editCell;
    std::vector<KeyBinding> keys = {};
};

// Gives the key that ended it: Esc, or an extended key it does not handle.
std::string editTable(TableEditorContext& context, Table& table);

// The rows a page key moves: one less than the body area shows.
int pageSize(const ScreenLayout& layout, int screenHeight);

}  // namespace kt
