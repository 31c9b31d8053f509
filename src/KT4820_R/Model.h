// The radio models: one row each, with everything that tells one model from
// another. A model is named by its id ("V40": the command-line switch /V40
// and the configuration file's model = V40) and shown by its name ("VR-40").
//
// A row gives the identity a clone file and the clone link carry, the line
// rate, the block list and address range of the memory image, where the
// channels and the WX channels lie in it, the MEMORY columns and the COMMON
// rows the model has. The screen layouts of each model live with the
// program's other layouts (LayoutTables.h), found by the model's id.
//
// Adding a model: a row in Model.cpp, its layouts, and the model in the tests
// that run over models().
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/MemoryImage.h"

namespace radio {

// Where the channels lie in the memory image.
struct MemoryMap {
    rvx::Address channel0 = 0;  // the work record; channel n at channel0 + channelSize * n
    int channelSize = 0;
    int channelCount = 0;         // memory channels 1 to channelCount
    rvx::Address wxChannel1 = 0;  // one byte per WX channel, bit 7 the lock-out
    int wxChannelCount = 0;

    rvx::Address channel(int n) const {
        return static_cast<rvx::Address>(channel0 + channelSize * n);
    }
    rvx::Address wxChannel(int n) const { return static_cast<rvx::Address>(wxChannel1 + n - 1); }
};

// A column of the MEMORY table: the code under it in the layout, its heading
// as messages name it ("channel 7 FREQUENCY"), its width and its name in a
// channel list.
struct MemoryColumn {
    int fieldCode = 0;
    std::string_view heading;
    int width = 0;
    std::string_view csvName;
};

// A row of the COMMON table: where its first value lives (the edge rows: the
// lower edge's first byte, and secondAddress the upper edge's), its name in
// messages, and its choices (two items of ten characters; empty for the edge
// rows, which take a frequency).
struct CommonRow {
    rvx::Address address = 0;
    int bit = 0;
    std::string_view name;
    std::string_view choices;
    rvx::Address secondAddress = 0;  // 0: the row has one value

    bool twoValues() const { return secondAddress != 0; }
};

struct Model {
    std::string_view id;                       // the switch and the configuration word: "V40"
    std::string_view name;                     // "VR-40"
    std::string_view modelCode, modelSubCode;  // the identity: "1541", "0001"
    int baudRate = 0;
    rvx::ImageTables imageTables;  // the address range and the block list
    MemoryMap map;
    std::span<const MemoryColumn> memoryColumns;
    std::span<const CommonRow> commonRows;

    // The MEMORY column of the field code, or null when the model has none.
    const MemoryColumn* column(int fieldCode) const;
    bool hasColumn(int fieldCode) const { return column(fieldCode) != nullptr; }
    int commonRowCount() const { return static_cast<int>(commonRows.size()); }
    // "KT-4820(FOR VR-40)": the title on the status line.
    std::string title() const;
    // The model as backup names have it: "VR40".
    std::string backupName() const;
};

// Every model, the VR-30 first.
std::span<const Model> models();
// The model of an id ("V40", any case), or null.
const Model* findModel(std::string_view id);
// The VR-30: the model when nothing names one.
const Model& defaultModel();
// The model of an id, or the default model.
const Model& modelOr(std::string_view id);

}  // namespace radio
