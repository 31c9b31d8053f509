// Screen layouts: the three table screens described by data, not code.
//
// A layout definition gives the table's place on the screen, its frame and
// heading lines, one template of a body row in which runs of "#" mark the
// cells, a code line that names under each run what the cell shows (its field
// code), a marker line of "*" that says which columns must be visible while a
// cell is current, and the number of rows. readLayout() turns a definition
// into a ScreenLayout and its LayoutField list; readRowLabels() takes the
// row labels. Both are run once at start-up; afterwards only the cursor and
// scroll fields of a layout and the field widths change.
//
// Definitions are written in UTF-8 and read into code page 437; without a
// colour display the frame is read in the plain characters + - |.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

struct ScreenLayout {
    int topLine =
        1;  // vertical scroll origin: the first body row shows sheet line topLine + headerLines
    int leftColumn = 1;    // horizontal scroll origin, right after the fixed part
    int headerLines = 0;   // heading lines at the top of the sheet (never scroll)
    int fixedColumns = 0;  // leftmost columns that never scroll sideways
    int rowCount = 0;
    int fieldCount = 0;
    int cursorLine = 0;   // sheet line of the current row: row n is headerLines + n
    int cursorField = 1;  // the current cell, 1 to fieldCount
    std::array<std::string, 5> frameLines;  // each 120 characters, blank-filled
    std::string templateLine;               // the body row with its "#" blanked, like a frame line
    int screenColumn = 1;                   // screen column of the first character of every line
    int screenRow = 1;                      // screen row of the first line
    int width = 0;                          // width of the frame lines
    int bodyLines = 0;                      // headerLines + rowCount
};

struct LayoutField {
    int column = 0;     // column of the cell's first character
    int width = 0;      // the cell's width; the cell formatter may change it
    int leftMark = 0;   // first column that must be visible while the cell is current
    int rightMark = 0;  // one past the last
    int fieldCode = 0;  // the field code, 0 to 255
};

// A layout definition, its items in the order they are read.
struct LayoutDefinition {
    int topLine, leftColumn, screenRow, screenColumn, bodyLines, width, initialRow, initialField;
    int headerLines, fixedColumns;
    std::array<std::string, 5> frameLines;  // UTF-8
    std::string templateLine, codeLine, markerLine;
    int rowCount;
};

// A frame line's width as held in the layout record.
inline constexpr std::size_t kFrameWidth = 120;

void readLayout(const LayoutDefinition& definition, bool colourDisplay, ScreenLayout& layout,
                std::vector<LayoutField>& fields);

// The first rowCount labels (UTF-8) in code page 437.
std::vector<std::string> readRowLabels(const std::vector<std::string>& labels, int rowCount,
                                       bool colourDisplay);

// The value of a code text: a single capital letter "A" to "Z" is 10 to 35,
// anything else its leading number rounded (0 when it has none).
int fieldCodeValue(std::string_view text);

}  // namespace kt
