// The input of one table cell on the screen: the choice field at the cursor
// (the key that opened it is the first keystroke), then the cell store with
// the text the input ended with.
//
// The text is stored only when the input ended with Enter, Space or
// Backspace, or, on a two-state or edge cell, with the typed value itself.
// A cell that does not open gives its opening key back at once; a frequency
// cell whose receive edges are unusable gives back an empty key. The cursor
// is put back where it was.
#pragma once

#include <string>

#include "CellStore.h"
#include "RadioState.h"
#include "status/Ui.h"

namespace kt {

// tableCode: 61, 62 or 63; fieldCode and row as for formatCell. text: in, the
// cell's text; out, the text the input ended with. key: in, the opening key;
// out (and the result), the key that ended the input. result, when given,
// says what the store did, in words for the status line: a refused text is
// named before the reason ("121.51: not on the 25 kHz steps"), and so is a
// text stored other than it reads ("KPAO stored as KPA-O"); a cell that
// does not open says why; left empty when nothing was offered to the store.
std::string editCell(radio::RadioState& radio, rvx::Ui& ui, int tableCode, int fieldCode, int row,
                     std::string& text, std::string& key, radio::StoreResult* result = nullptr);

}  // namespace kt
