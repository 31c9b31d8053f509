/*
 * Holds the fixed screen layouts of the MEMORY, WX and COMMON tables as constant data, with the
 * row labels that go with them. The layout functions return copies, so a caller may change what it
 * gets, while the label functions return references to lists built once. The lines of a layout
 * match column by column: a column made wider must grow in the frame, template, code and marker
 * lines alike, and in width. The body counts heading lines plus rows, as in 4 + 50 = 54 for
 * MEMORY; COMMON gets its two counts only when a model is known.
 */
#include "LayoutTables.h"

namespace kt {
namespace {

// MEMORY ch, VR-40: with the DUP FREQ. column.
// clang-format off
const LayoutDefinition kMemoryVr40 = {
    .topLine = 1, .leftColumn = 1, .screenRow = 4, .screenColumn = 2,
    .bodyLines = 54, .width = 54, .initialRow = 1, .initialField = 1,
    .headerLines = 4, .fixedColumns = 1,
    .frameLines = {
        "╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╤═════════╗",
        "║CH  ║FREQUENCY│DISP │ COMMENT │LOCK-│ Tx  │DUP FREQ.║",
        "║ No.║    [MHz]│ SEL.│         │  OUT│ INH │    [MHz]║",
        "╠════╬═════════╪═════╪═════════╪═════╪═════╪═════════╣",
        "╚════╩═════════╧═════╧═════════╧═════╧═════╧═════════╝",
    },
    .templateLine = "║    ║ ####### │  #  │ ####### │  #  │  #  │ ####### ║",
    .codeLine     = "║    ║      90 │  0  │      91 │  1  │  2  │      92 ║",
    .markerLine   = "*              *     *         *     *     *         *",
    .rowCount = 50,
};
// clang-format on

// MEMORY ch, VR-30.
// clang-format off
const LayoutDefinition kMemoryVr30 = {
    .topLine = 1, .leftColumn = 1, .screenRow = 4, .screenColumn = 2,
    .bodyLines = 54, .width = 44, .initialRow = 1, .initialField = 1,
    .headerLines = 4, .fixedColumns = 1,
    .frameLines = {
        "╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╗",
        "║CH  ║FREQUENCY│DISP │ COMMENT │LOCK-│ Tx  ║",
        "║ No.║    [MHz]│ SEL.│         │  OUT│ INH ║",
        "╠════╬═════════╪═════╪═════════╪═════╪═════╣",
        "╚════╩═════════╧═════╧═════════╧═════╧═════╝",
    },
    .templateLine = "║    ║ ####### │  #  │ ####### │  #  │  #  ║",
    .codeLine     = "║    ║      90 │  0  │      91 │  1  │  2  ║",
    .markerLine   = "*              *     *         *     *     *",
    .rowCount = 50,
};
// clang-format on

// WX ch: the title takes the place of the top-left corner.
// clang-format off
const LayoutDefinition kWx = {
    .topLine = 1, .leftColumn = 1, .screenRow = 4, .screenColumn = 2,
    .bodyLines = 14, .width = 12, .initialRow = 1, .initialField = 1,
    .headerLines = 4, .fixedColumns = 6,
    .frameLines = {
        "[WX ch]════╗",
        "║CH  ║LOCK-║",
        "║ No.║  OUT║",
        "╠════╬═════╣",
        "╚════╩═════╝",
    },
    .templateLine = "║    ║  #  ║",
    .codeLine     = "║    ║  1  ║",
    .markerLine   = "     *     *",
    .rowCount = 10,
};
// clang-format on

// COMMON: as many rows as the model has (the VR-30 eight, the VR-40 ten
// with DUPLEX and ABSS), the body the heading lines and those rows.
// clang-format off
const LayoutDefinition kCommon = {
    .topLine = 1, .leftColumn = 1, .screenRow = 4, .screenColumn = 2,
    .bodyLines = 0, .width = 45, .initialRow = 1, .initialField = 1,
    .headerLines = 3, .fixedColumns = 19,
    .frameLines = {
        "╔[COMMON]═════════╤═════════════════════════╗",
        "║ ITEM            │ CONDITION               ║",
        "╠═════════════════╪════════════╤════════════╣",
        "║                 │                         ║",
        "╚═════════════════╧════════════╧════════════╝",
    },
    .templateLine = "║                 │ ########## │ ########## ║",
    .codeLine     = "║                 │        100 │        110 ║",
    .markerLine   = "                  *            *            *",
    .rowCount = 0,
};
// clang-format on

// The MEMORY layout of each model, by the model's id.
struct ModelLayouts {
    std::string_view modelId;
    // A reference, so a row holds no copy; it must name a layout that lasts as long as the table,
    // as the constants above do.
    const LayoutDefinition& memory;
};
// A model with a MEMORY layout of its own needs a row here, or it gets the fallback of
// memoryLayout().
const ModelLayouts kModelLayouts[] = {
    {.modelId = "V30", .memory = kMemoryVr30},
    {.modelId = "V40", .memory = kMemoryVr40},
};

}  // namespace

LayoutDefinition memoryLayout(const radio::Model& model) {
    // The ids are compared whole and by case: "V40" finds the second row, "v40" would find none.
    for (const ModelLayouts& l : kModelLayouts)
        if (l.modelId == model.id) return l.memory;
    // An id without a row gets the narrower layout, 44 columns and no DUP FREQ., rather than an
    // error.
    return kMemoryVr30;
}
LayoutDefinition wxLayout() {
    return kWx;
}
LayoutDefinition commonLayout(const radio::Model& model) {
    // Works on a copy, so kCommon keeps its zero counts and one model's rows can't carry over to
    // the next call.
    LayoutDefinition d = kCommon;
    d.rowCount = model.commonRowCount();
    // Needs rowCount set just before: eight rows give 3 + 8 = 11 lines, ten give 13.
    d.bodyLines = d.headerLines + d.rowCount;
    return d;
}

// One label for each of the 50 rows, counted from zero: element 0 is channel 1. A label is six
// columns wide but longer in bytes, since the box characters take several bytes each in UTF-8, so
// size() is not its screen width.
const std::vector<std::string_view>& memoryRowLabels() {
    // clang-format off
    static const std::vector<std::string_view> labels = {
        "║  1 ║", "║  2 ║", "║  3 ║", "║  4 ║", "║  5 ║",
        "║  6 ║", "║  7 ║", "║  8 ║", "║  9 ║", "║ 10 ║",
        "║ 11 ║", "║ 12 ║", "║ 13 ║", "║ 14 ║", "║ 15 ║",
        "║ 16 ║", "║ 17 ║", "║ 18 ║", "║ 19 ║", "║ 20 ║",
        "║ 21 ║", "║ 22 ║", "║ 23 ║", "║ 24 ║", "║ 25 ║",
        "║ 26 ║", "║ 27 ║", "║ 28 ║", "║ 29 ║", "║ 30 ║",
        "║ 31 ║", "║ 32 ║", "║ 33 ║", "║ 34 ║", "║ 35 ║",
        "║ 36 ║", "║ 37 ║", "║ 38 ║", "║ 39 ║", "║ 40 ║",
        "║ 41 ║", "║ 42 ║", "║ 43 ║", "║ 44 ║", "║ 45 ║",
        "║ 46 ║", "║ 47 ║", "║ 48 ║", "║ 49 ║", "║ 50 ║",
    };
    // clang-format on
    return labels;
}

const std::vector<std::string_view>& wxRowLabels() {
    // Built on the first call and kept until the program ends; the views point at string literals,
    // so they stay valid as long. The ten entries must match the rowCount of kWx.
    static const std::vector<std::string_view> labels = {
        "║  1 ║", "║  2 ║", "║  3 ║", "║  4 ║", "║  5 ║",
        "║  6 ║", "║  7 ║", "║  8 ║", "║  9 ║", "║ 10 ║",
    };
    return labels;
}

// The list is the same for every model, so its size is not the row count: take that from
// commonLayout(). The order matters, because a model with eight rows leaves off the last two.
const std::vector<std::string_view>& commonRowLabels() {
    // Unlike the channel labels, these span the full 45 columns. Dashes fill the second value
    // column where an item has one value; the two EDGE rows leave both columns blank.
    static const std::vector<std::string_view> labels = {
        "║ RxEDGE L|U [MHz]│            │            ║",
        "║ TxEDGE L|U [MHz]│            │            ║",
        "║ ANL             │            │ ---------- ║",
        "║ BEEP            │            │ ---------- ║",
        "║ KEY LOCK        │            │ ---------- ║",
        "║ USABLE ch       │            │ ---------- ║",
        "║ WX     ch       │            │ ---------- ║",
        "║ DIAL ACTION     │            │ ---------- ║",
        "║ DUPLEX function │            │ ---------- ║",
        "║ ABSS function   │            │ ---------- ║",
    };
    return labels;
}

}  // namespace kt
