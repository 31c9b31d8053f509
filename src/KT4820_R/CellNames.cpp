/*
 * Walks the model's tables and builds one entry per cell with the name that messages use, counting
 * rows from 0 in the entry but channels from 1 in the name.
 */
#include "CellNames.h"

#include "Cells.h"

namespace radio {

std::string channelCellName(const Model& model, int n, int fieldCode) {
    // A field code that the model lacks still gives a name, just "channel 7".
    if (const MemoryColumn* c = model.column(fieldCode))
        return "channel " + std::to_string(n) + " " + std::string(c->heading);
    return "channel " + std::to_string(n);
}

std::vector<NamedCell> namedCells(const Model& model) {
    std::vector<NamedCell> cells;
    for (int row = 0; row < model.map.channelCount; ++row)
        for (const MemoryColumn& c : model.memoryColumns)
            cells.push_back({table::kMemory, c.fieldCode, row, c.width,
                             channelCellName(model, row + 1, c.fieldCode)});
    for (int row = 0; row < model.map.wxChannelCount; ++row)
        cells.push_back({table::kWx, fieldcode::kLockOut, row, 1,
                         "WX channel " + std::to_string(row + 1) + " LOCK-OUT"});
    // The position in commonRows is the row number of the cell, so a row with two values yields
    // two cells with the same number.
    int row = 0;
    for (const CommonRow& r : model.commonRows) {
        const std::string name = "COMMON " + std::string(r.name);
        if (r.twoValues()) {
            cells.push_back({table::kCommon, fieldcode::kFirstValue, row, 10, name + " L"});
            cells.push_back({table::kCommon, fieldcode::kSecondValue, row, 10, name + " U"});
        } else {
            cells.push_back({table::kCommon, fieldcode::kFirstValue, row, 10, name});
        }
        ++row;
    }
    return cells;
}

}  // namespace radio
