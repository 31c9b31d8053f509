// The screen as tmux captures it (text with SGR sequences) read into cells,
// as tools/screenshot.sh draws them: characters, colours and attributes.
#include <gtest/gtest.h>

#include "Capture.h"

namespace {

using screenshot::Cell;
using screenshot::Colour;
using screenshot::parseCapture;
using Kind = Colour::Kind;

Colour palette(int index) {
    return {Kind::Palette, static_cast<std::uint8_t>(index), 0};
}

TEST(ScreenshotCapture, TextFillsTheGridRowByRowAndTheRestStaysBlank) {
    const auto grid = parseCapture("ab\ncd\nignored", 3, 2);
    EXPECT_EQ(grid.at(0, 0).ch, U'a');
    EXPECT_EQ(grid.at(1, 0).ch, U'b');
    EXPECT_EQ(grid.at(2, 0), Cell{});
    EXPECT_EQ(grid.at(0, 1).ch, U'c');
    EXPECT_EQ(grid.at(2, 1), Cell{});
    // Columns past the grid are left out too.
    EXPECT_EQ(parseCapture("abcd", 2, 1).at(1, 0).ch, U'b');
}

TEST(ScreenshotCapture, ColoursAsTheSequencesSetThem) {
    struct Case {
        const char* text = "";
        Colour fg, bg;  // of the cell "X"
    } cases[] = {
        {"\x1b[37m\x1b[40mX", palette(7), palette(0)},
        {"\x1b[30;47mX", palette(0), palette(7)},
        {"\x1b[97;104mX", palette(15), palette(12)},
        {"\x1b[38;5;208mX", palette(208), {}},
        {"\x1b[48;2;1;2;3mX", {}, {Kind::Rgb, 0, 0x010203}},
        {"\x1b[31;44m\x1b[39mX", {}, palette(4)},
        {"\x1b[31;44m\x1b[0mX", {}, {}},
        {"\x1b[31;44m\x1b[mX", {}, {}},
        // Set once, they hold on the rows below (tmux writes changes only).
        {"\x1b[32m\nX", palette(2), {}},
    };
    for (const Case& c : cases) {
        const auto grid = parseCapture(c.text, 2, 2);
        const Cell& x = grid.at(0, 0).ch == U'X' ? grid.at(0, 0) : grid.at(0, 1);
        EXPECT_EQ(x.ch, U'X') << c.text + 1;
        EXPECT_EQ(x.fg, c.fg) << c.text + 1;
        EXPECT_EQ(x.bg, c.bg) << c.text + 1;
    }
}

TEST(ScreenshotCapture, AttributesTurnOnAndOff) {
    const auto grid = parseCapture("\x1b[1;4;7mA\x1b[22;24;27mB", 2, 1);
    EXPECT_TRUE(grid.at(0, 0).bold && grid.at(0, 0).underline && grid.at(0, 0).reverse);
    EXPECT_FALSE(grid.at(1, 0).bold || grid.at(1, 0).underline || grid.at(1, 0).reverse);
}

TEST(ScreenshotCapture, Utf8CharactersTakeOneCellEachAndOtherSequencesNone) {
    const auto grid = parseCapture("╔═\xff\x1b]8;;x\x1b\\A\x1b[2JB\a", 6, 1);
    EXPECT_EQ(grid.at(0, 0).ch, U'╔');
    EXPECT_EQ(grid.at(1, 0).ch, U'═');
    EXPECT_EQ(grid.at(2, 0).ch, U'\uFFFD');
    EXPECT_EQ(grid.at(3, 0).ch, U'A');
    EXPECT_EQ(grid.at(4, 0).ch, U'B');
    EXPECT_EQ(grid.at(5, 0).ch, U' ');
}

}  // namespace
