/*
 * Reads through one shared position: each read takes the next item and moves it on, so the order
 * of the reads is the format. Texts are cut or padded to fixed widths and numbers are parsed
 * leniently, so a short or malformed list gives blanks and zeros instead of an error.
 */
#include "menu/Menu.h"

#include <string>

namespace rvx {
namespace {

std::string fit(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// Skips leading blanks, takes one minus sign and stops at the first character that is no digit: "
// -12x" gives -12, and a text without digits gives 0.
int integer(std::string_view item) {
    int v = 0;
    bool negative = false;
    std::size_t i = 0;
    while (i < item.size() && item[i] == ' ') ++i;
    if (i < item.size() && item[i] == '-') {
        negative = true;
        ++i;
    }
    for (; i < item.size() && item[i] >= '0' && item[i] <= '9'; ++i) v = v * 10 + (item[i] - '0');
    return negative ? -v : v;
}

}  // namespace

int readMenu(const std::vector<std::string_view>& items, std::size_t& pos, Menu& menu) {
    auto next = [&]() -> std::string_view { return pos < items.size() ? items[pos++] : ""; };
    menu.topRow = integer(next());
    menu.leftColumn = integer(next());
    menu.title = fit(next(), kMenuTitleWidth);
    menu.itemCount = integer(next());
    menu.width = integer(next());
    menu.height = integer(next());
    // A negative count makes an empty list, yet itemCount keeps it and is returned. currentItem is
    // not set here.
    menu.items.assign(static_cast<std::size_t>(std::max(menu.itemCount, 0)), MenuItem{});
    for (MenuItem& it : menu.items) {
        it.label = fit(next(), kMenuLabelWidth);
        const std::string_view hot = next();
        it.hotKey = hot.empty() ? ' ' : hot[0];
        it.hotKeyOffset = integer(next());
        it.labelWidth = integer(next());
        it.rowOffset = integer(next());
        it.columnOffset = integer(next());
    }
    std::string script = ".";
    for (;;) {
        const std::string_view line = next();
        script += std::string(line) + ".";
        // The test comes after the append, so the lines "AB" and "" give ".AB..". Running out of
        // items also ends the loop.
        if (line.empty() || pos >= items.size()) break;
    }
    menu.keyScript = fit(script, kKeyScriptWidth);
    return menu.itemCount;
}

}  // namespace rvx
