#include "status/MessageHistory.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "boxes/Boxes.h"
#include "console/Keys.h"
#include "text/Text.h"

namespace rvx {
namespace {

constexpr int kTop = 2, kLeft = 3;

// Every message in lines of width, the newest first; a line after a
// message's first is indented.
std::vector<std::string> historyLines(const Ui& ui, std::size_t width) {
    std::vector<std::string> lines;
    const auto& messages = ui.messages();
    for (auto m = messages.rbegin(); m != messages.rend(); ++m) {
        const std::vector<std::string> wrapped =
            wrapText(*m, width, static_cast<std::size_t>(-1), "  ");
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    if (lines.empty()) lines.push_back("No messages yet.");
    return lines;
}

// The first line shown after a key: a line or a page on or back, within
// the lines; nothing for a key that does not scroll.
std::optional<int> scrolled(const std::string& key, int first, int rows, int count) {
    int to = first;
    if (key == keys::Down || key == keys::ctrl('X'))
        to = first + 1;
    else if (key == keys::Up || key == keys::ctrl('E'))
        to = first - 1;
    else if (key == keys::PgDn)
        to = first + rows;
    else if (key == keys::PgUp)
        to = first - rows;
    else
        return std::nullopt;
    return std::clamp(to, 0, std::max(count - rows, 0));
}

}  // namespace

void showMessageHistory(Ui& ui) {
    Console& console = ui.console();
    const KeptScreen kept(console);
    const int width = std::max(console.width() - 2 * kLeft, 20);
    const std::vector<std::string> lines = historyLines(ui, static_cast<std::size_t>(width - 4));
    const int count = static_cast<int>(lines.size());
    // The frame, the lines, a blank row and the hint end above the status line.
    const int rows = std::max(std::min(count, console.height() - 1 - kTop - 3), 1);
    const bool scrolls = count > rows;
    const std::string title = "THE LAST MESSAGES, NEWEST FIRST";
    console.showCursor(false);
    for (int first = 0;;) {
        const auto from = lines.begin() + first;
        const std::vector<std::string> page(from, from + std::min(rows, count - first));
        drawTextBox(console, kTop, kLeft, width, title, page,
                    scrolls ? "Up/Down, PgUp/PgDn: more. Any other key closes." : "Press any key.");
        const std::string key = ui.waitKey();
        const std::optional<int> next = scrolls ? scrolled(key, first, rows, count) : std::nullopt;
        if (!next) return;
        first = *next;
    }
}

}  // namespace rvx
