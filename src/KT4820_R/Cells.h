// The cells of the three table screens, read side: where a cell's value
// lives in the image (locateCell) and the text it shows (formatCell).
//
// A cell is named by the table it belongs to (61 MEMORY ch, 62 WX ch, 63
// COMMON), its field code (the number under its column in the layout) and its
// row index from 0. Cells that do not apply to a row or a model are disabled
// and show dashes. Neither changes the image: what the radio would not take
// is repaired when the image is validated (Channel.h), not when it is shown.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "RadioState.h"
#include "image/MemoryImage.h"

namespace radio {

namespace table {
inline constexpr int kMemory = 61, kWx = 62, kCommon = 63;
}  // namespace table

// Field codes of the layouts.
namespace fieldcode {
inline constexpr int kDisplaySelect = 0, kLockOut = 1, kTxInhibit = 2;
inline constexpr int kFrequency = 90, kComment = 91, kDupFrequency = 92;
inline constexpr int kFirstValue = 100, kSecondValue = 110;
}  // namespace fieldcode

struct CellLocation {
    bool disabled = false;  // no value: the cell shows dashes and cannot be edited
    rvx::Address address = 0;
    int bit = 0;  // for two-state cells
};

CellLocation locateCell(RadioState& radio, int tableCode, int fieldCode, int row);

// The choice string of a two-state cell (item 0 for bit value 0, item 1 for
// 1) and its item width; empty for other cells.
std::string_view choiceString(const Model& model, int tableCode, int fieldCode, int row);
int choiceWidth(int tableCode);

// The item of a choice string for bit value b.
std::string choiceItem(std::string_view choices, int width, int b);

// The cell's text, width characters (width is set to 10 for the COMMON
// value cells); a DISP SEL. cell of a channel without a comment gives "-".
std::string formatCell(RadioState& radio, int tableCode, int fieldCode, int row, int& width);

// The COMMENT cell's text of a channel's six comment bytes and its separator
// bit: "SFO-TWR", a blank for each 00h, "?" for a character the radio does
// not show, and "[BLANK]" when all six are 00h.
std::string commentText(const std::array<unsigned char, 6>& six, bool separator);

}  // namespace radio
