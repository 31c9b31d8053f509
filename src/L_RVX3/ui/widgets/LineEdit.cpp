// The line editor: a one-line field whose window scrolls sideways over a
// fixed-length text.
#include <algorithm>

#include "console/Cp437.h"
#include "console/Keys.h"
#include "text/Text.h"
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

// Removes the characters from position from up to the one before position
// to; the rest moves left and blanks fill the end.
void removeRange(std::string& text, int from, int to) {
    to = std::min(to, static_cast<int>(text.size()) + 1);
    if (from < 1 || to <= from) return;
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

}  // namespace

LineField::LineField(Ui& ui, std::string& text, int maxLength, int visibleWidth, int& cursor,
                     int& origin, std::string_view allowed)
    : ui_(ui),
      text_(text),
      maxLength_(std::max(maxLength, 0)),
      visibleWidth_(std::max(visibleWidth, 0)),
      cursor_(cursor),
      origin_(origin),
      allowed_(allowed) {
    text_.resize(static_cast<std::size_t>(maxLength_), ' ');
    cursor_ = std::clamp(cursor_, 1, maxLength_ + 1);
    origin_ = std::clamp(origin_, 1, maxLength_ + 1);
    if (cursor_ < origin_ || columns(origin_, cursor_) > visibleWidth_)
        origin_ = back(cursor_, visibleWidth_);
}

// Positions count bytes from 1; a character a text from outside brought in
// UTF-8 (a file name) takes its bytes together, and one column.

int LineField::charLength(int pos) const {
    return std::max(static_cast<int>(utf8Length(
                        std::string_view(text_).substr(static_cast<std::size_t>(pos - 1)))),
                    1);
}

int LineField::before(int pos) const {
    // Back over continuation bytes to the lead byte whose character ends
    // here; a byte that belongs to none is a character of its own.
    int lead = pos - 1;
    while (lead > 1 && pos - lead < 4 &&
           (static_cast<unsigned char>(text_[static_cast<std::size_t>(lead - 1)]) & 0xC0) == 0x80)
        --lead;
    return lead >= 1 && lead + charLength(lead) == pos ? lead : std::max(pos - 1, 1);
}

int LineField::columns(int from, int to) const {
    int n = 0;
    for (int p = from; p < to && p <= maxLength_; p += charLength(p)) ++n;
    return n;
}

int LineField::back(int pos, int count) const {
    for (; count > 0 && pos > 1; --count) pos = before(pos);
    return pos;
}

void LineField::draw(int row, int col, int markedFrom) {
    Console& con = ui_.console();
    con.showCursor(false);
    std::string shown;
    for (int p = origin_; p <= maxLength_ && static_cast<int>(shown.size()) < visibleWidth_;
         p += charLength(p))
        shown += cp437::fromUtf8(std::string_view(text_).substr(
            static_cast<std::size_t>(p - 1), static_cast<std::size_t>(charLength(p))));
    con.writeAt(row, col, shown);
    if (markedFrom > 0) {
        const int from = markedFrom < origin_ ? 0 : columns(origin_, markedFrom);
        const int to = std::min(columns(origin_, afterLastCharacter(text_)), visibleWidth_);
        if (to > from) ui_.invertCells(row, col + from, to - from);
    }
    if (ui_.overwriteMode)
        con.setCursorShape(1, 15);
    else
        con.setCursorShape(6, 15);
    con.moveCursor(row, col + columns(origin_, cursor_), true);
}

void LineField::type(char c) {
    // Pasted text goes in up to the field's end; the rest is refused.
    if (cursor_ > maxLength_ && ui_.keyWasPasted()) ui_.refusePaste();
    if (cursor_ > maxLength_) return;
    const auto at = static_cast<std::size_t>(cursor_ - 1);
    if (ui_.overwriteMode) removeRange(text_, cursor_, cursor_ + charLength(cursor_));
    text_.insert(at, 1, c);
    text_.resize(static_cast<std::size_t>(maxLength_));  // the last one falls off
    cursor_ = std::min(cursor_ + 1, maxLength_ + 1);
}

void LineField::bringCursorIntoView() {
    if (cursor_ < origin_)
        origin_ = cursor_;
    else if (cursor_ <= maxLength_ && columns(origin_, cursor_) > visibleWidth_ - 1)
        origin_ = back(cursor_, visibleWidth_ - 1);
    else if (columns(origin_, cursor_) > visibleWidth_)
        origin_ = back(cursor_, visibleWidth_);
    origin_ = std::max(origin_, 1);
}

bool LineField::act(const std::string& k) {
    bool taken = true;
    if (k == keys::Home || k == kCtrlA) {
        cursor_ = 1;
        origin_ = 1;
    } else if (k == keys::End || k == kCtrlE) {
        cursor_ = std::min(afterLastCharacter(text_), maxLength_ + 1);
        bringCursorIntoView();
    } else if (k == kCtrlU) {
        removeRange(text_, 1, cursor_);
        cursor_ = 1;
        origin_ = 1;
    } else if (k == kCtrlK) {
        if (cursor_ <= maxLength_)
            text_.replace(static_cast<std::size_t>(cursor_ - 1), std::string::npos,
                          static_cast<std::size_t>(maxLength_ - cursor_ + 1), ' ');
    } else if (k == kCtrlW) {
        const int from = wordStart(text_, cursor_);
        removeRange(text_, from, cursor_);
        cursor_ = from;
        bringCursorIntoView();
    } else if (k == keys::Ins) {
        ui_.overwriteMode = !ui_.overwriteMode;
    } else if (k == keys::Del) {
        if (cursor_ <= maxLength_) removeRange(text_, cursor_, cursor_ + charLength(cursor_));
    } else if (k == keys::Backspace) {
        if (cursor_ > 1) {
            const int from = before(cursor_);
            removeRange(text_, from, cursor_);
            cursor_ = from;
        }
    } else if (k == keys::Left || k == kCtrlS) {
        cursor_ = cursor_ > 1 ? before(cursor_) : 1;
    } else if (k == keys::Right || k == kCtrlD) {
        cursor_ =
            std::min(cursor_ + (cursor_ <= maxLength_ ? charLength(cursor_) : 1), maxLength_ + 1);
    } else if (k.size() == 1 && widgets::inSet(k, allowed_)) {
        type(k[0]);
    } else {
        // Anything else (Up, Down, page and function keys, Tab, characters
        // that are not allowed) is not the editor's.
        taken = false;
    }

    // The window follows the cursor one step per key; past the text's last
    // position the cursor may stand in the column after the window, not
    // further.
    if (cursor_ < origin_)
        origin_ = before(origin_);
    else if (columns(origin_, cursor_) > visibleWidth_ - (cursor_ <= maxLength_ ? 1 : 0))
        origin_ += charLength(origin_);
    return taken;
}

std::string lineEdit(Ui& ui, std::string& text, int maxLength, int visibleWidth, int& cursor,
                     int& origin, std::string& key, std::string_view allowed) {
    // A first key that is not typing goes back before anything is drawn.
    if (!key.empty() && (isEditingKey(key) || !widgets::inSet(key, allowed))) return key;

    Console& con = ui.console();
    LineField field(ui, text, maxLength, visibleWidth, cursor, origin, allowed);
    const int row = con.cursorRow(), col = con.cursorCol();
    const Ui::TextInput pasteGoesHere(ui);
    std::string k = key;
    for (bool first = true;; first = false) {
        field.draw(row, col);
        if (!first || k.empty()) k = ui.waitKey();
        if (k == keys::Esc || k == keys::Enter || k == kHelp) {
            con.moveCursor(row, col, false);
            key = k;
            return k;
        }
        field.act(k);
    }
}

}  // namespace rvx
