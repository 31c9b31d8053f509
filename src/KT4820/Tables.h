// The three table screens: their layouts, fields and row labels, and the
// sheet of the table built last.
#pragma once

#include <string>
#include <vector>

#include "Layouts.h"

namespace kt {

// One table screen as start-up read it.
struct Table {
    ScreenLayout layout;
    std::vector<LayoutField> fields;     // cell n (from 1) is fields[n - 1]
    std::vector<std::string> rowLabels;  // row n (from 1) is rowLabels[n - 1]

    // The field at fieldIndex, from 1.
    LayoutField& field(int fieldIndex) { return fields[static_cast<std::size_t>(fieldIndex - 1)]; }
    const LayoutField& field(int fieldIndex) const {
        return fields[static_cast<std::size_t>(fieldIndex - 1)];
    }
};

struct TableState {
    Table memory, wx, common;
    // The sheet: every line of the table built last, frame included, cells
    // as their texts; line 0 is never shown.
    std::vector<std::string> sheet;

    // The table of a path code (61, 62, 63), or null.
    Table* byCode(int tableCode);
};

}  // namespace kt
