/*
 * Turns a table's text definition into the positions and code page 437 lines of its screen layout.
 * Conversion comes before any measuring: a box glyph takes three bytes in UTF-8 but one in code
 * page 437, so afterwards an index in a line is its column less one. The runs of # give the cells,
 * and the code and marker lines are read by those same positions.
 */
#include "Layouts.h"

#include <algorithm>

#include "console/Cp437.h"
#include "text/BoxChars.h"
#include "text/Text.h"

namespace kt {
namespace {

std::string fixedWidth(std::string text) {
    text.resize(kFrameWidth, ' ');
    return text;
}

}  // namespace

int fieldCodeValue(std::string_view text) {
    if (text >= "A" && text <= "Z") return text[0] - 'A' + 10;
    // The leading number (an optional sign, digits, a fraction), rounded;
    // read by hand so that the locale's decimal point plays no part.
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long value = 0;
    // The cap keeps a long run of digits from overflowing.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 100000L);
    // Only the first digit of the fraction counts, and the sign is put on afterwards, so halves
    // round away from zero: 2.5 gives 3, -2.5 gives -3.
    if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '5' && text[i + 1] <= '9') ++value;
    return static_cast<int>(negative ? -value : value);
}

void readLayout(const LayoutDefinition& d, bool colourDisplay, ScreenLayout& layout,
                std::vector<LayoutField>& fields) {
    layout = ScreenLayout{};
    layout.topLine = d.topLine;
    layout.leftColumn = d.leftColumn;
    layout.screenRow = d.screenRow;
    layout.screenColumn = d.screenColumn;
    layout.bodyLines = d.bodyLines;
    layout.width = d.width;
    layout.headerLines = d.headerLines;
    layout.fixedColumns = d.fixedColumns;
    layout.cursorLine = d.initialRow + d.headerLines;
    layout.cursorField = d.initialField;
    for (std::size_t i = 0; i < layout.frameLines.size(); ++i)
        layout.frameLines[i] = fixedWidth(rvx::cp437::fromUtf8(d.frameLines[i]));
    std::string templ = fixedWidth(rvx::cp437::fromUtf8(d.templateLine));
    const std::string codes = rvx::toCapitals(rvx::cp437::fromUtf8(d.codeLine));
    const std::string markers = rvx::cp437::fromUtf8(d.markerLine);
    layout.rowCount = d.rowCount;

    fields.clear();
    for (std::size_t c = templ.find('#'); c != std::string::npos; c = templ.find('#')) {
        const std::size_t end = templ.find_first_not_of('#', c);
        const std::size_t w = (end == std::string::npos ? templ.size() : end) - c;
        // Blanking the run lets the next search find the following cell, and ends the loop after
        // the last. COMMON's first run, at index 20 to 29, becomes column 21, width 10, and the
        // same stretch of its code line holds 100.
        templ.replace(c, w, w, ' ');
        const std::string codeText =
            c < codes.size() ? std::string(rvx::trimBlanks(codes.substr(c, w))) : "";
        LayoutField f;
        f.column = static_cast<int>(c) + 1;
        f.width = static_cast<int>(w);
        f.fieldCode = fieldCodeValue(codeText);
        fields.push_back(f);
    }
    std::vector<int> marks;
    for (std::size_t i = 0; i < markers.size(); ++i)
        if (markers[i] == '*') marks.push_back(static_cast<int>(i) + 1);
    // Cell n lies between stars n and n + 1, so a line needs one star more than it has cells.
    // COMMON's stars at columns 19, 32 and 45 give its first cell the marks 19 and 33, its second
    // 32 and 46; a star that is not there leaves 0.
    for (std::size_t n = 0; n < fields.size(); ++n) {
        fields[n].leftMark = n < marks.size() ? marks[n] : 0;
        fields[n].rightMark = n + 1 < marks.size() ? marks[n + 1] + 1 : 0;
    }
    layout.fieldCount = static_cast<int>(fields.size());
    layout.templateLine = templ;

    if (!colourDisplay) {
        for (std::string& line : layout.frameLines) line = rvx::translateBoxCharacters(line);
        layout.templateLine = rvx::translateBoxCharacters(layout.templateLine);
    }
}

std::vector<std::string> readRowLabels(const std::vector<std::string>& labels, int rowCount,
                                       bool colourDisplay) {
    std::vector<std::string> out;
    // A list shorter than rowCount gives fewer labels rather than a read past its end.
    for (int n = 0; n < rowCount && n < static_cast<int>(labels.size()); ++n) {
        std::string label = rvx::cp437::fromUtf8(labels[static_cast<std::size_t>(n)]);
        out.push_back(colourDisplay ? label : rvx::translateBoxCharacters(label));
    }
    return out;
}

}  // namespace kt
