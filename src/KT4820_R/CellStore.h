// The cell store, the write side of the table cells: a text for one cell in,
// the image changed or the reason why not out. It holds every rule of what a
// cell accepts (the band edges, the 25 kHz steps, the comment characters, the
// WX numbers, channel 1 never unused, the expert gate), so that a value taken
// from the keyboard, from a channel list or from a script is stored the same
// way. No console, keyboard or widget is in reach: the interactive input
// (the choice field on the screen) lives in the program and calls this.
//
// Order of calls: cellInput() says whether and how a cell opens for input;
// storeCellText() then stores the text the input ended with. After a store
// the band edges and the DUPLEX switch of the state are current again.
#pragma once

#include <string>
#include <string_view>

#include "RadioState.h"

namespace radio {

// How the input of one cell is offered: whether it opens at all (and why
// not; a cell closed by the expert gate still tells what it would offer),
// the choice list and the further characters free entry takes, the
// width of the text, whether only the list's items are accepted, and whether
// a one-character cell stores the value typed as its opening key.
struct CellInputSpec {
    enum Closed { kOpen, kDisabled, kNotOnThisModel, kExpertOnly, kEdgesUnusable };
    Closed closed = kOpen;
    std::string choices;
    std::string extra;
    int width = 0;
    bool strict = false;
    bool typedValueStores = false;
};

// tableCode: 61, 62 or 63; fieldCode and row as for formatCell.
CellInputSpec cellInput(RadioState& radio, int tableCode, int fieldCode, int row);

// What storeCellText did: stored, or nothing changed and why in words ("not
// on the 25 kHz steps (121.500 or 121.525?)", "above the receive band edge
// 136.975"). note tells of a stored value that reads other than the text
// given: "stored as KPA-O" (KPAO typed over PAO-TWR keeps its separator),
// "stored as GUA RD", "read as 135.275" (135.27, the 25 kHz channel it names).
struct StoreResult {
    bool stored = false;
    std::string reason;
    std::string note;
};

// Stores text into the cell as the cell's input would on Enter: an item of
// the cell's choice list ("INHIBIT", "WX    7", "[118.000] ", " L") or a
// typed value ("121.5", "121,5", "wx 7", "twr-one"). Letters count as
// capitals; a text shorter than the cell is filled with blanks. Nothing
// changes unless the whole text is acceptable.
StoreResult storeCellText(RadioState& radio, int tableCode, int fieldCode, int row,
                          std::string_view text);

// Whether a COMMON cell can be changed with the expert flag as it is.
bool commonCellOpen(const RadioState& radio, int fieldCode, int row);
// The COMMON rows that can be changed without /EXPERT: "ANL, BEEP and KEY
// LOCK".
std::string rowsOpenWithoutExpert(const Model& model);

// The reason a closed cell of the model gives, in words.
std::string closedReason(const Model& model, CellInputSpec::Closed closed);

}  // namespace radio
