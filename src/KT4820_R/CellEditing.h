// Cell editing, the write side of the table cells: the input of one cell
// through the choice field, and the storing of what the user chose or typed
// into the memory image.
//
// editCell() runs the cell's input at the cursor (the key that opened it is
// the first keystroke), stores only when the input ended with Enter, Space or
// Backspace (or, on a two-state or edge cell, with the typed value itself),
// re-derives the band edges after an edge cell and the DUPLEX switch after
// its row, and puts the cursor back. A text that does not convert stores
// nothing; the caller then shows the cell again from the image.
//
// Without the expert flag only ANL, BEEP and KEY LOCK of the COMMON table
// open; every other COMMON cell gives the opening key back at once.
#pragma once

#include <string>

#include "RadioState.h"
#include "status/Ui.h"

namespace radio {

// tableCode: 61, 62 or 63; fieldCode and row as for formatCell. text: in, the
// cell's text; out, the text the input ended with. key: in, the opening key;
// out (and the result), the key that ended the input (empty when a frequency
// cell cannot open because the receive edges are unusable).
std::string editCell(RadioState& radio, rvx::Ui& ui, int tableCode, int fieldCode, int row,
                     std::string& text, std::string& key);

// Whether a COMMON cell can be changed with the expert flag as it is.
bool commonCellOpen(const RadioState& radio, int fieldCode, int row);

}  // namespace radio
