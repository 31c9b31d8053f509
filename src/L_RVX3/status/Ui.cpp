#include "status/Ui.h"

#include <algorithm>
#include <vector>

#include "console/Cp437.h"
#include "console/Keys.h"

namespace rvx {

Ui::Ui(Console& console, Keyboard& keyboard, ErrorState& errors, const ErrorTable& table)
    : console_(console),
      keyboard_(keyboard),
      errors_(errors),
      table_(table),
      wholeWidth_(console.width()),
      wholeHeight_(console.height()) {}

void Ui::bind(const std::string& currentFileName, const std::string& menuPath) {
    fileName_ = &currentFileName;
    menuPath_ = &menuPath;
}

void Ui::writeStatusLine(int fg, int bg, std::string_view text) {
    const int row = console_.height();
    const int width = console_.width();
    const KeptDrawingState kept(console_);
    if (bg >= 8 && !console_.colourDisplay()) bg -= 8;
    statusText_ = std::string(text);
    statusColours_ = {fg, bg};
    statusRow_ = row;
    // The last column is never written, so nothing can scroll.
    const std::string_view shown = text.substr(0, static_cast<std::size_t>(std::max(width - 1, 0)));
    console_.setColours(fg, bg);
    console_.writeAt(row, 1, shown);
    console_.setColours(colour::kWhite, colour::kBlack);
    const int titleLen = static_cast<int>(title_.size());
    const int titleCol = width - titleLen;  // the title ends in column width - 1
    const int textLen = static_cast<int>(shown.size());
    if (textLen + titleLen < width && titleCol - 1 > textLen)
        console_.write(std::string(static_cast<std::size_t>(titleCol - 1 - textLen), ' '));
    if (titleCol >= 1) console_.writeAt(row, titleCol, title_);
}

void Ui::showStatus(std::string_view text) {
    const KeptDrawingState kept(console_);
    if (equalsIgnoringCase(text, *fileName_) && errors_.number() > 0) {
        writeStatusLine(colour::kBlack, colour::kBrightWhite, table_.statusText(errors_.number()));
        errors_.setShown(errors_.number());
        errors_.clear();
    } else if (equalsIgnoringCase(text, *fileName_)) {
        // File names come from the file system in UTF-8; show them as such.
        writeStatusLine(colour::kWhite, colour::kBlack, cp437::fromUtf8(text));
    } else {
        writeStatusLine(colour::kWhite, colour::kBlack, text);
    }
    writeHint();
}

Colours Ui::cellColours(int row, int col) const {
    auto cell = console_.cellAt(row, col);
    if (!cell) return {colour::kWhite, colour::kBlack};
    return {cell->fg, cell->bg};
}

void Ui::useCellColours(int row, int col) {
    const Colours c = cellColours(row, col);
    console_.setColours(c.fg, c.bg);
}

void Ui::invertCells(int row, int col, int length) {
    if (length == 0) {
        row = invertRow_;
        col = invertCol_;
        length = invertLength_;
    }
    invertRow_ = row;
    invertCol_ = col;
    invertLength_ = length;
    if (length <= 0) return;
    const KeptDrawingState kept(console_);
    const Colours first = cellColours(row, col);
    if (!console_.setColours(first.bg, first.fg & 15)) console_.setColours(first.bg, first.fg & 7);
    for (int i = 0; i < length; ++i) {
        auto ch = console_.charAt(row, col + i);
        if (!ch) break;
        console_.writeAt(row, col + i, std::string(1, static_cast<char>(*ch)));
    }
}

void Ui::endProgram() {
    if (quit) quit();
    throw ProgramEnd{0};
}

void Ui::terminalResized() {
    resized_ = true;
    // The status line moves to the new last row; its old row is blanked.
    if (statusRow_ >= 1 && statusRow_ < console_.height()) {
        const KeptDrawingState kept(console_);
        console_.setColours(colour::kWhite, colour::kBlack);
        console_.writeAt(statusRow_, 1,
                         std::string(static_cast<std::size_t>(console_.width()), ' '));
    }
    fillGrownScreen();
    showStatusAgain();
    wholeWidth_ = console_.width();
    wholeHeight_ = console_.height();
}

void Ui::showStatusAgain() {
    const KeptDrawingState kept(console_);
    // A copy: writeStatusLine replaces statusText_ while it reads the text.
    const std::string text = statusText_;
    writeStatusLine(statusColours_.fg, statusColours_.bg, text);
    writeHint();
}

void Ui::writeHint() {
    if (menuPath_->size() == 2) {
        console_.setColours(colour::kWhite, colour::kBlack);
        console_.writeAt(1, 2, "[ ESC ]..Top Menu");
    }
}

void Ui::fillGrownScreen() {
    const int width = console_.width(), height = console_.height();
    if (!drawScreen || (width <= wholeWidth_ && height <= wholeHeight_)) return;
    // What the screen showed above its old status line is still in the
    // grid: keep it, draw the screen the path names at the new size, and put
    // it back on top, so that whatever waits for a key keeps its box.
    const int rows = std::min(wholeHeight_ - 1, height - 1);
    const int cols = std::min(wholeWidth_, width);
    std::vector<Cell> kept;
    kept.reserve(static_cast<std::size_t>(std::max(rows, 0) * std::max(cols, 0)));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) kept.push_back(*console_.cellAt(r, c));
    const KeptDrawingState keptState(console_);
    drawScreen();
    std::size_t i = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) console_.putCell(r, c, kept[i++]);
}

std::string Ui::waitKey() { return wait(false); }

std::string Ui::waitKeyOrResize() { return wait(true); }

std::string Ui::wait(bool resizeEnds) {
    // Keys typed while the program was busy are not taken as answers.
    bool resized = false;
    for (;;) {
        const std::string k = keyboard_.readKey(0);
        if (k.empty()) break;
        if (k == keys::Terminate) endProgram();
        if (k == keys::Resize) {
            terminalResized();
            resized = true;
        }
    }
    std::string key;
    if (resized && resizeEnds) {
        key = keys::Resize;
    } else {
        for (;;) {
            console_.present();
            // What the terminal shows now is the whole screen.
            wholeWidth_ = console_.width();
            wholeHeight_ = console_.height();
            key = keyboard_.readKey(-1);
            if (key == keys::Terminate || key == keys::CtrlC) endProgram();
            if (key == keys::Resize) {
                terminalResized();
                if (resizeEnds) break;
                continue;
            }
            if (!key.empty()) break;
        }
    }
    if (key != keys::Resize && errors_.shown() != 0) {
        showStatus(*fileName_);
        errors_.setShown(0);
    }
    return key;
}

}  // namespace rvx
