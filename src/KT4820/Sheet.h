// Sheet building and table drawing.
//
// A table screen is shown (and printed) from the sheet: the complete table as
// text lines, frame and headings included, every cell already turned into its
// text by the cell formatter. buildSheet() makes the sheet from a table's
// layout and the image, drawing the table column by column as it goes (the
// progress display); drawTable() copies the part of the sheet that fits
// into the window, the headings and the fixed columns held in place while the
// body scrolls. horizontalScroll() and verticalScroll() give the change of a
// scroll origin that brings the current cell into view; the caller adds it.
//
// Order of calls: buildSheet() when a table screen is newly entered (it
// leaves the layout's cursor and scroll origins as they were), drawTable()
// whenever the table must be shown again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Tables.h"
#include "console/Console.h"
#include "status/Ui.h"

namespace kt {

// The text of a cell: field code, row index from 0, the field's width (which
// the formatter may change; the new width is kept in the field).
using CellFormatter = std::function<std::string(int fieldCode, int row, int& width)>;

void buildSheet(rvx::Ui& ui, std::vector<std::string>& sheet, Table& table,
                const CellFormatter& formatCell);

// Formats one cell into its sheet line: the field at fieldIndex (from 1) of
// row n (from 1).
void formatSheetCell(std::vector<std::string>& sheet, Table& table, int fieldIndex, int row,
                     const CellFormatter& formatCell);

void drawTable(rvx::Console& console, const std::vector<std::string>& sheet,
               const ScreenLayout& layout);

// One screen line from a sheet line with a fixed part of fixedPart
// characters, reaching exactly to the right edge of the screen.
std::string composeLine(const std::string& line, int fixedPart, const ScreenLayout& layout,
                        int screenWidth);

// Writes sheet line e (composed with the fixed columns) at a screen row.
void drawSheetLine(rvx::Console& console, const std::vector<std::string>& sheet,
                   const ScreenLayout& layout, int e, int screenRow);

int horizontalScroll(const ScreenLayout& layout, const std::vector<LayoutField>& fields,
                     int screenWidth);
int verticalScroll(const ScreenLayout& layout, int screenHeight);

}  // namespace kt
