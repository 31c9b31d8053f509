// The radio models: one row each, with every fact that tells one model from
// another. A model is named by its id ("V40": the command-line switch /V40
// and the configuration file's model = V40) and shown by its name ("VR-40").
//
// A row gives the identity a clone file and the clone link carry, the line
// rate, the block list and address range of the memory image, where the
// channels and the WX channels lie in it and how many there are, the options
// byte, the bytes validation fixes, the frequency of a new channel, the
// MEMORY columns and the COMMON rows (the edge rows with where their values
// lie, their ranges and presets). The radio layer reads all of these from
// the model it is given; RadioMap.h holds only the layout of one channel
// record, which every model shares. The program's screen layouts are made
// from the columns and rows (LayoutTables.h).
//
// Adding a model with the VR-40's memory map: a row in Model.cpp (its id,
// name, identity, columns and rows). modelProblems() says what a row lacks;
// the tests run it, and every model-generic test, over every row.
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

// One edge of an edge row: where its user-defined value lies (three
// packed-BCD bytes) and the presets (kHz) the options byte picks from, by
// presetBit (bit value 0 the first, 1 the second; -1: the one preset).
struct BandEdge {
    rvx::Address address = 0;
    std::span<const int> presets;
    int presetBit = -1;
};

// A COMMON row of band edges, the receive or the transmit pair: the bit of
// the options byte that makes the pair user-defined (a transmit pair is
// user-defined only while the receive pair is too), the range a user-defined
// edge may take (kHz), and its lower and upper edge.
struct EdgeRow {
    bool transmit = false;
    int userBit = 0;
    int userLow = 0, userHigh = 0;
    BandEdge lower, upper;
};

// A row of the COMMON table: where its value lives, its name in messages and
// its choices (two items of ten characters), or for an edge row the pair of
// edges it shows (a frequency each). label is the row's text in the table
// where that is not its name ("WX     ch").
struct CommonRow {
    rvx::Address address = 0;
    int bit = 0;
    std::string_view name = {};
    std::string_view choices = {};
    const EdgeRow* edges = nullptr;
    bool withoutExpert = false;  // can be changed without /EXPERT
    std::string_view label = {};

    bool twoValues() const { return edges != nullptr; }
    // The address of the first (value 0) or second (1) value.
    rvx::Address valueAddress(int value) const {
        if (!edges) return value == 0 ? address : 0;
        return value == 0 ? edges->lower.address : edges->upper.address;
    }
};

// Bytes that validation sets to fixed values.
struct FixedBytes {
    rvx::Address address = 0;
    std::string_view bytes;
};

struct Model {
    std::string_view id;                       // the switch and the configuration word: "V40"
    std::string_view name;                     // "VR-40"
    std::string_view modelCode, modelSubCode;  // the identity: "1541", "0001"
    int baudRate = 0;
    rvx::ImageTables imageTables;  // the address range and the block list
    MemoryMap map;
    // The options byte: the choice of the band edges, the switches of some
    // COMMON rows; duplexOffBit is the bit that disables the DUPLEX function.
    rvx::Address options = 0;
    int duplexOffBit = 0;
    FixedBytes fixedBytes;
    int defaultFrequency = 0;  // kHz: channel 0 and a new channel, within the receive edges
    std::span<const MemoryColumn> memoryColumns;
    std::span<const CommonRow> commonRows;

    // The MEMORY column of the field code, or null when the model has none.
    const MemoryColumn* column(int fieldCode) const;
    bool hasColumn(int fieldCode) const { return column(fieldCode) != nullptr; }
    int commonRowCount() const { return static_cast<int>(commonRows.size()); }
    // The COMMON row of index row (from 0), or null beyond the rows.
    const CommonRow* commonRow(int row) const;
    // The index of the COMMON row of a name, or -1.
    int commonRowNamed(std::string_view rowName) const;
    // The edge row of the transmit or the receive pair; every model has one of
    // each (modelProblems).
    const EdgeRow& edgeRow(bool transmit) const;
    // "KT-4820(FOR VR-40)": the title on the status line.
    std::string title() const;
    // The model as backup names have it: "VR40".
    std::string backupName() const;
};

// What a model's row lacks or holds wrongly, in words ("V45: no transmit edge
// row"); empty when it is whole. The tests run it over every model as they
// start.
std::vector<std::string> modelProblems(const Model& model);

// Every model, the VR-30 first.
std::span<const Model> models();
// The model of an id ("V40", any case) among the models given, or null.
const Model* findModel(std::string_view id, std::span<const Model> among);
// The model a word names as the radio is named: its id ("V40"), its name
// ("VR-40") or its name without the dash ("VR40"), in any case; null for
// none of the models given.
const Model* modelNamed(std::string_view word, std::span<const Model> among);
// The VR-30: the model when nothing names one.
const Model& defaultModel();

}  // namespace radio
