/*
 * Paints a menu record on the console at positions counted from its top row and left column. The
 * box has to be drawn before the items, because the title overwrites part of its top edge.
 */
#include "menu/MenuDraw.h"

#include <string>

#include "boxes/Boxes.h"
#include "text/Text.h"

namespace rvx {

void drawMenuBox(Console& console, const Menu& menu) {
    drawBox(console, menu.topRow, menu.leftColumn, menu.topRow + menu.height,
            menu.leftColumn + menu.width);
}

void drawMenuItems(Console& console, const Menu& menu) {
    // The title takes the colours set on entry, since the first colour change comes in the loop
    // below.
    if (const std::string_view title = trimTrailingBlanks(menu.title); !title.empty())
        console.writeAt(menu.topRow, menu.leftColumn + 1, title);
    for (int i = 1; i <= menu.itemCount; ++i) {
        const MenuItem& it = menu.item(i);
        const bool current = i == menu.currentItem;
        if (current)
            console.setColours(colour::kBlack, colour::kWhite);
        else
            console.setColours(colour::kWhite, colour::kBlack);
        const int row = menu.topRow + it.rowOffset;
        const int col = menu.leftColumn + it.columnOffset;
        std::string label =
            it.label.substr(0, static_cast<std::size_t>(std::max(it.labelWidth, 0)));
        // A label width above the stored 32 characters is filled with blanks, so the highlight
        // covers the full width; a negative one counts as 0.
        label.resize(static_cast<std::size_t>(std::max(it.labelWidth, 0)), ' ');
        console.writeAt(row, col, label);
        if (it.hotKey != ' ') {
            if (!current)
                console.setColours(colour::kBrightWhite, colour::kBlack);
            else if (console.colourDisplay())
                console.setColours(colour::kBrightWhite, colour::kWhite);
            else
                console.setColours(colour::kWhite, colour::kBlack);
            const int hotCol = col + it.hotKeyOffset;
            // The label must already be written, as its letter is reread here and rewritten in the
            // new colours. hotKey only decides whether this happens; when charAt gives nothing,
            // the cell stays as it is.
            if (auto ch = console.charAt(row, hotCol))
                console.writeAt(row, hotCol, std::string(1, static_cast<char>(*ch)));
        }
    }
    console.setColours(colour::kWhite, colour::kBlack);
}

}  // namespace rvx
