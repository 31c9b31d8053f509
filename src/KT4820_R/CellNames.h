// Every cell of the three tables with the name messages give it: "channel 7
// FREQUENCY", "WX channel 3 LOCK-OUT", "COMMON RxEDGE L", in table order
// (MEMORY row by row, then WX, then COMMON), as the model's columns and
// rows have them (the VR-30 has no DUP FREQ. column and no DUPLEX or ABSS
// rows).
#pragma once

#include <string>
#include <vector>

#include "Model.h"

namespace radio {

struct NamedCell {
    int tableCode = 0;
    int fieldCode = 0;
    int row = 0;    // from 0
    int width = 0;  // of the cell on the table
    std::string name;
};

std::vector<NamedCell> namedCells(const Model& model);

// The name of one MEMORY column ("FREQUENCY", "DUP FREQ.") for channel n
// (from 1).
std::string channelCellName(const Model& model, int n, int fieldCode);

}  // namespace radio
