// The pick list: a framed vertical list with a moving highlight.
#include <algorithm>

#include "boxes/Boxes.h"
#include "console/Keys.h"
#include "widgets/Widgets.h"

namespace rvx {
namespace {

// Where the list is: the frame's top left corner, the rows inside it and
// the width of the widest item.
struct ListWindow {
    int top, left, rows;
    std::size_t w;
};

// The frame, and on its top edge the title in brackets unless it is blank.
void drawFrame(Console& con, const ListWindow& win, std::string_view title, int fg, int bg) {
    const int width = static_cast<int>(win.w);
    drawBox(con, win.top, win.left, win.top + win.rows + 1, win.left + width + 1);
    const auto end = title.find_last_not_of(' ');
    if (end != std::string_view::npos) {
        con.setColours(fg, bg);
        const std::size_t shown = width >= 2 ? win.w - 2 : 0;
        con.writeAt(win.top, win.left + 1, "[" + std::string(title.substr(0, shown)) + "]");
    }
}

// The page of items from first, each filled with blanks to the width, and
// the selected item highlighted where it is on the page.
void drawPage(Ui& ui, const ListWindow& win, const std::vector<std::string>& items, int first,
              int selected) {
    const int lo = 1, hi = static_cast<int>(items.size());
    const int width = static_cast<int>(win.w);
    for (int b = 1; b <= win.rows; ++b) {
        const int index = first + b - 1;
        std::string row = index <= hi ? items[static_cast<std::size_t>(index - 1)] : std::string();
        row.resize(win.w, ' ');
        ui.console().writeAt(win.top + b, win.left + 1, row);
    }
    const int highlightRow = selected - first + 1;
    if (hi >= lo && width > 0 && highlightRow >= 1 && highlightRow <= win.rows)
        ui.invertCells(win.top + highlightRow, win.left + 1, width);
}

// Down (Ctrl-X) or Up (Ctrl-E): the selection one item on or back, within
// the list, and the page with it; other keys move nothing.
void moveSelection(const std::string& key, int& selected, int& first, int hi, int visibleRows) {
    const int lo = 1;
    if (key == keys::Down || key == keys::ctrl('X')) {
        if (hi >= lo) {
            selected = std::min(selected + 1, hi);
            if (selected >= first + visibleRows) ++first;
        }
    } else if (key == keys::Up || key == keys::ctrl('E')) {
        if (hi >= lo) {
            selected = std::max(selected - 1, lo);
            if (selected < first) --first;
        }
    }
}

}  // namespace

std::string pickList(Ui& ui, int& selected, std::string_view title,
                     const std::vector<std::string>& items, int visibleRows, int fg, int bg) {
    Console& con = ui.console();
    const int top = con.cursorRow(), left = con.cursorCol();
    const bool cursorWasVisible = con.cursorVisible();
    const int lo = 1, hi = static_cast<int>(items.size());
    visibleRows = std::max(visibleRows, 0);
    std::size_t w = 0;
    for (const std::string& item : items) w = std::max(w, item.size());
    const ListWindow win{top, left, visibleRows, w};

    // The list opens with its lowest item in the first row; a selection that
    // lies below the window pulls the window down to show it.
    int first = lo;
    if (hi >= lo) {
        selected = std::clamp(selected, lo, hi);
        if (selected >= first + visibleRows) first = std::max(selected - visibleRows + 1, lo);
    }

    con.showCursor(false);
    drawFrame(con, win, title, fg, bg);
    con.setColours(fg, bg);
    for (;;) {
        drawPage(ui, win, items, first, selected);
        const std::string key = ui.waitKey();
        moveSelection(key, selected, first, hi, visibleRows);
        if (key == keys::Enter || key == keys::Esc) {
            con.moveCursor(top, left, cursorWasVisible);
            return key;
        }
    }
}

}  // namespace rvx
