/*
 * Keeps the cells in one row-major vector, with a dirty flag per row that tells a backend what to
 * redraw. Text and single cells are written through cell(), which turns 1-based positions into
 * vector indexes and gives null outside the grid, so drawing off screen changes nothing. Flags
 * stay set until markClean(); present() only passes the grid to the backend, if one is attached.
 */
#include "console/Console.h"

#include <algorithm>

#include "console/Cp437.h"

namespace rvx {

Console::Console(int width, int height, bool colourDisplay)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      colourDisplay_(colourDisplay),
      cells_(static_cast<std::size_t>(width_) * height_),
      dirty_(height_, true) {}

void Console::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<Cell> cells(static_cast<std::size_t>(width) * height);
    // Cells are copied one by one because an index depends on the width: row 2, column 1 is index
    // 80 at width 80 but 100 at width 100.
    for (int r = 0; r < std::min(height, height_); ++r)
        for (int c = 0; c < std::min(width, width_); ++c)
            cells[static_cast<std::size_t>(r) * width + c] =
                cells_[static_cast<std::size_t>(r) * width_ + c];
    cells_ = std::move(cells);
    width_ = width;
    height_ = height;
    dirty_.assign(height_, true);
    cursorRow_ = std::clamp(cursorRow_, 1, height_);
    // Column width_ + 1 stays allowed, as write() leaves the cursor there after filling a row.
    cursorCol_ = std::clamp(cursorCol_, 1, width_ + 1);
}

Cell* Console::cell(int row, int col) {
    if (row < 1 || row > height_ || col < 1 || col > width_) return nullptr;
    return &cells_[static_cast<std::size_t>(row - 1) * width_ + (col - 1)];
}

void Console::markDirty(int row) {
    if (row >= 1 && row <= height_) dirty_[row - 1] = true;
}

void Console::clearScreen() {
    std::fill(cells_.begin(), cells_.end(), Cell{});
    dirty_.assign(height_, true);
}

void Console::clearAboveStatus() {
    std::fill(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(height_ - 1) * width_,
              Cell{});
    for (int r = 1; r < height_; ++r) markDirty(r);
}

// The position is kept unclamped, even off the grid.
void Console::moveCursor(int row, int col) {
    cursorRow_ = row;
    cursorCol_ = col;
}

void Console::moveCursor(int row, int col, bool visible) {
    moveCursor(row, col);
    showCursor(visible);
}

void Console::showCursor(bool visible) {
    cursorVisible_ = visible;
}

void Console::setCursorShape(int firstLine, int lastLine) {
    cursorFirst_ = firstLine;
    cursorLast_ = lastLine;
}

bool Console::setColours(int fg, int bg) {
    if (fg < 0 || fg > 31 || bg < 0 || bg > 15) return false;
    // Refused before either colour is stored, so the old pair stays whole.
    if (bg > 7 && !colourDisplay_) return false;
    fg_ = fg;
    bg_ = bg;
    return true;
}

void Console::write(std::string_view text) {
    for (char ch : text) {
        if (Cell* c = cell(cursorRow_, cursorCol_)) {
            Cell next{static_cast<unsigned char>(ch), static_cast<std::uint8_t>(fg_),
                      static_cast<std::uint8_t>(bg_)};
            // Rewriting identical content leaves the row clean.
            if (!(*c == next)) {
                *c = next;
                markDirty(cursorRow_);
            }
        }
        // At width 80, three characters from column 79 fill 79 and 80, drop the third and leave
        // the cursor at 81. The column also advances off the left edge, so text started at column
        // -1 shows from its third character.
        if (cursorCol_ <= width_) ++cursorCol_;
    }
}

void Console::writeAt(int row, int col, std::string_view text) {
    moveCursor(row, col);
    write(text);
}

void Console::putCell(int row, int col, const Cell& value) {
    if (Cell* c = cell(row, col); c && !(*c == value)) {
        *c = value;
        markDirty(row);
    }
}

std::optional<Cell> Console::cellAt(int row, int col) const {
    if (row < 1 || row > height_ || col < 1 || col > width_) return std::nullopt;
    return cells_[static_cast<std::size_t>(row - 1) * width_ + (col - 1)];
}

std::optional<unsigned char> Console::charAt(int row, int col) const {
    auto c = cellAt(row, col);
    if (!c) return std::nullopt;
    return c->ch;
}

std::string Console::rowText(int row) const {
    std::string out;
    if (row < 1 || row > height_) return out;
    for (int c = 1; c <= width_; ++c) out.push_back(static_cast<char>(cellAt(row, c)->ch));
    return out;
}

std::string Console::rowUtf8(int row) const {
    return cp437::toUtf8(rowText(row));
}

// The pointer covers width_ cells and goes stale on resize(), which replaces the vector.
const Cell* Console::rowCells(int row) const {
    if (row < 1 || row > height_) return nullptr;
    return &cells_[static_cast<std::size_t>(row - 1) * width_];
}

void Console::present() {
    if (backend_) backend_->present(*this);
}

bool Console::rowDirty(int row) const {
    return row >= 1 && row <= height_ && dirty_[row - 1];
}

void Console::markClean() {
    dirty_.assign(height_, false);
}

void Console::markAllDirty() {
    dirty_.assign(height_, true);
}

}  // namespace rvx
