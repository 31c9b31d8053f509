// Boxes and screen areas: the frames of the menus, the pick list and the file
// dialog. Single-line box glyphs on a colour display, plain + - | otherwise;
// written in the current colours; nothing is cleared unless asked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"

namespace rvx {

// A frame with corners at (top, left) and (bottom, right); nothing when it
// would have fewer than two inner columns. The inside is not touched.
void drawBox(Console& console, int top, int left, int bottom, int right);
// Blanks over the rectangle; nothing for a one-column rectangle. The cursor
// stays where it was.
void clearArea(Console& console, int top, int left, int bottom, int right);
// A frame from (top, left) to (top + height, left + width) with a blank inside.
void drawClearedBox(Console& console, int top, int left, int height, int width);
// A line across a frame at row, from its left edge to its right, with tees
// where it meets them.
void drawDivider(Console& console, int row, int left, int right);
// The box of a text to read: the title on its top edge, the lines, a blank
// row and the hint, "Press any key." unless given (lines + 3 rows high), in
// white on black; the colours are kept.
void drawTextBox(Console& console, int top, int left, int width, std::string_view title,
                 const std::vector<std::string>& lines, std::string_view hint = "Press any key.");

}  // namespace rvx
