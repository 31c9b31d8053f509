// The pick list: a framed vertical list with a moving highlight.
#include <algorithm>

#include "boxes/Boxes.h"
#include "console/Keys.h"
#include "widgets/Widgets.h"

namespace rvx {

// The caller's selected is itself the working state: every move of the highlight changes it at
// once, and Esc leaves it where the highlight stood.
std::string pickList(Ui& ui, int& selected, std::string_view title,
                     const std::vector<std::string>& items, int visibleRows, int fg, int bg) {
    Console& con = ui.console();
    const int top = con.cursorRow(), left = con.cursorCol();
    const bool cursorWasVisible = con.cursorVisible();
    const int lo = 1, hi = static_cast<int>(items.size());
    visibleRows = std::max(visibleRows, 0);
    std::size_t w = 0;
    for (const std::string& item : items) w = std::max(w, item.size());
    const int width = static_cast<int>(w);

    // The list opens with its lowest item in the first row; a selection that
    // lies below the window pulls the window down to show it.
    int first = lo;
    // With no items selected is left as it came, and the highlight and the movement keys are held
    // back by the same test.
    if (hi >= lo) {
        selected = std::clamp(selected, lo, hi);
        // With 4 visible rows and item 6 selected, first becomes 3, which puts the selection in
        // the bottom row.
        if (selected >= first + visibleRows) first = std::max(selected - visibleRows + 1, lo);
    }

    con.showCursor(false);
    drawBox(con, top, left, top + visibleRows + 1, left + width + 1);
    const auto end = title.find_last_not_of(' ');
    if (end != std::string_view::npos) {
        con.setColours(fg, bg);
        // Two columns go to the brackets; the test keeps the unsigned w - 2 from wrapping for
        // narrow lists.
        const std::size_t shown = width >= 2 ? w - 2 : 0;
        con.writeAt(top, left + 1, "[" + std::string(title.substr(0, shown)) + "]");
    }

    con.setColours(fg, bg);
    for (;;) {
        // Every key leads to a full repaint, which also wipes the previous highlight before the
        // new one is inverted. Rows past the last item come out blank.
        for (int b = 1; b <= visibleRows; ++b) {
            const int index = first + b - 1;
            std::string row =
                index <= hi ? items[static_cast<std::size_t>(index - 1)] : std::string();
            row.resize(w, ' ');
            con.writeAt(top + b, left + 1, row);
        }
        const int highlightRow = selected - first + 1;
        if (hi >= lo && width > 0 && highlightRow >= 1 && highlightRow <= visibleRows)
            ui.invertCells(top + highlightRow, left + 1, width);

        const std::string key = ui.waitKey();
        if (key == keys::Down || key == keys::ctrl('X')) {
            if (hi >= lo) {
                selected = std::min(selected + 1, hi);
                // The page follows by a single item, which suffices as the selection never moves
                // further than that per key.
                if (selected >= first + visibleRows) ++first;
            }
        } else if (key == keys::Up || key == keys::ctrl('E')) {
            if (hi >= lo) {
                selected = std::max(selected - 1, lo);
                if (selected < first) --first;
            }
        } else if (key == keys::Enter || key == keys::Esc) {
            // The cursor goes back to the corner read on entry, so a further call from there draws
            // in the same place.
            con.moveCursor(top, left, cursorWasVisible);
            return key;
        }
    }
}

}  // namespace rvx
