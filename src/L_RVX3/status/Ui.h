// The status line, cell colours and the key wait: the program's own small
// routines on top of the console and the keyboard.
//
// The status line is the last screen row: a message or the current file name
// from column 1 and the title ending in the last column but one (the last
// column is never written). A pending error takes the file name's place until
// the next key. Every keyboard input of the program goes through waitKey(),
// which discards keys typed ahead, ends the program on Ctrl+C, and takes a
// shown error message away with the first key after it.
//
// When the terminal changes size during a wait, the status line moves to the
// new last row; when it grew, drawScreen fills the new rows and columns with
// what the menu path shows, and what the screen held before (a dialog, a pick
// list, a cell being typed in) is put back over it from the grid, so the
// screen is whole again before the wait goes on.
//
// Order of calls: construct, setTitle(), bind() the current file name and the
// menu path, set quit; then draw and wait.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "console/Console.h"
#include "console/Keyboard.h"
#include "errors/ErrorState.h"
#include "text/Text.h"

namespace rvx {

// Thrown to end the program once the terminal and directories are restored;
// main() catches it and exits with the status.
struct ProgramEnd {
    int status = 0;
};

struct Colours {
    int fg;
    int bg;
};

class Ui {
public:
    Ui(Console& console, Keyboard& keyboard, ErrorState& errors, const ErrorTable& table);

    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& title() const { return title_; }
    // The texts the status line reads: the current file name and the menu path.
    void bind(const std::string& currentFileName, const std::string& menuPath);
    const std::string& currentFileName() const { return *fileName_; }

    // Ends the program (restores directories, clears the screen, throws
    // ProgramEnd). Called for Ctrl+C and termination signals in a key wait.
    std::function<void()> quit;
    // Draws the table and the open menus the menu path names over the grid,
    // without clearing it and without waiting (a resize fills the new rows
    // with it).
    std::function<void()> drawScreen;

    // Overwrite mode of the line editors: one flag for the whole run, false
    // (insert) at start, toggled by Ins in any line editor.
    bool overwriteMode = false;

    void writeStatusLine(int fg, int bg, std::string_view text);
    void showStatus(std::string_view text);
    // The status line with the current file name (or the pending error).
    void refreshStatus() { showStatus(currentFileName()); }
    // The status line again as it stands (a shown error stays), and the
    // TOP MENU hint when the path holds one code: after the rows above it
    // were drawn anew.
    void showStatusAgain();

    Colours cellColours(int row, int col) const;
    void useCellColours(int row, int col);
    // Swaps foreground and background of a run of cells; length 0 repeats
    // the previous call's run.
    void invertCells(int row, int col, int length);

    std::string waitKey();
    // The same wait, but a change of the terminal's size ends it with
    // keys::Resize (once the screen is whole again), for a caller that
    // draws its own screen anew.
    std::string waitKeyOrResize();

    // The terminal changed size (the grid already has the new size): moves
    // the status line and makes the screen whole again. The key wait calls
    // it; so does a loop that reads the keyboard itself (the clone link) when
    // it reads keys::Resize.
    void terminalResized();

    // True once after the terminal changed size: the screen must be drawn anew.
    bool takeResized() { return std::exchange(resized_, false); }

    Console& console() { return console_; }
    Keyboard& keyboard() { return keyboard_; }
    ErrorState& errors() { return errors_; }

  private:
    void endProgram();
    void writeHint();
    std::string wait(bool resizeEnds);
    void fillGrownScreen();

    Console& console_;
    Keyboard& keyboard_;
    ErrorState& errors_;
    const ErrorTable& table_;
    std::string title_;
    std::string noName_ = "NONAME.RVX";
    std::string noPath_;
    const std::string* fileName_ = &noName_;
    const std::string* menuPath_ = &noPath_;
    int invertRow_ = 0, invertCol_ = 0, invertLength_ = 0;
    // What the status line shows, to draw it again after a resize.
    std::string statusText_;
    Colours statusColours_{colour::kWhite, colour::kBlack};
    int statusRow_ = 0;  // the row the status line was last written on
    // The grid's size when the screen was last whole (at a key wait, or
    // after a resize was dealt with).
    int wholeWidth_ = 0, wholeHeight_ = 0;
    bool resized_ = false;
};

}  // namespace rvx
