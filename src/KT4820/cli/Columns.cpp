/*
 * Lays out rows in two passes, measuring each column's widest cell and then padding to it.
 */
#include "cli/Columns.h"

#include <algorithm>

#include "text/Text.h"

namespace kt::cli {

std::string alignColumns(const std::vector<std::vector<std::string>>& cells) {
    // Device names and descriptions come from the devices: shown, never sent raw.
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : cells) {
        rows.emplace_back();
        // Converted before measuring, so the widths fit the text as printed.
        for (const std::string& cell : row) rows.back().push_back(rvx::shownText(cell));
    }
    std::vector<std::size_t> width;
    for (const auto& row : rows) {
        // Rows may differ in length; the widths grow to the longest.
        if (width.size() < row.size()) width.resize(row.size(), 0);
        for (std::size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
    }
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text += row[i];
            // A 2-character cell in a column of width 5 gets 5 blanks.
            if (i + 1 < row.size()) text += std::string(width[i] - row[i].size() + 2, ' ');
        }
        text += '\n';
    }
    return text;
}

}  // namespace kt::cli
