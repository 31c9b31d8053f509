#include "Render.h"

#include <cairo.h>

#include <array>
#include <memory>
#include <string_view>

namespace screenshot {
namespace {

// The 16 standard colours: black, red, green, brown, blue, magenta, cyan,
// light grey, then their bright forms.
constexpr std::array<std::uint32_t, 16> kStandardColours = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
constexpr int kDefaultForeground = 7;
constexpr int kDefaultBackground = 0;
constexpr const char* kFont = "DejaVu Sans Mono";
constexpr double kFontSize = 16.0;

// The arms of the box-drawing characters U+2500 to U+257F, each as four
// digits (up, right, down, left: 0 none, 1 light, 2 heavy, 3 double); "...."
// for those a font draws better (dashes, diagonals). Rounded corners are
// drawn square.
constexpr std::string_view kBoxArms =
    "0101 0202 1010 2020 .... .... .... .... "   // U+2500
    ".... .... .... .... 0110 0210 0120 0220 "   // U+2508
    "0011 0012 0021 0022 1100 1200 2100 2200 "   // U+2510
    "1001 1002 2001 2002 1110 1210 2110 1120 "   // U+2518
    "2120 2210 1220 2220 1011 1012 2011 1021 "   // U+2520
    "2021 2012 1022 2022 0111 0112 0211 0212 "   // U+2528
    "0121 0122 0221 0222 1101 1102 1201 1202 "   // U+2530
    "2101 2102 2201 2202 1111 1112 1211 1212 "   // U+2538
    "2111 1121 2121 2112 2211 1122 1221 2212 "   // U+2540
    "1222 2122 2221 2222 .... .... .... .... "   // U+2548
    "0303 3030 0310 0130 0330 0013 0031 0033 "   // U+2550
    "1300 3100 3300 1003 3001 3003 1310 3130 "   // U+2558
    "3330 1013 3031 3033 0313 0131 0333 1303 "   // U+2560
    "3101 3303 1313 3131 3333 0110 0011 1001 "   // U+2568
    "1100 .... .... .... 0001 1000 0100 0010 "   // U+2570
    "0002 2000 0200 0020 0201 1020 0102 2010 ";  // U+2578

enum Side { kUp, kRight, kDown, kLeft };
constexpr int kLight = 1, kDouble = 3;
using Arms = std::array<int, 4>;

// The arms of a box-drawing character; false for any other.
bool boxArms(char32_t ch, Arms& arms) {
    if (ch < 0x2500 || ch > 0x257F) return false;
    const std::string_view digits = kBoxArms.substr((ch - 0x2500) * 5, 4);
    if (digits[0] == '.') return false;
    for (int side = 0; side < 4; ++side) arms[side] = digits[side] - '0';
    return true;
}

std::uint32_t paletteRgb(int index) {
    if (index < 16) return kStandardColours[index];
    if (index >= 232) {
        const std::uint32_t grey = 8 + 10 * static_cast<std::uint32_t>(index - 232);
        return grey << 16 | grey << 8 | grey;
    }
    static constexpr std::uint32_t kLevels[] = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

std::uint32_t rgbOf(const Colour& colour, int fallback) {
    switch (colour.kind) {
        case Colour::Kind::Palette:
            return paletteRgb(colour.index);
        case Colour::Kind::Rgb:
            return colour.rgb;
        case Colour::Kind::Default:
            break;
    }
    return kStandardColours[fallback];
}

void setColour(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// Fills the pixels from (x0, y0) up to, not including, (x1, y1).
void fill(cairo_t* cr, int x0, int y0, int x1, int y1) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
}

// A cell's box lines. A single line is the pixel column (row) at the
// centre; a double line the columns two to either side of it. Double arms
// are filled as a band and their gap cut out again, so that they join as
// corners, tees and crosses; single arms are drawn last, up to the nearer
// double line of a tee, the farther of a corner, through a crossing.
class BoxCell {
  public:
    BoxCell(cairo_t* cr, int x, int y, const Arms& arms)
        : cr_(cr), x_(x), y_(y), cx_(x + kCellWidth / 2), cy_(y + kCellHeight / 2), arms_(arms) {}

    void draw(std::uint32_t fg, std::uint32_t bg) {
        setColour(cr_, fg);
        for (int side = 0; side < 4; ++side)
            if (arms_[side] == kDouble) band(side, across(side) == kDouble ? 2 : 0, 2);
        setColour(cr_, bg);
        for (int side = 0; side < 4; ++side)
            if (arms_[side] == kDouble) band(side, gapStart(side), 1);
        setColour(cr_, fg);
        for (int side = 0; side < 4; ++side)
            if (arms_[side] == kLight || arms_[side] == 2) single(side);
    }

  private:
    bool vertical(int side) const { return side == kUp || side == kDown; }
    // The strongest of the two arms across an arm (kDouble, else the other).
    int across(int side) const {
        const int a = arms_[(side + 1) % 4], b = arms_[(side + 3) % 4];
        return a == kDouble || b == kDouble ? kDouble : std::max(a, b);
    }
    bool straightAcross(int side) const {
        const int a = arms_[(side + 1) % 4], b = arms_[(side + 3) % 4];
        return a > 0 && a != kDouble && b > 0 && b != kDouble;
    }
    // Where a double arm's gap starts, past the centre: into a double
    // crossing arm, short of a single line through the centre, else at it.
    int gapStart(int side) const {
        if (across(side) == kDouble) return 1;
        return straightAcross(side) ? -1 : 0;
    }
    // The band of an arm half-width pixels either side of the centre line,
    // from the cell's edge to reach pixels past the centre.
    void band(int side, int reach, int half) {
        const int lo = (vertical(side) ? cx_ : cy_) - half;
        const int hi = (vertical(side) ? cx_ : cy_) + half + 1;
        switch (side) {
            case kUp:
                return fill(cr_, lo, y_, hi, cy_ + 1 + reach);
            case kDown:
                return fill(cr_, lo, cy_ - reach, hi, y_ + kCellHeight);
            case kLeft:
                return fill(cr_, x_, lo, cx_ + 1 + reach, hi);
            default:
                return fill(cr_, cx_ - reach, lo, x_ + kCellWidth, hi);
        }
    }
    void single(int side) {
        const int width = arms_[side];  // 1 light, 2 heavy: the pixels from the centre line on
        const bool crossDouble = across(side) == kDouble;
        const bool through = arms_[(side + 2) % 4] == arms_[side];
        const bool tee = arms_[(side + 1) % 4] == kDouble && arms_[(side + 3) % 4] == kDouble;
        // How far the arm goes past the centre line (negative: short of it).
        const int past = !crossDouble || through ? 0 : tee ? -2 : 2;
        const int c = vertical(side) ? cx_ : cy_;
        switch (side) {
            case kUp:
                return fill(cr_, c, y_, c + width, cy_ + width + past);
            case kDown:
                return fill(cr_, c, cy_ - past, c + width, y_ + kCellHeight);
            case kLeft:
                return fill(cr_, x_, c, cx_ + width + past, c + width);
            default:
                return fill(cr_, cx_ - past, c, x_ + kCellWidth, c + width);
        }
    }

    cairo_t* cr_;
    int x_, y_, cx_, cy_;
    Arms arms_;
};

std::string utf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | ch >> 6);
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | ch >> 12);
        out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ch >> 18);
        out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

void drawCell(cairo_t* cr, const Cell& cell, int x, int y, double baseline) {
    std::uint32_t fg = rgbOf(cell.fg, kDefaultForeground);
    std::uint32_t bg = rgbOf(cell.bg, kDefaultBackground);
    if (cell.reverse) std::swap(fg, bg);
    setColour(cr, bg);
    fill(cr, x, y, x + kCellWidth, y + kCellHeight);
    Arms arms{};
    if (boxArms(cell.ch, arms)) {
        BoxCell(cr, x, y, arms).draw(fg, bg);
    } else if (cell.ch != U' ') {
        setColour(cr, fg);
        cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                               cell.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_move_to(cr, x, y + baseline);
        cairo_show_text(cr, utf8(cell.ch).c_str());
    }
    if (cell.underline) {
        setColour(cr, fg);
        fill(cr, x, y + kCellHeight - 2, x + kCellWidth, y + kCellHeight - 1);
    }
}

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

bool writePng(const Grid& grid, const std::string& path, std::string& reason) {
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, grid.columns * kCellWidth, grid.rows * kCellHeight));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    cairo_set_font_size(cr.get(), kFontSize);
    cairo_font_extents_t font{};
    cairo_select_font_face(cr.get(), kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_extents(cr.get(), &font);
    // The text centred on the cell's height.
    const double baseline = (kCellHeight - font.ascent - font.descent) / 2 + font.ascent;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column)
            drawCell(cr.get(), grid.at(column, row), column * kCellWidth, row * kCellHeight,
                     baseline);
    cr.reset();
    cairo_surface_flush(surface.get());
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        reason = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace screenshot
