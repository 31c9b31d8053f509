// A terminal's screen as tmux hands it over (`tmux capture-pane -e -p -N`):
// UTF-8 text, one line a row, with the SGR escape sequences that set the
// colours and attributes of the cells after them. parseCapture turns it into
// a grid of cells (a character, its colours and attributes), which
// Render.h draws; no I/O here.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace screenshot {

// A colour as the terminal was told it: its default, one of the 256 palette
// entries, or red, green and blue.
struct Colour {
    enum class Kind : std::uint8_t { Default, Palette, Rgb };
    Kind kind = Kind::Default;
    std::uint8_t index = 0;  // Palette: 0-15 the standard colours, 16-255 the rest
    std::uint32_t rgb = 0;   // Rgb: 0xRRGGBB
    bool operator==(const Colour&) const = default;
};

struct Cell {
    char32_t ch = U' ';
    Colour fg, bg;
    bool bold = false, underline = false, reverse = false;
    bool operator==(const Cell&) const = default;
};

struct Grid {
    int columns = 0, rows = 0;
    std::vector<Cell> cells;  // row by row
    const Cell& at(int column, int row) const {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
};

// The grid of columns x rows that text shows: rows and columns past those
// are left out, the cells text does not reach stay blank in the default
// colours. A byte that is not UTF-8 shows as U+FFFD; escape sequences other
// than SGR are passed over.
Grid parseCapture(std::string_view text, int columns, int rows);

}  // namespace screenshot
