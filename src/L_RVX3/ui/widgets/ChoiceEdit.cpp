// The choice field of a table cell, and the search of an option list.
#include <string>

#include "console/Keys.h"
#include "text/Text.h"
#include "widgets/KeySets.h"
#include "widgets/Widgets.h"

namespace rvx {
namespace {

// The item of the list that starts at text position pos, as wide as the value
// (a short last piece is filled with blanks, so the cell keeps its width).
std::string itemAt(std::string_view options, int pos, std::size_t width) {
    std::string item(options.substr(static_cast<std::size_t>(pos - 1), width));
    item.resize(width, ' ');
    return item;
}

// The list position one item on (Space) or back (Backspace), round at the
// ends; lastItem is where the last whole item starts.
int steppedPosition(int pos, bool forward, std::size_t width, std::size_t listSize, int lastItem) {
    if (forward) {
        pos += static_cast<int>(width);
        return pos > static_cast<int>(listSize) ? 1 : pos;
    }
    pos -= static_cast<int>(width);
    return pos < 1 ? lastItem : pos;
}

// Free entry on a blank text of the field's width, from the key that began
// it, until Enter or Esc; gives that key.
std::string typeFreely(Ui& ui, int fieldRow, int fieldCol, std::size_t width,
                       const std::string& firstKey, std::string_view typeable, std::string& typed) {
    typed.assign(width, ' ');
    int cursor = 1, origin = 1;
    std::string lineKey = firstKey;
    const int w = static_cast<int>(width);
    ui.console().moveCursor(fieldRow, fieldCol);
    std::string k = lineEdit(ui, typed, w, w, cursor, origin, lineKey, typeable);
    while (k != keys::Enter && k != keys::Esc) {
        lineKey.clear();
        k = lineEdit(ui, typed, w, w, cursor, origin, lineKey, typeable);
    }
    return k;
}

// A one-character field: the item that key c is (in either case), else,
// not strict, c in capitals; otherwise the value stays.
void pickByLetter(std::string_view options, char c, bool strict, std::string& value) {
    const auto at = toCapitals(options).find(toCapital(c));
    if (at != std::string::npos)
        value = std::string(1, options[at]);
    else if (!strict)
        value = std::string(1, toCapital(c));
}

// What was typed freely, matched against the list: the item it names, else,
// not strict, the text in capitals. False for a text that is no item of a
// strict list; the value then stays.
bool takeTyped(std::string_view options, std::size_t width, bool strict, const std::string& typed,
               std::string& value) {
    if (const int found = findOption(options, typed); found > 0) {
        value = itemAt(options, found, width);
        return true;
    }
    if (!strict) {
        value = toCapitals(typed);
        return true;
    }
    return false;
}

}  // namespace

int findOption(std::string_view list, std::string_view item) {
    const std::string wanted = toCapitals(trimBlanks(item));
    const std::size_t step = item.size();
    for (std::size_t p = 0; p < list.size(); p += step) {
        if (toCapitals(trimBlanks(list.substr(p, step))) == wanted) return static_cast<int>(p) + 1;
        if (step == 0) break;
    }
    return 0;
}

std::string choiceEdit(Ui& ui, std::string_view options, std::string_view extra, std::string& value,
                       std::string& key, bool strict) {
    Console& con = ui.console();
    const std::string oldValue = value;
    const std::size_t width = value.size();
    const int fieldRow = con.cursorRow(), fieldCol = con.cursorCol();
    const std::string typeable = std::string(options) + std::string(extra);
    // Stepping needs at least one whole item to step to.
    const bool canStep = width > 0 && options.size() >= width;
    const int lastItem = static_cast<int>(options.size() - (canStep ? width : 0)) + 1;

    int pos = findOption(options, value);
    if (pos == 0) pos = 1;

    std::string k = key;
    for (bool first = true;; first = false) {
        con.writeAt(fieldRow, fieldCol, value);
        if (!first) k = ui.waitKey();

        if (k == keys::Esc || k == keys::Enter) break;
        if (k == keys::Backspace || k == keys::Space) {
            if (canStep) {
                pos = steppedPosition(pos, k == keys::Space, width, options.size(), lastItem);
                value = itemAt(options, pos, width);
            }
            break;
        }
        // Extended keys, and characters the field does not take, end it unchanged.
        if (k.size() != 1 || !widgets::inSet(k, typeable)) break;

        if (width == 1) {
            pickByLetter(options, k[0], strict, value);
            break;
        }

        // Free entry on a blank text, matched against the list on Enter.
        std::string typed;
        k = typeFreely(ui, fieldRow, fieldCol, width, k, typeable, typed);
        if (k == keys::Esc) {
            value = oldValue;
            break;
        }
        if (takeTyped(options, width, strict, typed, value)) break;
        value = oldValue;  // not an item: shown again, and the field waits for another key
    }
    con.moveCursor(fieldRow, fieldCol);
    key = k;
    return k;
}

}  // namespace rvx
