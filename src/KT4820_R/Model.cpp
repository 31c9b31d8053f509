/*
 * Builds the constant table of the two radio models and answers look-ups in it, by id, by spoken
 * name, by field code and by row index. The tables are layered: presets feed the edge rows, these
 * feed the COMMON rows, and a model holds spans over the rows and columns, so what a look-up
 * returns points into static arrays and is not owned by the caller. Both models share one block
 * list, memory map and fixed bytes; they differ in id, name and how much of the shared column and
 * row arrays their spans cover. The second half checks a model row for consistency and collects
 * what is wrong as text instead of stopping at the first problem.
 */
#include "Model.h"

#include <stdexcept>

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

// Where the VR-40's (and the VR-30's) channels and settings lie: memory
// channels 1 to 50, channel n at E000h + 10h * n (channel 0 is the work
// record validation rewrites), the WX channels' lock-outs from E351h, ANL,
// BEEP and KEY LOCK in bit 4 of E333h to E335h, the user-defined band edges
// from E340h (three BCD bytes each), the options byte E360h (bits 7 to 4 the
// band edges, 3 DIAL ACTION, 2 USABLE ch, 1 WX ch, 0 DUPLEX function) and
// ABSS in bit 5 of E361h.
const MemoryMap kVr40Map = {
    .channel0 = 0xE000,
    .channelSize = map::ch::kSize,
    .channelCount = 50,
    .wxChannel1 = 0xE351,
    .wxChannelCount = 10,
};
// Shared by the models' options field and by the COMMON rows of bits 0 to 3, so that the switches
// and the edge selection in bits 4 to 7 refer to one and the same byte.
constexpr rvx::Address kOptions = 0xE360;
// Fills E330h to E332h, directly below ANL's byte at E333h, so a fourth byte here would land on
// that setting. The explicit length keeps the count right even if one of the bytes becomes zero,
// which would otherwise end the text.
constexpr FixedBytes kVr40Fixed = {.address = 0xE330, .bytes = std::string_view("\x01\x01\x20", 3)};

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

// The band edges: the receive pair user-defined with bit 6, the transmit
// pair with bit 7 as well; the presets' choice in bit 5 (the receive lower
// edge) and bit 4 (both upper edges).
constexpr int kRxLowPresets[] = {108000, 118000};
constexpr int kTxLowPresets[] = {118000};
// Used by both upper edges with the same bit 4, so that bit moves the receive and the transmit
// limit together.
constexpr int kHighPresets[] = {135975, 136975};
// With presets in use, an options byte of 20h has bit 5 set and bit 4 clear, which gives 118000 to
// 135975 kHz. The user-defined values take E340h to E342h and E343h to E345h.
constexpr EdgeRow kRxEdges = {
    .transmit = false, .userBit = 6, .userLow = 103000, .userHigh = 199975,
    .lower = {.address = 0xE340, .presets = kRxLowPresets, .presetBit = 5},
    .upper = {.address = 0xE343, .presets = kHighPresets, .presetBit = 4},
};
// The lower edge has a single preset, hence presetBit -1: no bit of the options byte chooses it.
constexpr EdgeRow kTxEdges = {
    .transmit = true, .userBit = 7, .userLow = 118000, .userHigh = 199975,
    .lower = {.address = 0xE348, .presets = kTxLowPresets, .presetBit = -1},
    .upper = {.address = 0xE34B, .presets = kHighPresets, .presetBit = 4},
};

// Each text is two items padded to exactly ten characters, the second starting at index 10, so the
// blanks count: losing one shifts the second item, and rowProblems reports the row.
constexpr std::string_view kOffOn = " OFF       ON       ";
constexpr std::string_view kOnOff = " ON        OFF      ";
constexpr std::string_view kUsable = " ALL       MEMO ONLY";
constexpr std::string_view kEnable = " ENABLE    DISABLE  ";
constexpr std::string_view kDial = "CONTINUOUS kHz ONLY ";

// The order matters: the VR-30 takes the first eight rows, so the DUPLEX and ABSS rows must stay
// last, and a row inserted above them would push DIAL ACTION out of the VR-30's table. The edge
// rows leave address and bit at zero because their values are found through edges.
constexpr CommonRow kVr40Common[] = {
    {.name = "RxEDGE", .edges = &kRxEdges},
    {.name = "TxEDGE", .edges = &kTxEdges},
    {.address = 0xE333,   .bit = 4, .name = "ANL",             .choices = kOffOn,  .withoutExpert = true},
    {.address = 0xE334,   .bit = 4, .name = "BEEP",            .choices = kOnOff,  .withoutExpert = true},
    {.address = 0xE335,   .bit = 4, .name = "KEY LOCK",        .choices = kOffOn,  .withoutExpert = true},
    {.address = kOptions, .bit = 2, .name = "USABLE ch",       .choices = kUsable},
    {.address = kOptions, .bit = 1, .name = "WX ch",           .choices = kEnable, .label = "WX     ch"},
    {.address = kOptions, .bit = 3, .name = "DIAL ACTION",     .choices = kDial},
    {.address = kOptions, .bit = 0, .name = "DUPLEX function", .choices = kEnable},
    {.address = 0xE361,   .bit = 5, .name = "ABSS function",   .choices = kEnable},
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
        .options = kOptions,
        .duplexOffBit = 0,
        .fixedBytes = kVr40Fixed,
        .defaultFrequency = 118000,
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
        .options = kOptions,
        .duplexOffBit = 0,
        .fixedBytes = kVr40Fixed,
        .defaultFrequency = 118000,
        .memoryColumns = kVr40Columns,
        .commonRows = kVr40Common,
    },
};

}  // namespace

// Returns the first match, by address within memoryColumns; columnProblems relies on both to find
// a field code that is there twice.
const MemoryColumn* Model::column(int fieldCode) const {
    for (const MemoryColumn& c : memoryColumns)
        if (c.fieldCode == fieldCode) return &c;
    return nullptr;
}

const CommonRow* Model::commonRow(int row) const {
    // The negative test must come before the cast, which would turn -1 into a huge index. It also
    // lets the -1 of commonRowNamed be passed on here and come back as null.
    if (row < 0 || row >= commonRowCount()) return nullptr;
    return &commonRows[static_cast<std::size_t>(row)];
}

// The name must match exactly, case and inner blanks included: "WX ch" finds its row, its label
// "WX     ch" does not.
int Model::commonRowNamed(std::string_view rowName) const {
    for (int row = 0; row < commonRowCount(); ++row)
        if (commonRows[static_cast<std::size_t>(row)].name == rowName) return row;
    return -1;
}

const EdgeRow& Model::edgeRow(bool transmit) const {
    // Ordinary rows have no edges, so the pointer is tested before it is followed.
    for (const CommonRow& r : commonRows)
        if (r.edges && r.edges->transmit == transmit) return *r.edges;
    // Reached only when a model breaks the rule that rowProblems checks, a mistake in the table
    // and not in user input.
    throw std::logic_error(std::string(id) + (transmit ? ": no transmit" : ": no receive") +
                           " edge row");
}

std::string Model::title() const {
    return "KT-4820(FOR " + std::string(name) + ")";
}

// Drops every dash, not just the first. modelNamed compares against this too, so a change here
// also changes which words name a model.
std::string Model::backupName() const {
    std::string n;
    for (char c : name)
        if (c != '-') n.push_back(c);
    return n;
}

namespace {

// What an edge row lacks: presets to choose from, one bit per choice.
void edgeProblems(const std::string& row, const EdgeRow& e, std::vector<std::string>& out) {
    for (const BandEdge* edge : {&e.lower, &e.upper}) {
        // Without a preset bit there is one choice, with one there are two. A list of another
        // length would hold a preset no bit value reaches, or lack one that a bit value asks for.
        const std::size_t choices = edge->presetBit < 0 ? 1 : 2;
        if (edge->presets.size() != choices)
            out.push_back(row + ": " + std::to_string(edge->presets.size()) +
                          " presets where its preset bit chooses from " + std::to_string(choices));
    }
    // Equal limits pass, as a range of a single frequency.
    if (e.userLow <= 0 || e.userLow > e.userHigh)
        out.push_back(row + ": no range for user-defined edges");
}

// A field code missing from this list is reported as unknown, so a new kind of MEMORY column has
// to be added here as well.
bool knownColumn(int fieldCode) {
    for (int code : {fieldcode::kFrequency, fieldcode::kDisplaySelect, fieldcode::kComment,
                     fieldcode::kLockOut, fieldcode::kTxInhibit, fieldcode::kDupFrequency})
        if (code == fieldCode) return true;
    return false;
}

void columnProblems(const Model& m, std::vector<std::string>& out) {
    if (!m.hasColumn(fieldcode::kFrequency)) out.push_back("no FREQUENCY column");
    for (const MemoryColumn& c : m.memoryColumns) {
        // column() gives the first column of a code, so for a second one with that code the
        // address differs and the later of the two is reported. This needs c to be a reference
        // into the span; a copy would never compare equal.
        if (!knownColumn(c.fieldCode) || m.column(c.fieldCode) != &c)
            out.push_back("MEMORY column " + std::string(c.heading) + ": field code " +
                          std::to_string(c.fieldCode) + " unknown or there twice");
        if (c.width <= 0 || c.csvName.empty())
            out.push_back("MEMORY column " + std::string(c.heading) + ": no width or list name");
    }
}

void rowProblems(const Model& m, std::vector<std::string>& out) {
    // Counted because edgeRow throws when a pair is absent and, of two rows for the same pair,
    // would only ever return the first.
    int receive = 0, transmit = 0;
    for (const CommonRow& r : m.commonRows) {
        const std::string row = "COMMON " + std::string(r.name);
        if (r.edges) {
            ++(r.edges->transmit ? transmit : receive);
            edgeProblems(row, *r.edges, out);
        } else if (r.choices.size() != 20) {
            out.push_back(row + ": not two choices of ten characters");
        }
    }
    if (receive != 1) out.push_back(std::to_string(receive) + " receive edge rows, not one");
    if (transmit != 1) out.push_back(std::to_string(transmit) + " transmit edge rows, not one");
}

void mapProblems(const Model& m, std::vector<std::string>& out) {
    const rvx::ImageTables& t = m.imageTables;
    // Takes a start and a length, and compares the last byte, start + length - 1, with the image's
    // last address. A length of zero or less fails, so a model without WX channels or fixed bytes
    // is reported too.
    auto inImage = [&](rvx::Address first, int length) {
        return first >= t.first && length > 0 && first + length - 1 <= t.last;
    };
    // The size and count are checked first, so the range test below works only with sensible
    // numbers. It adds one to the count for channel 0: 16 * 51 bytes from E000h end at E32Fh,
    // within E36Fh.
    if (m.map.channelSize != map::ch::kSize || m.map.channelCount < 1)
        out.push_back("channels not of 16 bytes, or none");
    else if (!inImage(m.map.channel0, m.map.channelSize * (m.map.channelCount + 1)))
        out.push_back("the channels lie outside the image");
    if (!inImage(m.map.wxChannel1, m.map.wxChannelCount))
        out.push_back("the WX channels lie outside the image");
    if (!inImage(m.options, 1)) out.push_back("the options byte lies outside the image");
    if (!inImage(m.fixedBytes.address, static_cast<int>(m.fixedBytes.bytes.size())))
        out.push_back("the fixed bytes lie outside the image");
    if (m.defaultFrequency <= 0) out.push_back("no default frequency");
}

}  // namespace

std::vector<std::string> modelProblems(const Model& model) {
    std::vector<std::string> problems;
    columnProblems(model, problems);
    rowProblems(model, problems);
    mapProblems(model, problems);
    // The helpers write their lines without the model, and the id is put in front here once for
    // all of them.
    for (std::string& p : problems) p = std::string(model.id) + ": " + p;
    return problems;
}

// The table is built at program start, after the block list above it that it reads. A static
// object in another source file must not call this from its own initialiser, since the table may
// not exist yet.
std::span<const Model> models() {
    return kModels;
}

// The result points into among, so it is valid only as long as the caller's rows are.
const Model* findModel(std::string_view id, std::span<const Model> among) {
    for (const Model& m : among)
        if (rvx::equalsIgnoringCase(id, m.id)) return &m;
    return nullptr;
}

const Model* modelNamed(std::string_view word, std::span<const Model> among) {
    // All three spellings are tried on one model before the next, so in a clash the earlier row
    // wins. "vr40" fails against "V40" and "VR-40" and matches the name without its dash.
    for (const Model& m : among)
        if (rvx::equalsIgnoringCase(word, m.id) || rvx::equalsIgnoringCase(word, m.name) ||
            rvx::equalsIgnoringCase(word, m.backupName()))
            return &m;
    return nullptr;
}

// Depends on the VR-30 being the first row of the table; reordering the rows changes the default.
const Model& defaultModel() {
    return kModels[0];
}

}  // namespace radio
