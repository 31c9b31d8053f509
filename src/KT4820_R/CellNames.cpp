#include "CellNames.h"

#include "Cells.h"
#include "RadioMap.h"

namespace radio {
namespace {

struct Column {
    int fieldCode;
    const char* name;
    int width;
    bool vr40Only;
};
constexpr Column kMemoryColumns[] = {
    {fieldcode::kFrequency, "FREQUENCY", 7, false},
    {fieldcode::kDisplaySelect, "DISP SEL.", 1, false},
    {fieldcode::kComment, "COMMENT", 7, false},
    {fieldcode::kLockOut, "LOCK-OUT", 1, false},
    {fieldcode::kTxInhibit, "Tx INH", 1, false},
    {fieldcode::kDupFrequency, "DUP FREQ.", 7, true},
};

struct CommonRow {
    const char* name;
    bool twoValues;  // a lower (L) and an upper (U) edge
    bool vr40Only;
};
constexpr CommonRow kCommonRows[] = {
    {"RxEDGE", true, false},        {"TxEDGE", true, false},       {"ANL", false, false},
    {"BEEP", false, false},         {"KEY LOCK", false, false},    {"USABLE ch", false, false},
    {"WX ch", false, false},        {"DIAL ACTION", false, false}, {"DUPLEX function", false, true},
    {"ABSS function", false, true},
};

}  // namespace

std::string channelCellName(int n, int fieldCode) {
    for (const Column& c : kMemoryColumns)
        if (c.fieldCode == fieldCode) return "channel " + std::to_string(n) + " " + c.name;
    return "channel " + std::to_string(n);
}

std::vector<NamedCell> namedCells(bool vr40) {
    std::vector<NamedCell> cells;
    for (int row = 0; row < map::kChannelCount; ++row)
        for (const Column& c : kMemoryColumns)
            if (vr40 || !c.vr40Only)
                cells.push_back({table::kMemory, c.fieldCode, row, c.width,
                                 channelCellName(row + 1, c.fieldCode)});
    for (int row = 0; row < map::kWxChannelCount; ++row)
        cells.push_back({table::kWx, fieldcode::kLockOut, row, 1,
                         "WX channel " + std::to_string(row + 1) + " LOCK-OUT"});
    int row = 0;
    for (const CommonRow& r : kCommonRows) {
        if (vr40 || !r.vr40Only) {
            const std::string name = std::string("COMMON ") + r.name;
            if (r.twoValues) {
                cells.push_back({table::kCommon, fieldcode::kFirstValue, row, 10, name + " L"});
                cells.push_back({table::kCommon, fieldcode::kSecondValue, row, 10, name + " U"});
            } else {
                cells.push_back({table::kCommon, fieldcode::kFirstValue, row, 10, name});
            }
        }
        ++row;
    }
    return cells;
}

}  // namespace radio
