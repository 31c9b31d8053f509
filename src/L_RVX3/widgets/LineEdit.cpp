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
// The line-editing keys of a shell: to the start, to the end, clear to the
// start, clear to the end, remove the word before the cursor.
const std::string kCtrlA = keys::ctrl('A');
const std::string kCtrlE = keys::ctrl('E');
const std::string kCtrlU = keys::ctrl('U');
const std::string kCtrlK = keys::ctrl('K');
const std::string kCtrlW = keys::ctrl('W');
const std::string kHelp = keys::F(1);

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

// Removes the characters from position from up to the one before position
// to; the rest moves left and blanks fill the end.
void removeRange(std::string& text, int from, int to) {
    if (to <= from) return;
    const auto count = static_cast<std::size_t>(to - from);
    text.erase(static_cast<std::size_t>(from - 1), count);
    text.append(count, ' ');
}

// The position after the last character that is not a blank (1 for an
// all-blank text).
int afterLastCharacter(const std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? 1 : static_cast<int>(last) + 2;
}

// Where the word before the cursor starts: blanks before the cursor, then
// the characters up to the blank before them.
int wordStart(const std::string& text, int cursor) {
    int p = cursor;
    while (p > 1 && text[static_cast<std::size_t>(p - 2)] == ' ') --p;
    while (p > 1 && text[static_cast<std::size_t>(p - 2)] != ' ') --p;
    return p;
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

    // The window brought to a cursor that jumped: the cursor in it, or in
    // the column after it when it stands after the text's last position.
    void showCursor() {
        if (cursor < origin)
            origin = cursor;
        else if (cursor <= maxLength && cursor > origin + visibleWidth - 1)
            origin = cursor - visibleWidth + 1;
        else if (cursor > origin + visibleWidth)
            origin = cursor - visibleWidth;
        origin = std::max(origin, 1);
    }

    // One key other than Esc, Enter and F1.
    void act(const std::string& k) {
        if (k == keys::Home || k == kCtrlA) {
            cursor = 1;
            origin = 1;
        } else if (k == kCtrlE) {
            cursor = std::min(afterLastCharacter(text), maxLength + 1);
            showCursor();
        } else if (k == kCtrlU) {
            removeRange(text, 1, cursor);
            cursor = 1;
            origin = 1;
        } else if (k == kCtrlK) {
            if (cursor <= maxLength)
                text.replace(static_cast<std::size_t>(cursor - 1), std::string::npos,
                             static_cast<std::size_t>(maxLength - cursor + 1), ' ');
        } else if (k == kCtrlW) {
            const int from = wordStart(text, cursor);
            removeRange(text, from, cursor);
            cursor = from;
            showCursor();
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
        if (k == keys::Esc || k == keys::Enter || k == kHelp) {
            con.moveCursor(field.row, field.col, false);
            key = k;
            return k;
        }
        field.act(k);
    }
}

}  // namespace rvx
