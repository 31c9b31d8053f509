// The pick list: a framed vertical list with a moving highlight.
#include <algorithm>

#include "boxes/Boxes.h"
#include "console/Keys.h"
#include "widgets/Widgets.h"

namespace rvx {
namespace {

// The frame, and on its top edge the title in brackets unless it is blank.
void drawFrame(Console& con, const ListView& win, std::string_view title, int fg, int bg) {
    // The view's top and left name the first cell inside the frame, so the box lies one cell
    // further out on each side: top 6, left 11, 3 rows and width 8 give corners (5, 10) and (9,
    // 19).
    const int width = static_cast<int>(win.width);
    drawBox(con, win.top - 1, win.left - 1, win.top + win.rows, win.left + width);
    const auto end = title.find_last_not_of(' ');
    if (end != std::string_view::npos) {
        con.setColours(fg, bg);
        // The brackets take two of the columns. The subtraction is unsigned, so without the guard
        // a width of 0 or 1 would wrap round and let the whole title through.
        const std::size_t shown = width >= 2 ? win.width - 2 : 0;
        con.writeAt(win.top - 1, win.left, "[" + std::string(title.substr(0, shown)) + "]");
    }
}

}  // namespace

void ListView::draw(Ui& ui, const std::vector<std::string>& items, bool highlight) const {
    const int hi = static_cast<int>(items.size());
    for (int b = 1; b <= rows; ++b) {
        const int index = first + b - 1;
        std::string row =
            index >= 1 && index <= hi ? items[static_cast<std::size_t>(index - 1)] : std::string();
        // Blanks overwrite what a longer item left in this row before the page moved; an item
        // wider than the view is cut.
        row.resize(width, ' ');
        ui.console().writeAt(top + b - 1, left, row);
    }
    const int highlightRow = selected - first + 1;
    if (highlight && hi >= 1 && width > 0 && highlightRow >= 1 && highlightRow <= rows)
        ui.invertCells(top + highlightRow - 1, left, static_cast<int>(width));
}

// An empty list still takes these keys and returns true, but selection and page stay put.
bool ListView::move(const std::string& key, int count) {
    if (key == keys::Down || key == keys::ctrl('X')) {
        if (count >= 1) {
            selected = std::min(selected + 1, count);
            // One step is enough because the selection moves by one: with 3 rows from item 1,
            // going from 3 to 4 makes first 2.
            if (selected >= first + rows) ++first;
        }
        return true;
    }
    if (key == keys::Up || key == keys::ctrl('E')) {
        if (count >= 1) {
            selected = std::max(selected - 1, 1);
            if (selected < first) --first;
        }
        return true;
    }
    return false;
}

// Both move by the same distance, so the highlight keeps its row unless fit has to pull them back.
void ListView::page(int pages, int count) {
    selected += pages * std::max(rows, 1);
    first += pages * std::max(rows, 1);
    fit(count);
}

void ListView::fit(int count) {
    selected = std::clamp(selected, 1, std::max(count, 1));
    // The last page stays full where it can: 12 items in 5 rows let first reach 8 at most. The
    // selection is checked afterwards, against this settled page.
    first = std::clamp(first, 1, std::max(count - rows + 1, 1));
    if (selected < first) first = selected;
    if (selected >= first + rows) first = std::max(selected - rows + 1, 1);
}

std::string pickList(Ui& ui, int& selected, std::string_view title,
                     const std::vector<std::string>& items, int visibleRows, int fg, int bg,
                     const std::function<void(int selected)>& shown) {
    Console& con = ui.console();
    const int top = con.cursorRow(), left = con.cursorCol();
    const bool cursorWasVisible = con.cursorVisible();
    const int hi = static_cast<int>(items.size());
    std::size_t w = 0;
    for (const std::string& item : items) w = std::max(w, item.size());
    ListView view;
    view.top = top + 1;
    view.left = left + 1;
    view.rows = std::max(visibleRows, 0);
    view.width = w;

    // The list opens with its lowest item in the first row; a selection that
    // lies below the window pulls the window down to show it.
    view.selected = selected;
    if (hi >= 1) {
        view.selected = std::clamp(selected, 1, hi);
        if (view.selected >= view.first + view.rows)
            view.first = std::max(view.selected - view.rows + 1, 1);
    }
    selected = view.selected;

    con.showCursor(false);
    drawFrame(con, view, title, fg, bg);
    // Needed even after drawFrame, which sets the colours only for a title that is not blank.
    con.setColours(fg, bg);
    for (;;) {
        view.draw(ui, items);
        if (shown) shown(view.selected);
        std::string key = ui.waitKey();
        // Enter and Esc pass through without effect, so the selection stands when they end the
        // list.
        view.move(key, hi);
        selected = view.selected;
        // Esc does not bring back the selection held on entry; the caller tells the two apart by
        // the returned key.
        if (key == keys::Enter || key == keys::Esc) {
            con.moveCursor(top, left, cursorWasVisible);
            return key;
        }
    }
}

}  // namespace rvx
