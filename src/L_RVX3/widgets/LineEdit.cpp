// The line editor: a one-line field whose window scrolls sideways over a
// fixed-length text.
#include <algorithm>

#include "console/Keys.h"
#include "widgets/KeySets.h"
#include "widgets/Widgets.h"

namespace rvx {
namespace {

const std::string kCtrlS = keys::ctrl('S');
const std::string kCtrlD = keys::ctrl('D');

// Keys the editor acts on itself, so they cannot begin an edit as typing.
bool isEditingKey(const std::string& key) {
    return key == keys::Esc || key == keys::Home || key == keys::Ins || key == keys::Del ||
           key == keys::Backspace || key == keys::Left || key == kCtrlS || key == keys::Right ||
           key == kCtrlD || key == keys::Enter;
}

void removeAt(std::string& text, int cursor, int maxLength) {
    if (cursor < 1 || cursor > maxLength) return;
    text.erase(static_cast<std::size_t>(cursor - 1), 1);
    text.push_back(' ');
}

// One edit in progress: the text, the cursor and the window over it.
struct Field {
    Ui& ui;
    Console& con;
    std::string& text;
    int maxLength, visibleWidth;
    int& cursor;
    int& origin;
    std::string_view allowed;
    int row, col;  // where the window starts on the screen

    void draw() {
        con.showCursor(false);
        con.writeAt(row, col,
                    std::string_view(text).substr(static_cast<std::size_t>(origin - 1),
                                                  static_cast<std::size_t>(visibleWidth)));
        if (ui.overwriteMode)
            con.setCursorShape(1, 15);
        else
            con.setCursorShape(6, 15);
        con.moveCursor(row, col + cursor - origin, true);
    }

    void type(char c) {
        // Pasted text goes in up to the field's end; the rest is refused.
        if (cursor > maxLength && ui.keyWasPasted()) ui.refusePaste();
        if (cursor > maxLength) return;
        const auto at = static_cast<std::size_t>(cursor - 1);
        if (ui.overwriteMode) {
            text[at] = c;
        } else {
            text.insert(at, 1, c);
            text.resize(static_cast<std::size_t>(maxLength));  // the last one falls off
        }
        cursor = std::min(cursor + 1, maxLength + 1);
    }

    // One key other than Esc and Enter.
    void act(const std::string& k) {
        if (k == keys::Home) {
            cursor = 1;
            origin = 1;
        } else if (k == keys::Ins) {
            ui.overwriteMode = !ui.overwriteMode;
        } else if (k == keys::Del) {
            removeAt(text, cursor, maxLength);
        } else if (k == keys::Backspace) {
            if (cursor > 1) removeAt(text, --cursor, maxLength);
        } else if (k == keys::Left || k == kCtrlS) {
            cursor = std::max(cursor - 1, 1);
        } else if (k == keys::Right || k == kCtrlD) {
            cursor = std::min(cursor + 1, maxLength + 1);
        } else if (k.size() == 1 && widgets::inSet(k, allowed)) {
            type(k[0]);
        }
        // Anything else (Up, Down, End, page and function keys, Tab, characters
        // that are not allowed) is ignored.

        // The window follows the cursor one step per key.
        if (cursor < origin)
            --origin;
        else if (cursor > origin + visibleWidth - 1 && cursor <= maxLength)
            ++origin;
    }
};

}  // namespace

std::string lineEdit(Ui& ui, std::string& text, int maxLength, int visibleWidth, int& cursor,
                     int& origin, std::string& key, std::string_view allowed) {
    // A first key that is not typing goes back before anything is drawn.
    if (!key.empty() && (isEditingKey(key) || !widgets::inSet(key, allowed))) return key;

    Console& con = ui.console();
    maxLength = std::max(maxLength, 0);
    visibleWidth = std::max(visibleWidth, 0);
    text.resize(static_cast<std::size_t>(maxLength), ' ');

    cursor = std::clamp(cursor, 1, maxLength + 1);
    origin = std::clamp(origin, 1, maxLength + 1);
    if (cursor < origin || cursor > origin + visibleWidth)
        origin = std::max(cursor - visibleWidth, 1);

    Field field{ui,     con,    text,    maxLength,       visibleWidth,
                cursor, origin, allowed, con.cursorRow(), con.cursorCol()};
    const Ui::TextInput pasteGoesHere(ui);
    std::string k = key;
    for (bool first = true;; first = false) {
        field.draw();
        if (!first || k.empty()) k = ui.waitKey();
        if (k == keys::Esc || k == keys::Enter) {
            con.moveCursor(field.row, field.col, false);
            key = k;
            return k;
        }
        field.act(k);
    }
}

}  // namespace rvx
