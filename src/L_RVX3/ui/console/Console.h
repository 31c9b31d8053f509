// The console: the program's own grid of character cells.
//
// Principles of operation. Every draw of the program goes into this grid and
// every read-back (the hot-key letters of the menus, the highlight of a table
// cell, the colours of a cell) reads from it: the grid is the one truth about
// the screen. A backend, when one is attached, mirrors the grid to a real
// terminal on present(); without one (the tests) the grid is all there is.
//
// Rows and columns count from 1. Each cell holds a code page 437 character
// and its colours: foreground 0 to 15 (16 to 31 the same colour blinking) and
// background 0 to 7, or up to 15 on a colour display. The last row is the
// status line. Writing never wraps or scrolls: what would fall past the right
// edge is dropped.
//
// Order of calls: construct with the probed size; draw; present() before the
// program waits; resize() when the terminal changes size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rvx {

// The colour numbers the program draws with (the PC text palette).
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kWhite = 7;  // the normal light grey text
inline constexpr int kBrightWhite = 15;
}  // namespace colour

struct Cell {
    unsigned char ch = ' ';
    std::uint8_t fg = colour::kWhite;
    std::uint8_t bg = colour::kBlack;
    bool operator==(const Cell&) const = default;
};

class Console;

// Something that shows the grid: the terminal.
class ConsoleBackend {
  public:
    virtual ~ConsoleBackend() = default;
    // Brings the terminal up to date with the grid's changed rows and cursor.
    virtual void present(Console& console) = 0;
    // True while the terminal cannot show the grid (it is smaller than the
    // program can draw in) and shows its own message instead.
    virtual bool hidden() const { return false; }
    // Lines the message shows below its own while the grid is hidden, until
    // the terminal can show the grid again; empty: none. A backend that keeps
    // it takes it by value to move it in; one that shows none drops it.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void setHiddenNote(std::vector<std::string> /*note*/) {}
    virtual const std::vector<std::string>& hiddenNote() const {
        static const std::vector<std::string> kNone;
        return kNone;
    }
    // What the keys do while the grid is hidden, in the lines the message
    // says it with, for as long as it holds (a transfer, which refuses
    // Ctrl+C); empty: the usual "Make the window larger, or press Ctrl+C to
    // quit."
    // NOLINTNEXTLINE(performance-unnecessary-value-param): as setHiddenNote
    virtual void setHiddenKeys(std::vector<std::string> /*text*/) {}
};

class Console {
  public:
    Console(int width, int height, bool colourDisplay);

    int width() const { return width_; }
    int height() const { return height_; }
    bool colourDisplay() const { return colourDisplay_; }
    void setColourDisplay(bool on) { colourDisplay_ = on; }

    // New size; cells that lie inside both sizes keep their contents.
    void resize(int width, int height);

    void clearScreen();       // every cell blank in 7 on 0
    void clearAboveStatus();  // rows 1 to height - 1

    void moveCursor(int row, int col);
    void moveCursor(int row, int col, bool visible);
    void showCursor(bool visible);
    // Cursor shape by first and last scan line: 1..15 a full block, 6..15 a lower half.
    void setCursorShape(int firstLine, int lastLine);
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    bool cursorVisible() const { return cursorVisible_; }
    int cursorFirstLine() const { return cursorFirst_; }
    int cursorLastLine() const { return cursorLast_; }

    // Sets the colours for later writes; false (and nothing changes) for a
    // combination the display cannot show.
    bool setColours(int fg, int bg);
    int foreground() const { return fg_; }
    int background() const { return bg_; }

    // Writes code page 437 text at the cursor in the current colours and
    // moves the cursor past it; no line break.
    void write(std::string_view text);
    void writeAt(int row, int col, std::string_view text);

    // Puts back a cell read with cellAt, character and colours as they were;
    // nothing outside the screen.
    void putCell(int row, int col, const Cell& value);

    // Read-back; empty outside the screen.
    std::optional<Cell> cellAt(int row, int col) const;
    std::optional<unsigned char> charAt(int row, int col) const;

    // A whole row as code page 437 text, and as UTF-8 (for tests and tools).
    std::string rowText(int row) const;
    std::string rowUtf8(int row) const;
    const Cell* rowCells(int row) const;

    // The mirror.
    void attach(ConsoleBackend* backend) { backend_ = backend; }
    void present();
    // Whether what is drawn cannot be seen now (ConsoleBackend::hidden), and
    // the note shown meanwhile.
    bool hidden() const { return backend_ && backend_->hidden(); }
    void setHiddenNote(std::vector<std::string> note) {
        if (backend_) backend_->setHiddenNote(std::move(note));
    }
    std::vector<std::string> hiddenNote() const {
        return backend_ ? backend_->hiddenNote() : std::vector<std::string>{};
    }
    void setHiddenKeys(std::vector<std::string> text) {
        if (backend_) backend_->setHiddenKeys(std::move(text));
    }
    bool rowDirty(int row) const;
    void markClean();
    void markAllDirty();

  private:
    Cell* cell(int row, int col);
    void markDirty(int row);

    int width_;
    int height_;
    bool colourDisplay_;
    std::vector<Cell> cells_;
    std::vector<bool> dirty_;
    int cursorRow_ = 1;
    int cursorCol_ = 1;
    bool cursorVisible_ = true;
    int cursorFirst_ = 6;
    int cursorLast_ = 15;
    int fg_ = 7;
    int bg_ = 0;
    ConsoleBackend* backend_ = nullptr;
};

// The colours of later writes as they are now, put back when it goes out of
// scope: a draw that must leave them as it found them, on every way out.
class KeptColours {
  public:
    explicit KeptColours(Console& console)
        : console_(console), fg_(console.foreground()), bg_(console.background()) {}
    ~KeptColours() { console_.setColours(fg_, bg_); }
    KeptColours(const KeptColours&) = delete;
    KeptColours& operator=(const KeptColours&) = delete;

  private:
    Console& console_;
    int fg_, bg_;
};

// The colours and the cursor (position, visibility, shape) as they are now,
// put back when it goes out of scope: the colours first, then the cursor.
class KeptDrawingState {
  public:
    explicit KeptDrawingState(Console& console)
        : console_(console),
          fg_(console.foreground()),
          bg_(console.background()),
          row_(console.cursorRow()),
          col_(console.cursorCol()),
          visible_(console.cursorVisible()),
          firstLine_(console.cursorFirstLine()),
          lastLine_(console.cursorLastLine()) {}
    ~KeptDrawingState() {
        console_.setColours(fg_, bg_);
        console_.setCursorShape(firstLine_, lastLine_);
        console_.moveCursor(row_, col_, visible_);
    }
    KeptDrawingState(const KeptDrawingState&) = delete;
    KeptDrawingState& operator=(const KeptDrawingState&) = delete;

  private:
    Console& console_;
    int fg_, bg_;
    int row_, col_;
    bool visible_;
    int firstLine_, lastLine_;
};

// The whole screen (every cell), the colours and the cursor as they are now,
// put back when it goes out of scope: what a box drawn over the screen for a
// question or a help text leaves behind. Cells outside a grid that shrank
// meanwhile are left out.
class KeptScreen {
  public:
    explicit KeptScreen(Console& console)
        : console_(console), state_(console), width_(console.width()), height_(console.height()) {
        cells_.reserve(static_cast<std::size_t>(width_ * height_));
        for (int r = 1; r <= height_; ++r)
            for (int c = 1; c <= width_; ++c) cells_.push_back(*console.cellAt(r, c));
    }
    ~KeptScreen() {
        std::size_t i = 0;
        for (int r = 1; r <= height_; ++r)
            for (int c = 1; c <= width_; ++c, ++i)
                if (r <= console_.height() && c <= console_.width())
                    console_.putCell(r, c, cells_[i]);
    }
    KeptScreen(const KeptScreen&) = delete;
    KeptScreen& operator=(const KeptScreen&) = delete;

  private:
    Console& console_;
    KeptDrawingState state_;  // put back after the cells
    std::vector<Cell> cells_;
    int width_, height_;
};

}  // namespace rvx
