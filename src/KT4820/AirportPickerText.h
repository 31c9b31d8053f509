// The texts of the airport picker (AirportPicker.h): the rows of its
// preview and the line that sums up the plan.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "AirportImport.h"

namespace kt::picker {

// A text cut or filled with blanks to w characters.
std::string fitted(std::string s, std::size_t w);
std::string rightAligned(const std::string& s, std::size_t w);
// The idents typed (code page 437, as the screen has them) as the list
// writes them, in UTF-8.
std::vector<std::string> identsOf(std::string_view typed);

// One row of the preview: "   2  120.500  SFO-TWR  KSFO TWR     SAN FRANCISCO TOWER".
std::string previewLine(const std::string& channel, const std::string& frequency,
                        const std::string& comment, const std::string& from,
                        const std::string& what);
// The row of a planned row of the list. along: how far off the route the
// row's airport is ("6.6 nm off KSQL-KOAK"), empty for an airport of the
// route.
std::string rowLine(const radio::PlannedRow& p, const radio::AirportRow& r,
                    const std::string& along);

// What the plan does, in a line: "12 go in (2 in place), 3 unchanged, 1 made
// unused, 1 skipped; 37 channels left unused".
std::string planSummary(const radio::AirportPlan& plan);

}  // namespace kt::picker
