// A grid of terminal cells (Capture.h) drawn as a PNG picture with cairo,
// as a terminal shows it: cells of kCellWidth x kCellHeight pixels, the text
// in DejaVu Sans Mono, the colours of the standard PC text palette (as the
// Linux console shows them) with the 256-colour cube and grey ramp above
// them, and the box-drawing characters drawn as lines that meet from cell to
// cell (a font's glyphs leave gaps between the rows).
#pragma once

#include <string>

#include "Capture.h"

namespace screenshot {

inline constexpr int kCellWidth = 10;
inline constexpr int kCellHeight = 20;

// Writes the picture of grid to path; false with the reason in words.
bool writePng(const Grid& grid, const std::string& path, std::string& reason);

}  // namespace screenshot
