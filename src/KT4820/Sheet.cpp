#include "Sheet.h"

#include <algorithm>

#include "text/Text.h"

namespace kt {
namespace {

// Writes text over line from column (1-based), never past the line's end.
void overlay(std::string& line, int column, std::string_view text, std::size_t most) {
    // A column outside the line writes nothing, and text is cut at the least of its own length,
    // most and the room left: ten characters at column 76 of an 80-character line leave five.
    if (column < 1) return;
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (at >= line.size()) return;
    const std::size_t n = std::min({text.size(), most, line.size() - at});
    line.replace(at, n, text, 0, n);
}

}  // namespace

void formatSheetCell(std::vector<std::string>& sheet, Table& table, int fieldIndex, int row,
                     const CellFormatter& formatCell) {
    LayoutField& f = table.field(fieldIndex);
    // The formatter may change f.width through its reference, so this call must come before the
    // overlay, which cuts the text at the new width.
    const std::string text = formatCell(f.fieldCode, row - 1, f.width);
    const std::size_t line = static_cast<std::size_t>(table.layout.headerLines + row);
    if (line < sheet.size())
        overlay(sheet[line], f.column, text, static_cast<std::size_t>(std::max(f.width, 0)));
}

void buildSheet(rvx::Ui& ui, std::vector<std::string>& sheet, Table& table,
                const CellFormatter& formatCell) {
    ScreenLayout& layout = table.layout;
    rvx::Console& console = ui.console();
    ui.showStatus("Making a sheet ...");
    const int h = layout.headerLines, r = layout.rowCount;
    // With 4 heading lines and 50 rows this makes 56 strings: headings at 1 to 4, rows at 5 to 54,
    // the bottom frame at 55.
    sheet.assign(static_cast<std::size_t>(h + r + 2), std::string());
    for (int i = 1; i <= 4 && i <= h + r + 1; ++i)
        sheet[static_cast<std::size_t>(i)] =
            std::string(rvx::trimBlanks(layout.frameLines[static_cast<std::size_t>(i - 1)]));
    sheet[static_cast<std::size_t>(h + r + 1)] = std::string(rvx::trimBlanks(layout.frameLines[4]));
    const std::string body(rvx::trimBlanks(layout.templateLine));
    for (int n = 1; n <= r; ++n) {
        std::string& line = sheet[static_cast<std::size_t>(h + n)];
        line = body;
        if (n <= static_cast<int>(table.rowLabels.size()))
            overlay(line, 1,
                    rvx::trimTrailingBlanks(table.rowLabels[static_cast<std::size_t>(n - 1)]),
                    line.size());
    }

    // The loop scrolls by changing the layout itself, so the cursor and the origins must be put
    // back afterwards.
    const ScreenLayout kept = layout;
    layout.leftColumn = 1;
    layout.cursorField = 1;
    for (int f = 1; f <= layout.fieldCount; ++f) {
        layout.cursorField = f;
        // The table is drawn before this field's cells are formatted, so they appear with the next
        // field's drawing, and the last field's with the drawing after the loop.
        layout.leftColumn += horizontalScroll(layout, table.fields, console.width());
        drawTable(console, sheet, layout);
        for (int n = 1; n <= r; ++n) formatSheetCell(sheet, table, f, n, formatCell);
    }
    layout = kept;
    drawTable(console, sheet, layout);
}

std::string composeLine(const std::string& line, int fixedPart, const ScreenLayout& layout,
                        int screenWidth) {
    const std::size_t a = static_cast<std::size_t>(std::max(fixedPart, 0));
    std::string out = line.substr(0, std::min(a, line.size()));
    // The scrolled part starts after the fixed part: with 5 fixed characters and leftColumn 11,
    // characters 0 to 4 are followed by those from index 15 on.
    const std::size_t from = static_cast<std::size_t>(std::max(layout.leftColumn, 1)) - 1 + a;
    if (from < line.size())
        out += line.substr(from, static_cast<std::size_t>(std::max(layout.width - fixedPart, 0)));
    // The blanks go on first because resize() alone would fill a short line with null characters.
    out.append(static_cast<std::size_t>(std::max(screenWidth, 0)), ' ');
    out.resize(static_cast<std::size_t>(std::max(screenWidth - layout.screenColumn + 1, 0)));
    return out;
}

void drawSheetLine(rvx::Console& console, const std::vector<std::string>& sheet,
                   const ScreenLayout& layout, int e, int screenRow) {
    if (e < 0 || e >= static_cast<int>(sheet.size())) return;
    console.writeAt(screenRow, layout.screenColumn,
                    composeLine(sheet[static_cast<std::size_t>(e)], layout.fixedColumns, layout,
                                console.width()));
}

void drawTable(rvx::Console& console, const std::vector<std::string>& sheet,
               const ScreenLayout& layout) {
    const int height = console.height(), width = console.width();
    const int last = static_cast<int>(sheet.size()) - 1;
    if (last >= 1) {
        const auto bracket = sheet[1].find(']');
        // The first heading is held in place up to its first ']', so that a title longer than the
        // fixed columns does not scroll away.
        const int title = bracket == std::string::npos ? 0 : static_cast<int>(bracket) + 1;
        console.writeAt(layout.screenRow, layout.screenColumn,
                        composeLine(sheet[1], std::max(title, layout.fixedColumns), layout, width));
    }
    for (int e = 2; e <= layout.headerLines && e <= last; ++e)
        drawSheetLine(console, sheet, layout, e, layout.screenRow + e - 1);
    for (int e = layout.topLine + layout.headerLines;
         e <= layout.topLine + layout.bodyLines && e <= last; ++e) {
        const int row = e - layout.topLine + layout.screenRow;
        if (row > height - 1) break;
        drawSheetLine(console, sheet, layout, e, row);
    }
    const std::string blank(static_cast<std::size_t>(width), ' ');
    for (int row = layout.screenRow + layout.bodyLines + 1; row <= height - 2; ++row)
        console.writeAt(row, 1, blank);
}

int horizontalScroll(const ScreenLayout& layout, const std::vector<LayoutField>& fields,
                     int screenWidth) {
    if (layout.cursorField < 1 || layout.cursorField > static_cast<int>(fields.size())) return 0;
    const LayoutField& c = fields[static_cast<std::size_t>(layout.cursorField - 1)];
    const int L = c.leftMark - layout.leftColumn + layout.screenColumn;
    const int R = c.rightMark - layout.leftColumn + layout.screenColumn;
    const int F = layout.screenColumn + layout.fixedColumns;
    const int E = std::min(layout.screenColumn + layout.width, screenWidth + 1);
    int change = 0;
    // The left mark is brought to the column just before the scrolling part: with F 5 and L 2 the
    // change is -2, which puts L at 4.
    if (F > L) change = L - F + 1;
    // Tested last, so the right edge wins when both ends are out of view: R 90 and E 81 give 9.
    if (R > E) change = R - E;
    return change;
}

int verticalScroll(const ScreenLayout& layout, int screenHeight) {
    const int Y = layout.cursorLine - layout.topLine + layout.screenRow;
    const int T = layout.screenRow + layout.headerLines;
    // One row less than drawTable() fills, so the sheet line below the current one stays in view,
    // at the last row the bottom frame.
    const int B = std::min(layout.screenRow + layout.bodyLines - 1, screenHeight - 2);
    int change = 0;
    if (Y > B) change = Y - B;
    if (Y < T) change = Y - T;
    return change;
}

}  // namespace kt
