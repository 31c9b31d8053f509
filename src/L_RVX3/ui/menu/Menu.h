// Menu records, read from data.
//
// A menu definition is a flat list of items: the header (top row, left
// column, title, item count, width, height), then six items per menu item
// (label, hot key, hot-key offset, label width, row offset, column offset),
// then the key-script lines, ended by an empty text. readMenu() turns one
// definition into a Menu with its items and its joined key script: "." before
// the first line, "." after every line and one more for the empty end line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rvx {

struct MenuItem {
    std::string label;     // 32 characters, blank-padded
    char hotKey = ' ';     // blank: no hot key
    int hotKeyOffset = 0;  // position of the hot-key letter in the label, from 0
    int labelWidth = 0;    // number of label characters drawn
    int rowOffset = 0;     // item row = top row + row offset
    int columnOffset = 0;  // item column = left column + column offset
};

struct Menu {
    int topRow = 0;
    int leftColumn = 0;
    std::string title;  // 30 characters, blank-padded; blank means none
    int itemCount = 0;
    int width = 0;          // the box spans left column to left column + width
    int height = 0;         // and top row to top row + height
    int currentItem = 0;    // highlighted item, 1 to item count; 0 none
    std::string keyScript;  // 256 characters, blank-padded
    std::vector<MenuItem> items;

    // Item n, counted from 1.
    const MenuItem& item(int n) const { return items[static_cast<std::size_t>(n - 1)]; }
};

inline constexpr std::size_t kMenuTitleWidth = 30;
inline constexpr std::size_t kMenuLabelWidth = 32;
inline constexpr std::size_t kKeyScriptWidth = 256;

// Reads one definition starting at items[pos]; pos moves past it. Answers the
// item count.
int readMenu(const std::vector<std::string_view>& items, std::size_t& pos, Menu& menu);

}  // namespace rvx
