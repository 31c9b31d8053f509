#include "status/Ui.h"

#include <algorithm>
#include <vector>

#include "console/Cp437.h"
#include "console/Keys.h"
#include "text/Text.h"

namespace rvx {
namespace {

// A paste longer than this is cut; a paste whose end marker does not come
// within kPasteGapMs of its last character ends there.
constexpr std::size_t kLongestPaste = 4096;
constexpr int kPasteGapMs = 500;
// The rows above the status line a long message takes at most.
constexpr std::size_t kDetailRows = 3;
const char kPasteRefused[] = "Pasted text too long for the field: the rest was left out";

}  // namespace

Ui::Ui(Console& console, Keyboard& keyboard, ErrorState& errors, const ErrorTable& table,
       Clock& clock)
    : console_(console),
      keyboard_(keyboard),
      errors_(errors),
      table_(table),
      clock_(clock),
      answeredAt_(clock.nowMs()),
      wholeWidth_(console.width()),
      wholeHeight_(console.height()) {}

void Ui::bind(const std::string& currentFileName) {
    fileName_ = &currentFileName;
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
        std::string line = table_.statusText(errors_.number());
        restoreDetailRow();
        asideShown_ = false;
        detail_ = cp437::shown(errors_.detail());
        remember(detail_.empty() ? line : line + ": " + detail_);
        if (!detail_.empty()) {
            // Beside the title, with a blank before it, or on the row above.
            const std::string joined = line + ": " + detail_;
            if (static_cast<int>(joined.size()) <= statusRoom()) {
                line = joined;
                detail_.clear();
            }
        }
        writeStatusLine(colour::kBlack, colour::kBrightWhite, line);
        errors_.setShown(errors_.number());
        errors_.clear();
    } else if (equalsIgnoringCase(text, *fileName_) && (noticeShown_ || !notice_.empty())) {
        if (!notice_.empty()) {
            statusNotice_ = cp437::shown(notice_);
            statusNoticeWarns_ = noticeWarns_;
            remember(statusNotice_);
            restoreDetailRow();
            asideShown_ = false;
        }
        notice_.clear();
        noticeWarns_ = false;
        noticeShown_ = true;
        // Beside the title; one too long for that goes whole on the rows
        // above, as an error's detail does, and the status line keeps the name.
        if (static_cast<int>(statusNotice_.size()) <= statusRoom()) {
            if (statusNoticeWarns_)
                writeStatusLine(colour::kBlack, colour::kBrightWhite, statusNotice_);
            else
                writeStatusLine(colour::kWhite, colour::kBlack, statusNotice_);
        } else {
            writeFileName(text);
            if (detailRow_ == 0) detail_ = statusNotice_;
        }
    } else if (equalsIgnoringCase(text, *fileName_) && pasteNote_) {
        writeStatusLine(colour::kWhite, colour::kBlack, kPasteRefused);
    } else if (equalsIgnoringCase(text, *fileName_)) {
        writeFileName(text);
    } else {
        writeStatusLine(colour::kWhite, colour::kBlack, text);
    }
    writeHint();
}

void Ui::showAside(std::string_view text) {
    if (errors_.shown() != 0 || noticeShown_) return;
    const KeptDrawingState kept(console_);
    restoreDetailRow();
    detail_ = cp437::shown(text);
    if (static_cast<int>(detail_.size()) <= statusRoom()) {
        writeStatusLine(colour::kWhite, colour::kBlack, detail_);
        detail_.clear();
    } else {
        writeFileName(*fileName_);
    }
    asideShown_ = true;
}

void Ui::remember(std::string text) {
    if (text.empty() || (!messages_.empty() && messages_.back() == text)) return;
    messages_.push_back(std::move(text));
    if (messages_.size() > kMessagesKept) messages_.pop_front();
}

// File names come from the file system in UTF-8; they are shown as such
// (control characters written out), with the unsaved-changes mark after them.
void Ui::writeFileName(std::string_view name) {
    const std::string mark = modified && modified() ? " [modified]" : "";
    const int room = statusRoom() - static_cast<int>(mark.size());
    const std::string plain = shownText(name);
    const std::string shown =
        fileNameShown ? fileNameShown(plain, static_cast<std::size_t>(std::max(room, 1))) : plain;
    writeStatusLine(colour::kWhite, colour::kBlack, cp437::fromUtf8(shown) + mark);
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

void Ui::leave(EndCause cause) {
    if (wayOut) wayOut(cause);
    if (wayOut && cause == EndCause::Asked) return;  // the user stays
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
    if (tableAlone && tableAlone()) {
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

void Ui::pasteCut() {
    // Stays in the file name's place until the next key is typed.
    pasteNote_ = true;
    remember(kPasteRefused);
    showStatus(*fileName_);
}

void Ui::refusePaste() {
    if (pasted_.empty() && !lastPasted_) return;
    pasted_.clear();
    lastPasted_ = false;
    pasteCut();
}

void Ui::takePaste() {
    // Read the pasted text up to its end marker.
    std::deque<std::string> text;
    bool lineEnded = false, cut = false;
    for (;;) {
        const std::string k = keyboard_.readKey(kPasteGapMs);
        if (k.empty() || k == keys::PasteEnd) break;
        if (k == keys::Terminate) leave(EndCause::Terminated);
        if (k == keys::Resize) {
            terminalResized();
            continue;
        }
        if (k == keys::Enter || k == keys::LineFeed) {
            lineEnded = true;
            continue;
        }
        // Only characters go in: no control characters, no extended keys.
        if (k.size() != 1 || static_cast<unsigned char>(k[0]) < 0x20 || k[0] == 0x7F) continue;
        if (lineEnded || text.size() >= kLongestPaste) {
            cut = true;
            continue;
        }
        text.push_back(k);
    }
    if (textInputs_ == 0) return;  // nothing open to take it: ignored as a whole
    pasted_ = std::move(text);
    if (cut) pasteCut();
}

std::string Ui::waitKey() {
    return wait(false);
}

std::string Ui::waitKeyOrResize() {
    return wait(true);
}

std::string Ui::wait(bool resizeEnds) {
    lastPasted_ = false;
    if (textInputs_ == 0) pasted_.clear();  // the input it was for has closed
    // The rest of a paste comes first, as if typed.
    if (!pasted_.empty()) return answered(nextPasted());
    // Only after work that took a while are the keys waiting typed ahead.
    const bool resized = clock_.nowMs() - answeredAt_ > kBusyMs && dropTypeAhead();
    std::string key;
    if (errors_.shown() != 0 || noticeShown_ || asideShown_) showDetailRow();
    if (resized && resizeEnds) {
        key = keys::Resize;
    } else if (!pasted_.empty()) {
        key = nextPasted();
    } else {
        key = readAnswer(resizeEnds);
    }
    afterAnswer(key);
    // The caller draws its screen anew for a resize: a detail shown above
    // the status line goes, and the next wait draws it again over that.
    if (key == keys::Resize) restoreDetailRow();
    return answered(std::move(key));
}

// The program works on the key from now on.
std::string Ui::answered(std::string key) {
    answeredAt_ = clock_.nowMs();
    return key;
}

// The next key of the paste held, as if typed.
std::string Ui::nextPasted() {
    std::string key = std::move(pasted_.front());
    pasted_.pop_front();
    lastPasted_ = true;
    return key;
}

// Keys typed while the program was busy are not taken as answers (Ctrl+C
// neither); a paste is kept. True when the terminal was resized meanwhile.
bool Ui::dropTypeAhead() {
    bool resized = false;
    for (;;) {
        const std::string k = keyboard_.readKey(0);
        if (k.empty()) break;
        if (k == keys::Terminate) leave(EndCause::Terminated);
        if (k == keys::Resize) {
            terminalResized();
            resized = true;
        }
        if (k == keys::PasteBegin) {
            takePaste();
            if (!pasted_.empty()) break;
        }
    }
    return resized;
}

// Shows the screen and waits for the answer: a key, the first of a paste, or
// (when resizeEnds) a resize; Ctrl+C and termination take the way out.
std::string Ui::readAnswer(bool resizeEnds) {
    for (;;) {
        console_.present();
        // What the terminal shows now is the whole screen.
        wholeWidth_ = console_.width();
        wholeHeight_ = console_.height();
        std::string key = keyboard_.readKey(-1);
        if (key == keys::Terminate) leave(EndCause::Terminated);
        if (key == keys::CtrlC) {
            leave(EndCause::Asked);
            continue;  // the user stays
        }
        if (key == keys::Resize) {
            terminalResized();
            if (resizeEnds) return key;
            continue;
        }
        if (key == keys::PasteBegin) {
            takePaste();
            if (pasted_.empty()) continue;
            return nextPasted();
        }
        if (key == keys::PasteEnd) continue;  // an end marker without its beginning
        if (!key.empty()) return key;
    }
}

// An answer other than a resize clears the paste note, the error detail and
// a notice from the status line.
void Ui::afterAnswer(const std::string& key) {
    if (!lastPasted_ && key != keys::Resize) pasteNote_ = false;
    if (key != keys::Resize && errors_.shown() != 0) {
        restoreDetailRow();
        detail_.clear();
        showStatus(*fileName_);
        errors_.setShown(0);
    }
    if (key != keys::Resize && noticeShown_) {
        restoreDetailRow();
        detail_.clear();
        noticeShown_ = false;
        showStatus(*fileName_);
    }
    if (key != keys::Resize && asideShown_) {
        restoreDetailRow();
        detail_.clear();
        asideShown_ = false;
        showStatus(*fileName_);
    }
}

void Ui::showDetailRow() {
    const int width = console_.width();
    if (detail_.empty() || detailRow_ != 0 || width < 3) return;
    // Broken at blanks into lines of width - 2, at most three, above the
    // status line; a text that needs more ends with "...".
    const std::vector<std::string> lines =
        wrapText(detail_, static_cast<std::size_t>(width - 2), kDetailRows);
    const int first = console_.height() - static_cast<int>(lines.size());
    if (first < 1) return;
    detailKept_.clear();
    for (int r = first; r < console_.height(); ++r)
        for (int c = 1; c <= width; ++c)
            if (auto cell = console_.cellAt(r, c)) detailKept_.push_back(*cell);
    detailRow_ = first;
    detailWidth_ = width;
    const KeptDrawingState kept(console_);
    console_.setColours(colour::kBlack,
                        console_.colourDisplay() ? colour::kBrightWhite : colour::kWhite);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = " " + lines[i];
        line.resize(static_cast<std::size_t>(width - 1), ' ');
        console_.writeAt(first + static_cast<int>(i), 1, line);
    }
}

void Ui::restoreDetailRow() {
    if (detailRow_ == 0) return;
    // After a change of size the screen is drawn anew anyway.
    const std::size_t rows = static_cast<std::size_t>(console_.height() - detailRow_);
    if (detailWidth_ == console_.width() && detailRow_ < console_.height() &&
        detailKept_.size() == rows * static_cast<std::size_t>(detailWidth_)) {
        const KeptDrawingState kept(console_);
        for (std::size_t i = 0; i < detailKept_.size(); ++i)
            console_.putCell(detailRow_ + static_cast<int>(i) / detailWidth_,
                             static_cast<int>(i) % detailWidth_ + 1, detailKept_[i]);
    }
    detailRow_ = 0;
    detailKept_.clear();
}

}  // namespace rvx
