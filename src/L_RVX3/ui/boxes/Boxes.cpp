/*
 * Draws frames, dividers and text boxes as strings written into the console's grid. The larger
 * shapes are built from the smaller: a text box draws a cleared box, which is a frame followed by
 * blanks inside it. Coordinates are inclusive, and the glyph set is chosen anew at each draw from
 * the console's colour setting.
 */
#include "boxes/Boxes.h"

#include <string>

namespace rvx {
namespace {

struct Glyphs {
    // The tees are named for the side their arm points to, so teeRight sits on the left edge.
    char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight, teeRight, teeLeft;
};

// Code page 437 single-line box characters, and their plain stand-ins.
constexpr Glyphs kBox{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9', '\xC3', '\xB4'};
constexpr Glyphs kPlain{'+', '-', '+', '|', '+', '+', '+', '+'};

}  // namespace

void drawBox(Console& console, int top, int left, int bottom, int right) {
    // Columns strictly between the edges: left 1 and right 10 give 8, so the top line is 10
    // characters wide.
    const int inner = right - left - 1;
    if (inner < 2) return;
    const Glyphs& g = console.colourDisplay() ? kBox : kPlain;
    const std::string line(static_cast<std::size_t>(inner), g.horizontal);
    console.writeAt(top, left, std::string(1, g.topLeft) + line + g.topRight);
    for (int row = top + 1; row <= bottom - 1; ++row) {
        console.writeAt(row, right, std::string(1, g.vertical));
        console.writeAt(row, left, std::string(1, g.vertical));
    }
    console.writeAt(bottom, left, std::string(1, g.bottomLeft) + line + g.bottomRight);
}

void clearArea(Console& console, int top, int left, int bottom, int right) {
    const int keepRow = console.cursorRow(), keepCol = console.cursorCol();
    const int width = right - left + 1;
    if (width >= 2) {
        const std::string blanks(static_cast<std::size_t>(width), ' ');
        for (int row = top; row <= bottom; ++row) console.writeAt(row, left, blanks);
    }
    console.moveCursor(keepRow, keepCol);
}

// Height and width are distances between edges, so top 5 and height 4 cover rows 5 to 9 with rows
// 6 to 8 blanked.
void drawClearedBox(Console& console, int top, int left, int height, int width) {
    drawBox(console, top, left, top + height, left + width);
    clearArea(console, top + 1, left + 1, top + height - 1, left + width - 1);
}

void drawDivider(Console& console, int row, int left, int right) {
    const int inner = right - left - 1;
    if (inner < 2) return;
    const Glyphs& g = console.colourDisplay() ? kBox : kPlain;
    console.writeAt(row, left,
                    std::string(1, g.teeRight) +
                        std::string(static_cast<std::size_t>(inner), g.horizontal) + g.teeLeft);
}

void drawTextBox(Console& console, int top, int left, int width, std::string_view title,
                 const std::vector<std::string>& lines, std::string_view hint) {
    const KeptColours kept(console);
    console.setColours(colour::kWhite, colour::kBlack);
    // With two lines and top 1, the text is on rows 2 and 3, the hint on row 5 and the bottom edge
    // on row 6. Lines are not cut here: more than width - 2 characters would overwrite the right
    // edge.
    const int height = static_cast<int>(lines.size()) + 3;
    drawClearedBox(console, top, left, height, width);
    console.writeAt(top, left + 1, title);
    for (std::size_t i = 0; i < lines.size(); ++i)
        console.writeAt(top + 1 + static_cast<int>(i), left + 2, lines[i]);
    console.writeAt(top + 2 + static_cast<int>(lines.size()), left + 2, hint);
}

}  // namespace rvx
