#include "TableEditor.h"

#include <algorithm>
#include <optional>

#include "Cells.h"
#include "MenuCodes.h"
#include "console/Keys.h"

namespace kt {
namespace {

using namespace radio::fieldcode;
using rvx::colour::kBlack, rvx::colour::kWhite;

// What the next turn of the loop draws; CurrentLine and WholeTable also put the highlight back,
// which drawing the text wipes out.
enum class Redraw { None, CurrentLine, WholeTable };

// Also true for an empty text, so a cell whose column lies beyond its sheet line does not open
// either.
bool onlyMinusSigns(const std::string& text) {
    return text.find_first_not_of('-') == std::string::npos;
}

class Editor {
  public:
    Editor(TableEditorContext& context, Table& table)
        : c_(context), t_(table), l_(table.layout), console_(context.ui.console()) {}

    std::string run() {
        console_.setColours(kWhite, kBlack);
        // The window may have changed size while the menus were open.
        useTheRowsBelow();
        keepCurrentCellVisible();
        drawTable(console_, c_.sheet, l_);
        Redraw redraw = Redraw::CurrentLine;
        for (;;) {
            draw(redraw);
            redraw = Redraw::None;

            // Text pasted on a cell goes into its input as if typed.
            std::string key = [this] {
                const rvx::Ui::TextInput pasteGoesHere(c_.ui);
                return c_.ui.waitKeyOrResize();
            }();
            // A new screen size (now, or during a cell input): everything is
            // drawn anew, the current row kept in view.
            if (c_.ui.takeResized()) drawAfterResize();
            if (key == rvx::keys::Resize) {
                c_.ui.showStatusAgain();  // no key yet: a shown error stays
                continue;
            }
            c_.ui.refreshStatus();
            // Only a bound key pressed again at once counts as again.
            if (!binding(key)) previousKey_.clear();

            using namespace rvx::keys;
            if (key == Esc) {
                c_.menuPath.reset(c_.menuPath.lastCode());
                c_.menuPath.push(code::kTopMenu);
                return key;
            }
            if (const auto m = moveFor(key)) {
                redraw = move(m->rows, m->columns);
            } else if (const KeyBinding* bound = binding(key)) {
                repeats_ = key == previousKey_ ? repeats_ + 1 : 0;
                previousKey_ = key;
                const bool again = bound->again && repeats_ % 2 == 1;
                const KeyReaction reaction =
                    (again ? bound->again : bound->handle)(l_.cursorField, rowIndex());
                redraw = react(reaction);
                if (reaction.leave) return key;
            } else if (isExtended(key) || key.size() != 1) {
                return key;
            } else {
                redraw = input(key);
            }
        }
    }

  private:
    // Signed steps: negative rows go up, negative columns go to the field on the left.
    struct Move {
        int rows, columns;
    };

    // The move a key makes: arrows (and Ctrl+E, X, S, D) and the page keys.
    std::optional<Move> moveFor(const std::string& key) const {
        using namespace rvx::keys;
        const int page = pageSize(l_, console_.height());
        if (key == Left || key == ctrl('S')) return Move{0, -1};
        if (key == Right || key == ctrl('D')) return Move{0, 1};
        if (key == Up || key == ctrl('E')) return Move{-1, 0};
        if (key == Down || key == ctrl('X')) return Move{1, 0};
        if (key == PgUp) return Move{-page, 0};
        if (key == PgDn) return Move{page, 0};
        return std::nullopt;
    }

    void draw(Redraw redraw) {
        if (redraw == Redraw::CurrentLine) {
            console_.setColours(kWhite, kBlack);
            drawSheetLine(console_, c_.sheet, l_, l_.cursorLine, l_.cursorLine + rowOffset());
            highlight();
        } else if (redraw == Redraw::WholeTable) {
            console_.setColours(kWhite, kBlack);
            drawTable(console_, c_.sheet, l_);
            highlight();
        }
    }

    void drawAfterResize() {
        console_.setColours(kWhite, kBlack);
        // What the old size left on the screen goes first; then the origins are settled, and only
        // then can the table and the highlight be placed.
        console_.clearAboveStatus();
        useTheRowsBelow();
        keepCurrentCellVisible();
        drawTable(console_, c_.sheet, l_);
        highlight();
    }

    int rowOffset() const { return l_.screenRow - l_.topLine; }
    int columnOffset() const { return l_.screenColumn - l_.leftColumn; }
    LayoutField& current() { return t_.field(l_.cursorField); }
    int rowIndex() const { return l_.cursorLine - l_.headerLines - 1; }

    void highlight() {
        if (l_.cursorField < 1 || l_.cursorField > l_.fieldCount) return;
        c_.ui.invertCells(l_.cursorLine + rowOffset(), current().column + columnOffset(),
                          current().width);
    }

    void keepCurrentCellVisible() {
        l_.leftColumn += horizontalScroll(l_, t_.fields, console_.width());
        l_.topLine += verticalScroll(l_, console_.height());
    }

    // After the window grew: scroll back up as far as the rows below the
    // table allow, so that no blank rows stand under a scrolled table.
    void useTheRowsBelow() {
        const int bodyRows = console_.height() - l_.screenRow - l_.headerLines;
        // The rows and the bottom frame line should just fill the body. With a height of 25,
        // screenRow 1 and 4 heading lines there are 20 body rows, so 50 table rows allow a topLine
        // of at most 32. The origin is only ever lowered here, and not below 1.
        l_.topLine = std::max(1, std::min(l_.topLine, l_.rowCount + 2 - bodyRows));
    }

    // Opens the current cell with the key that was typed and gives what must be drawn afterwards.
    // A cursor outside the fields or the sheet does nothing.
    Redraw input(const std::string& openingKey) {
        if (l_.cursorField < 1 || l_.cursorField > l_.fieldCount) return Redraw::None;
        const std::size_t line = static_cast<std::size_t>(l_.cursorLine);
        if (line >= c_.sheet.size()) return Redraw::None;
        LayoutField& f = current();
        const std::size_t at = static_cast<std::size_t>(std::max(f.column - 1, 0));
        std::string text = at < c_.sheet[line].size()
                               ? c_.sheet[line].substr(at, static_cast<std::size_t>(f.width))
                               : std::string();
        if (onlyMinusSigns(text)) return Redraw::None;  // a cell that does not apply

        const int row = l_.cursorLine + rowOffset(), column = f.column + columnOffset();
        c_.ui.useCellColours(row, column);
        console_.moveCursor(row, column);
        std::string key = openingKey;
        c_.editCell(f.fieldCode, rowIndex(), text, key);

        const int n = rowIndex() + 1;
        // The cell is made again by the formatter and not from the edited text, so the sheet shows
        // what was stored, also after a refused input.
        formatSheetCell(c_.sheet, t_, l_.cursorField, n, c_.formatCell);
        Redraw redraw = Redraw::CurrentLine;
        if (f.fieldCode == kFrequency || f.fieldCode == kComment || f.fieldCode == kDupFrequency) {
            for (int field = 1; field <= l_.fieldCount; ++field)
                formatSheetCell(c_.sheet, t_, field, n, c_.formatCell);
        }
        if (f.fieldCode == kFirstValue || f.fieldCode == kSecondValue) {
            for (int field = 1; field <= l_.fieldCount; ++field)
                for (int r = 1; r <= l_.rowCount; ++r)
                    formatSheetCell(c_.sheet, t_, field, r, c_.formatCell);
            // Lines other than the current one have changed in the sheet, and drawing just the
            // current line would leave the old ones on the screen.
            redraw = Redraw::WholeTable;
        }
        console_.setColours(kWhite, kBlack);
        c_.ui.refreshStatus();  // " [modified]" at once after a change
        return redraw;
    }

    // The first binding of a key wins. The pointer leads into the context's key list, which must
    // not change while it is in use.
    const KeyBinding* binding(const std::string& key) const {
        for (const KeyBinding& b : c_.keys)
            if (b.key == key) return &b;
        return nullptr;
    }

    // After a bound key: the changed rows formatted again, the current cell
    // moved, and what is on the screen drawn again (the changed rows, or the
    // whole table when it scrolled).
    Redraw react(const KeyReaction& r) {
        // A key's message is a notice: kept for F2, whole on the rows above
        // when it is long.
        if (!r.message.empty()) c_.ui.notify(r.message);
        c_.ui.refreshStatus();
        if (r.leave) return Redraw::None;
        std::vector<int> rows = r.rows;
        if (r.wholeTable) {
            rows.clear();
            for (int i = 0; i < l_.rowCount; ++i) rows.push_back(i);
        }
        for (int i : rows) {
            if (i < 0 || i >= l_.rowCount) continue;
            for (int field = 1; field <= l_.fieldCount; ++field)
                formatSheetCell(c_.sheet, t_, field, i + 1, c_.formatCell);
        }
        const int oldLine = l_.cursorLine;
        if (r.cursorRow >= 0)
            l_.cursorLine =
                l_.headerLines + 1 + std::clamp(r.cursorRow, 0, std::max(l_.rowCount - 1, 0));
        if (r.cursorField > 0)
            l_.cursorField = std::clamp(r.cursorField, 1, std::max(l_.fieldCount, 1));
        const int left = l_.leftColumn, top = l_.topLine;
        keepCurrentCellVisible();
        if (r.wholeTable || l_.leftColumn != left || l_.topLine != top) return Redraw::WholeTable;
        console_.setColours(kWhite, kBlack);
        rows.push_back(oldLine - l_.headerLines - 1);
        for (int i : rows) {
            const int line = l_.headerLines + 1 + i;
            if (i < 0 || i >= l_.rowCount || line < l_.topLine + l_.headerLines ||
                line > l_.topLine + l_.bodyLines || line + rowOffset() > console_.height() - 1)
                continue;
            drawSheetLine(console_, c_.sheet, l_, line, line + rowOffset());
        }
        return Redraw::CurrentLine;
    }

    Redraw move(int rows, int columns) {
        // Clamping makes a page move near an end stop at the first or last row; a move that
        // changes nothing draws nothing.
        const int line = std::clamp(l_.cursorLine + rows, l_.headerLines + 1,
                                    l_.headerLines + std::max(l_.rowCount, 1));
        const int field = std::clamp(l_.cursorField + columns, 1, std::max(l_.fieldCount, 1));
        if (line == l_.cursorLine && field == l_.cursorField) return Redraw::None;
        const int rowOff = rowOffset(), columnOff = columnOffset();
        l_.cursorLine = line;
        l_.cursorField = field;
        const int left = l_.leftColumn, top = l_.topLine;
        keepCurrentCellVisible();
        c_.ui.invertCells(0, 0, 0);  // the previous cell back to its colours
        // Without a scroll the text on the screen is still right, so moving the highlight is
        // enough and no line is written again.
        if (l_.leftColumn == left && l_.topLine == top) {
            c_.ui.invertCells(l_.cursorLine + rowOff, current().column + columnOff,
                              current().width);
            return Redraw::None;
        }
        return Redraw::WholeTable;
    }

    TableEditorContext& c_;
    Table& t_;
    std::string previousKey_;  // the bound key handled last, if it was the last key
    int repeats_ = 0;          // how often it came again at once
    ScreenLayout& l_;
    rvx::Console& console_;
};

}  // namespace

// With a height of 25, screenRow 1 and 4 heading lines this gives 18: from the top body row 5 a
// page down reaches row 23, the lowest the current cell may stand on without a scroll.
int pageSize(const ScreenLayout& layout, int screenHeight) {
    return screenHeight - layout.headerLines - layout.screenRow - 2;
}

std::string editTable(TableEditorContext& context, Table& table) {
    return Editor(context, table).run();
}

}  // namespace kt
