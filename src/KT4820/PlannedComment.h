// The comment of a row an import will write, changed before the import (the
// airport picker's preview, F2): typed in place with the rules of the
// COMMENT cell, as the table's cell takes it, and stored as that cell would
// store it.
//
// The line editor opens on the comment as planned, at (row, col). Enter
// tries the text on a copy of the channel it goes to (its planned frequency
// and comment first): a text the cell refuses is said with the reason, and
// the editor stays; one the cell takes comes back as the cell shows it,
// with what it reads as when that differs ("KPAO stored as KPA-O"). A text
// of blanks is no comment. Esc leaves the comment as it was.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "RadioState.h"
#include "status/Ui.h"

namespace kt {

struct PlannedComment {
    int channel = 0;        // the channel the row goes to; 0: none yet
    std::string frequency;  // as the FREQUENCY cell shows it
    std::string comment;    // as planned ("SJC-TW1"; empty for none)
};

// say: writes a line of help or of a refusal where the caller shows it.
// note: out, what the cell made of the text when it reads otherwise.
std::optional<std::string> editPlannedComment(rvx::Ui& ui, const radio::RadioState& radio,
                                              const PlannedComment& planned, int row, int col,
                                              const std::function<void(const std::string&)>& say,
                                              std::string& note);

}  // namespace kt
