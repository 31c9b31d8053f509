// Boxes and screen areas: the frames of the menus, the pick list and the file
// dialog. Single-line box glyphs on a colour display, plain + - | otherwise;
// written in the current colours; nothing is cleared unless asked.
#pragma once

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

}  // namespace rvx
