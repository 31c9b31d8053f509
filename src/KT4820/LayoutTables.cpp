#include "LayoutTables.h"

namespace kt {
namespace {

// MEMORY ch, VR-40: with the DUP FREQ. column.
// clang-format off
const LayoutDefinition kMemoryVr40 = {
    1, 1, 4, 2, 54, 54, 1, 1,
    4, 1,
    {
        "╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╤═════════╗",
        "║CH  ║FREQUENCY│DISP │ COMMENT │LOCK-│ Tx  │DUP FREQ.║",
        "║ No.║    [MHz]│ SEL.│         │  OUT│ INH │    [MHz]║",
        "╠════╬═════════╪═════╪═════════╪═════╪═════╪═════════╣",
        "╚════╩═════════╧═════╧═════════╧═════╧═════╧═════════╝",
    },
    "║    ║ ####### │  #  │ ####### │  #  │  #  │ ####### ║",
    "║    ║      90 │  0  │      91 │  1  │  2  │      92 ║",
    "*              *     *         *     *     *         *",
    50,
};
// clang-format on

// MEMORY ch, VR-30.
// clang-format off
const LayoutDefinition kMemoryVr30 = {
    1, 1, 4, 2, 54, 44, 1, 1,
    4, 1,
    {
        "╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╗",
        "║CH  ║FREQUENCY│DISP │ COMMENT │LOCK-│ Tx  ║",
        "║ No.║    [MHz]│ SEL.│         │  OUT│ INH ║",
        "╠════╬═════════╪═════╪═════════╪═════╪═════╣",
        "╚════╩═════════╧═════╧═════════╧═════╧═════╝",
    },
    "║    ║ ####### │  #  │ ####### │  #  │  #  ║",
    "║    ║      90 │  0  │      91 │  1  │  2  ║",
    "*              *     *         *     *     *",
    50,
};
// clang-format on

// WX ch: the title takes the place of the top-left corner.
// clang-format off
const LayoutDefinition kWx = {
    1, 1, 4, 2, 14, 12, 1, 1,
    4, 6,
    {
        "[WX ch]════╗",
        "║CH  ║LOCK-║",
        "║ No.║  OUT║",
        "╠════╬═════╣",
        "╚════╩═════╝",
    },
    "║    ║  #  ║",
    "║    ║  1  ║",
    "     *     *",
    10,
};
// clang-format on

// COMMON, VR-40: ten rows, DUPLEX and ABSS included.
// clang-format off
const LayoutDefinition kCommonVr40 = {
    1, 1, 4, 2, 13, 45, 1, 1,
    3, 19,
    {
        "╔[COMMON]═════════╤═════════════════════════╗",
        "║ ITEM            │ CONDITION               ║",
        "╠═════════════════╪════════════╤════════════╣",
        "║                 │                         ║",
        "╚═════════════════╧════════════╧════════════╝",
    },
    "║                 │ ########## │ ########## ║",
    "║                 │        100 │        110 ║",
    "                  *            *            *",
    10,
};
// clang-format on

// COMMON, VR-30: the first eight rows.
// clang-format off
const LayoutDefinition kCommonVr30 = {
    1, 1, 4, 2, 11, 45, 1, 1,
    3, 19,
    {
        "╔[COMMON]═════════╤═════════════════════════╗",
        "║ ITEM            │ CONDITION               ║",
        "╠═════════════════╪════════════╤════════════╣",
        "║                 │                         ║",
        "╚═════════════════╧════════════╧════════════╝",
    },
    "║                 │ ########## │ ########## ║",
    "║                 │        100 │        110 ║",
    "                  *            *            *",
    8,
};
// clang-format on

}  // namespace

const LayoutDefinition& memoryLayout(bool vr40) {
    return vr40 ? kMemoryVr40 : kMemoryVr30;
}
const LayoutDefinition& wxLayout() {
    return kWx;
}
const LayoutDefinition& commonLayout(bool vr40) {
    return vr40 ? kCommonVr40 : kCommonVr30;
}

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
    static const std::vector<std::string_view> labels = {
        "║  1 ║", "║  2 ║", "║  3 ║", "║  4 ║", "║  5 ║",
        "║  6 ║", "║  7 ║", "║  8 ║", "║  9 ║", "║ 10 ║",
    };
    return labels;
}

const std::vector<std::string_view>& commonRowLabels() {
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
