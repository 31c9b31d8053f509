/*
 * Holds the constant table of radio models and the lookups over it. Both rows are built from the
 * same block list, memory map, identity codes and line rate; they differ in id, name, and how many
 * MEMORY columns and COMMON rows they show. The VR-30's columns and rows are the leading part of
 * the VR-40's arrays, so entries it lacks must stay at the end. kVr40Blocks has to stand above
 * kModels, because the rows parse it while they are being initialised. Lookups hand out pointers
 * and references into this static data, which callers never free.
 */
#include "Model.h"

#include "Cells.h"
#include "RadioMap.h"
#include "text/Text.h"

namespace radio {
namespace {

// The VR-40's and the VR-30's address range table, then their block list,
// as hexadecimal constants: the number of ranges, each range's first and
// last address, the number of blocks, each block's start address and length.
// clang-format off
const std::vector<std::string_view> kVr40Blocks = {
    "1",
    "&hE000", "&hE36F",
    "55",
    "&hE000", "&h10",
    "&hE010", "&h10",
    "&hE020", "&h10",
    "&hE030", "&h10",
    "&hE040", "&h10",
    "&hE050", "&h10",
    "&hE060", "&h10",
    "&hE070", "&h10",
    "&hE080", "&h10",
    "&hE090", "&h10",
    "&hE0A0", "&h10",
    "&hE0B0", "&h10",
    "&hE0C0", "&h10",
    "&hE0D0", "&h10",
    "&hE0E0", "&h10",
    "&hE0F0", "&h10",
    "&hE100", "&h10",
    "&hE110", "&h10",
    "&hE120", "&h10",
    "&hE130", "&h10",
    "&hE140", "&h10",
    "&hE150", "&h10",
    "&hE160", "&h10",
    "&hE170", "&h10",
    "&hE180", "&h10",
    "&hE190", "&h10",
    "&hE1A0", "&h10",
    "&hE1B0", "&h10",
    "&hE1C0", "&h10",
    "&hE1D0", "&h10",
    "&hE1E0", "&h10",
    "&hE1F0", "&h10",
    "&hE200", "&h10",
    "&hE210", "&h10",
    "&hE220", "&h10",
    "&hE230", "&h10",
    "&hE240", "&h10",
    "&hE250", "&h10",
    "&hE260", "&h10",
    "&hE270", "&h10",
    "&hE280", "&h10",
    "&hE290", "&h10",
    "&hE2A0", "&h10",
    "&hE2B0", "&h10",
    "&hE2C0", "&h10",
    "&hE2D0", "&h10",
    "&hE2E0", "&h10",
    "&hE2F0", "&h10",
    "&hE300", "&h10",
    "&hE310", "&h10",
    "&hE320", "&h10",
    "&hE330", "&h10",
    "&hE340", "&h10",
    "&hE350", "&h10",
    "&hE360", "&h10"
};
// clang-format on

const MemoryMap kVr40Map = {
    .channel0 = map::kChannel0,
    .channelSize = map::kChannelSize,
    .channelCount = map::kChannelCount,
    .wxChannel1 = map::kWxChannel1,
    .wxChannelCount = map::kWxChannelCount,
};

// clang-format off
constexpr MemoryColumn kVr40Columns[] = {
    {.fieldCode = fieldcode::kFrequency,     .heading = "FREQUENCY", .width = 7, .csvName = "frequency"},
    {.fieldCode = fieldcode::kDisplaySelect, .heading = "DISP SEL.", .width = 1, .csvName = "display"},
    {.fieldCode = fieldcode::kComment,       .heading = "COMMENT",   .width = 7, .csvName = "comment"},
    {.fieldCode = fieldcode::kLockOut,       .heading = "LOCK-OUT",  .width = 1, .csvName = "lockout"},
    {.fieldCode = fieldcode::kTxInhibit,     .heading = "Tx INH",    .width = 1, .csvName = "tx_inhibit"},
    {.fieldCode = fieldcode::kDupFrequency,  .heading = "DUP FREQ.", .width = 7, .csvName = "duplex_frequency"},
};
// The VR-30 has no duplex frequency.
constexpr std::span<const MemoryColumn> kVr30Columns(kVr40Columns, 5);

// Each choice string is exactly 20 characters, two items of ten padded with blanks. A missing or
// extra blank would shift the second item: here " OFF" takes six blanks after it, and " ON" seven.
constexpr std::string_view kOffOn = " OFF       ON       ";
constexpr std::string_view kOnOff = " ON        OFF      ";
constexpr std::string_view kUsable = " ALL       MEMO ONLY";
// The first item stands for a clear bit: bit 0 of E360h set means the DUPLEX function is disabled,
// the second item.
constexpr std::string_view kEnable = " ENABLE    DISABLE  ";
// CONTINUOUS fills all ten places, so the blank after it already belongs to the second item.
constexpr std::string_view kDial = "CONTINUOUS kHz ONLY ";

// The order matters, since kVr30Common is the first eight rows. A row inserted above DUPLEX
// function would push DIAL ACTION or a later row across that cut, so the 8 must change with it.
// Four rows share the byte at kOptions, whose upper bits select the band edges, so a change to one
// row's bit must leave the others as they are. The edge rows have no choices and do not use their
// bit.
constexpr CommonRow kVr40Common[] = {
    {.address = map::kRxLowEdge, .bit = 0, .name = "RxEDGE", .choices = {}, .secondAddress = map::kRxHighEdge},
    {.address = map::kTxLowEdge, .bit = 0, .name = "TxEDGE", .choices = {}, .secondAddress = map::kTxHighEdge},
    {.address = map::kAnl,     .bit = 4, .name = "ANL",             .choices = kOffOn},
    {.address = map::kBeep,    .bit = 4, .name = "BEEP",            .choices = kOnOff},
    {.address = map::kKeyLock, .bit = 4, .name = "KEY LOCK",        .choices = kOffOn},
    {.address = map::kOptions, .bit = 2, .name = "USABLE ch",       .choices = kUsable},
    {.address = map::kOptions, .bit = 1, .name = "WX ch",           .choices = kEnable},
    {.address = map::kOptions, .bit = 3, .name = "DIAL ACTION",     .choices = kDial},
    {.address = map::kOptions, .bit = 0, .name = "DUPLEX function", .choices = kEnable},
    {.address = map::kAbss,    .bit = 5, .name = "ABSS function",   .choices = kEnable},
};
// The VR-30 has neither the DUPLEX nor the ABSS function.
constexpr std::span<const CommonRow> kVr30Common(kVr40Common, 8);
// clang-format on

const Model kModels[] = {
    {
        .id = "V30",
        .name = "VR-30",
        .modelCode = "1541",
        .modelSubCode = "0001",
        .baudRate = 2400,
        .imageTables = rvx::readImageTables(kVr40Blocks),
        .map = kVr40Map,
        .memoryColumns = kVr30Columns,
        .commonRows = kVr30Common,
    },
    {
        .id = "V40",
        .name = "VR-40",
        .modelCode = "1541",
        .modelSubCode = "0001",
        .baudRate = 2400,
        .imageTables = rvx::readImageTables(kVr40Blocks),
        .map = kVr40Map,
        .memoryColumns = kVr40Columns,
        .commonRows = kVr40Common,
    },
};

}  // namespace

// A linear search over the model's own span, so a column cut from the VR-30 is not found:
// kDupFrequency gives null there and a column on the VR-40. Test the result, or ask hasColumn
// first.
const MemoryColumn* Model::column(int fieldCode) const {
    for (const MemoryColumn& c : memoryColumns)
        if (c.fieldCode == fieldCode) return &c;
    return nullptr;
}

std::string Model::title() const {
    return "KT-4820(FOR " + std::string(name) + ")";
}

// Every hyphen is dropped and all other characters are kept, so "VR-40" gives "VR40". Two models
// whose names differ only in hyphens would share a backup name.
std::string Model::backupName() const {
    std::string n;
    for (char c : name)
        if (c != '-') n.push_back(c);
    return n;
}

std::span<const Model> models() {
    return kModels;
}

// The first match wins, so ids must differ by more than case. The pointer leads into kModels and
// stays valid while the program runs.
const Model* findModel(std::string_view id) {
    for (const Model& m : kModels)
        if (rvx::equalsIgnoringCase(id, m.id)) return &m;
    return nullptr;
}

// The default is whatever row stands first, so reordering kModels changes it, and with it what
// modelOr falls back to.
const Model& defaultModel() {
    return kModels[0];
}

// An unknown id is not reported: "V50" quietly gives the VR-30. Where a wrong id must be refused,
// call findModel and test for null.
const Model& modelOr(std::string_view id) {
    const Model* m = findModel(id);
    return m ? *m : defaultModel();
}

}  // namespace radio
