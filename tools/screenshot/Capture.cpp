#include "Capture.h"

#include <cstddef>

namespace screenshot {
namespace {

// The code point that starts at text[i], i moved past it; U+FFFD (and one
// byte passed over) for a byte that does not start a whole UTF-8 sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t more = 0;
    char32_t cp = lead;
    if (lead < 0x80) {
        ++i;
        return cp;
    } else if ((lead & 0xE0) == 0xC0) {
        more = 1, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, cp = lead & 0x07;
    }
    bool whole = more > 0 && i + more < text.size();
    for (std::size_t k = 1; whole && k <= more; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        whole = (next & 0xC0) == 0x80;
        cp = (cp << 6) | (next & 0x3F);
    }
    i += whole ? more + 1 : 1;
    return whole ? cp : U'\uFFFD';
}

// The numbers of an SGR sequence ("1;38;5;208"), an empty one as 0.
std::vector<int> sgrNumbers(std::string_view params) {
    std::vector<int> numbers{0};
    for (char c : params) {
        if (c == ';' || c == ':') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
            numbers.back() = numbers.back() * 10 + (c - '0');
        }
    }
    return numbers;
}

// 38;5;N or 38;2;R;G;B (and the same after 48) from numbers[k], k moved to
// its last number.
Colour extendedColour(const std::vector<int>& numbers, std::size_t& k) {
    Colour colour;
    if (k + 2 < numbers.size() && numbers[k + 1] == 5) {
        colour = {Colour::Kind::Palette, static_cast<std::uint8_t>(numbers[k + 2] & 0xFF), 0};
        k += 2;
    } else if (k + 4 < numbers.size() && numbers[k + 1] == 2) {
        const auto part = [&](std::size_t at) {
            return static_cast<std::uint32_t>(numbers[at] & 0xFF);
        };
        colour = {Colour::Kind::Rgb, 0, part(k + 2) << 16 | part(k + 3) << 8 | part(k + 4)};
        k += 4;
    }
    return colour;
}

Colour paletteColour(int index) {
    return {Colour::Kind::Palette, static_cast<std::uint8_t>(index), 0};
}

// The attributes an SGR sequence sets, on pen.
void applySgr(std::string_view params, Cell& pen) {
    const std::vector<int> numbers = sgrNumbers(params);
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const int n = numbers[k];
        if (n == 0) {
            pen = Cell{};
        } else if (n == 1) {
            pen.bold = true;
        } else if (n == 4) {
            pen.underline = true;
        } else if (n == 7) {
            pen.reverse = true;
        } else if (n == 22) {
            pen.bold = false;
        } else if (n == 24) {
            pen.underline = false;
        } else if (n == 27) {
            pen.reverse = false;
        } else if (n >= 30 && n <= 37) {
            pen.fg = paletteColour(n - 30);
        } else if (n == 38) {
            pen.fg = extendedColour(numbers, k);
        } else if (n == 39) {
            pen.fg = Colour{};
        } else if (n >= 40 && n <= 47) {
            pen.bg = paletteColour(n - 40);
        } else if (n == 48) {
            pen.bg = extendedColour(numbers, k);
        } else if (n == 49) {
            pen.bg = Colour{};
        } else if (n >= 90 && n <= 97) {
            pen.fg = paletteColour(n - 90 + 8);
        } else if (n >= 100 && n <= 107) {
            pen.bg = paletteColour(n - 100 + 8);
        }
    }
}

// Passes over the escape sequence at text[i] (an ESC), applying an SGR one
// to pen; i moved past it.
void takeEscape(std::string_view text, std::size_t& i, Cell& pen) {
    ++i;
    if (i >= text.size()) return;
    const char kind = text[i++];
    if (kind == '[') {
        const std::size_t start = i;
        while (i < text.size() && (text[i] < 0x40 || text[i] > 0x7E)) ++i;
        if (i < text.size() && text[i] == 'm') applySgr(text.substr(start, i - start), pen);
        if (i < text.size()) ++i;
    } else if (kind == ']') {
        // An operating system command, ended by BEL or ESC backslash.
        while (i < text.size() && text[i] != '\a' && text[i] != '\x1b') ++i;
        if (i < text.size()) i += text[i] == '\a' ? 1 : 2;
    }
}

}  // namespace

Grid parseCapture(std::string_view text, int columns, int rows) {
    Grid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.cells.assign(static_cast<std::size_t>(columns * rows), Cell{});
    Cell pen;
    int row = 0, column = 0;
    for (std::size_t i = 0; i < text.size() && row < rows;) {
        if (text[i] == '\x1b') {
            takeEscape(text, i, pen);
            continue;
        }
        if (text[i] == '\n') {
            ++row;
            column = 0;
            ++i;
            continue;
        }
        const char32_t ch = nextCodePoint(text, i);
        if (ch < 0x20 || ch == 0x7F) continue;
        if (column < columns) {
            Cell cell = pen;
            cell.ch = ch;
            grid.cells[static_cast<std::size_t>(row * columns + column)] = cell;
        }
        ++column;
    }
    return grid;
}

}  // namespace screenshot
