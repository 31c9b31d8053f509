// Rows of text as columns lined up for a terminal: each column as wide as
// its widest cell and two blanks after it, the last column not padded, one
// line per row, each cell's control characters written out (rvx::shownText).
// --ports and the report of several radios print this way.
#pragma once

#include <string>
#include <vector>

namespace kt::cli {

std::string alignColumns(const std::vector<std::vector<std::string>>& cells);

}  // namespace kt::cli
