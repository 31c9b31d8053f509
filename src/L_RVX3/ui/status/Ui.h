// The status line, cell colours and the key wait: the program's own small
// routines on top of the console and the keyboard.
//
// The status line is the last screen row: a message or the current file name
// from column 1 and the title ending in the last column but one (the last
// column is never written). A pending error takes the file name's place until
// the next key; its detail (ErrorState::detail) follows the message where
// it fits beside the title, and otherwise takes the rows above the status
// line (up to three), which get back what they held at the next key. A notice (what went
// well: "Saved tower.RVX") takes the file name's place the same way, in the
// status line's own colours (a warning, something that went wrong without
// an error number, in an error's). Every keyboard input of the program goes through waitKey(),
// which ends the program on Ctrl+C and takes a shown error message away with
// the first key after it.
//
// Keys typed while the program waits are all taken, in order, however close
// together they come (a burst in one read: a fast typist, a slow link, a
// terminal without bracketed paste). Keys that are waiting when the program
// comes back from work that took longer than kBusyMs since the last key (a
// load, a save, a print, the shell, a long redraw) were typed ahead of what
// that work showed: the key wait discards them, Ctrl+C among them, so they
// are not taken as answers to what comes next.
//
// Pasted text (the terminal's bracketed paste) is not typing ahead: while a
// text input is open (a TextInput lives) the key wait gives its characters
// one by one as if typed, up to the first line end; a paste while no input
// is open is dropped as a whole. The input that cannot take all of it calls
// refusePaste(), which drops the rest and says so on the status line.
//
// When the terminal changes size during a wait, the status line moves to the
// new last row; when it grew, drawScreen fills the new rows and columns with
// what the menu path shows, and what the screen held before (a dialog, a pick
// list, a cell being typed in) is put back over it from the grid, so the
// screen is whole again before the wait goes on.
//
// Order of calls: construct, setTitle(), bind() the current file name, set
// tableAlone and wayOut; then draw and wait.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "console/Keyboard.h"
#include "errors/ErrorState.h"
#include "os/Clock.h"
#include "text/Text.h"

namespace rvx {

// Thrown to end the program once the terminal and directories are restored;
// main() catches it and exits with the status.
struct ProgramEnd {
    int status = 0;
};

// Why the program is asked to end: Ctrl+C (or Quit), which may be asked
// about first, or a termination (a signal, the terminal gone), which cannot.
enum class EndCause { Asked, Terminated };

struct Colours {
    int fg;
    int bg;
};

class Ui {
  public:
    // Work on a key longer than this makes the program busy: keys waiting
    // after it are discarded.
    static constexpr std::int64_t kBusyMs = 100;

    Ui(Console& console, Keyboard& keyboard, ErrorState& errors, const ErrorTable& table,
       Clock& clock);

    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& title() const { return title_; }
    // The columns a text has on the status line beside the title, with a
    // blank between them (the last column is never written).
    int statusRoom() const { return console_.width() - 2 - static_cast<int>(title_.size()); }
    // The text the status line reads: the current file name.
    void bind(const std::string& currentFileName);
    // Whether the screen shows its table alone (no menu open): the status
    // line then has the hint "[ ESC ]..Top Menu" above it.
    std::function<bool()> tableAlone;
    const std::string& currentFileName() const { return *fileName_; }

    // The program's one way out: asks first for Asked, keeps unsaved work
    // for Terminated, then ends the program (throws ProgramEnd); it returns
    // only when the user chose to stay. Not set: the program ends at once.
    std::function<void(EndCause)> wayOut;
    // Ctrl+C (Asked) or a termination seen anywhere: takes the way out, and
    // returns only when the user stays (never after a termination).
    void leave(EndCause cause);
    // True while the image has changes that are not saved: the status line
    // shows " [modified]" after the file name.
    std::function<bool()> modified;

    // The current file name as the status line shows it, in at most width
    // characters (the directory it lies in, for one); unset: as it is.
    std::function<std::string(const std::string& name, std::size_t width)> fileNameShown;
    // Draws the table and the open menus the menu path names over the grid,
    // without clearing it and without waiting (a resize fills the new rows
    // with it).
    std::function<void()> drawScreen;

    // Overwrite mode of the line editors: one flag for the whole run, false
    // (insert) at start, toggled by Ins in any line editor.
    bool overwriteMode = false;

    void writeStatusLine(int fg, int bg, std::string_view text);
    void showStatus(std::string_view text);
    // Shows text in place of the file name until the next key (after a
    // pending error, if there is one).
    void notify(std::string text) { notice_ = std::move(text); }
    // Adds text to the notice waiting to be shown (after a ". "), or makes
    // it the notice; nothing for an empty text.
    void notifyAlso(const std::string& text) {
        if (!text.empty()) notice_ = notice_.empty() ? text : notice_ + ". " + text;
    }
    // The same for something that went wrong without an error number (a
    // wrong line of the configuration file): the notice shows in the
    // colours of an error.
    void warn(const std::string& text) {
        notifyAlso(text);
        noticeWarns_ = noticeWarns_ || !text.empty();
    }
    // The status line with the current file name (or the pending error).
    void refreshStatus() { showStatus(currentFileName()); }
    // A text (UTF-8) in the file name's place until the next key, whole:
    // beside the title when it fits, else on the rows above as a long notice
    // goes. An error or a notice on the line keeps it until its key: the
    // text is then not shown. Not a message (what a list points at, say):
    // the history does not keep it.
    void showAside(std::string_view text);

    // The messages shown (each error with its detail, each notice and
    // warning, each message a caller remembers), oldest first: the last
    // kMessagesKept, one shown again right after itself kept once.
    static constexpr std::size_t kMessagesKept = 20;
    const std::deque<std::string>& messages() const { return messages_; }
    // A message shown some other way (code page 437), for the history.
    void remember(std::string text);
    // The status line again as it stands (a shown error stays), and the
    // TOP MENU hint when the path holds one code: after the rows above it
    // were drawn anew.
    void showStatusAgain();

    Colours cellColours(int row, int col) const;
    void useCellColours(int row, int col);
    // Swaps foreground and background of a run of cells; length 0 repeats
    // the previous call's run.
    void invertCells(int row, int col, int length);

    // While one lives, pasted text goes to the input as typed keys.
    class TextInput {
      public:
        explicit TextInput(Ui& ui) : ui_(ui) { ++ui_.textInputs_; }
        ~TextInput() { --ui_.textInputs_; }
        TextInput(const TextInput&) = delete;
        TextInput& operator=(const TextInput&) = delete;

      private:
        Ui& ui_;
    };
    // The key the last wait gave came from a paste.
    bool keyWasPasted() const { return lastPasted_; }
    // The input is full: the rest of the paste is dropped, and the status
    // line says so.
    void refusePaste();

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
    void writeHint();
    void writeFileName(std::string_view name);
    std::string wait(bool resizeEnds);
    std::string nextPasted();
    bool dropTypeAhead();
    std::string answered(std::string key);
    std::string readAnswer(bool resizeEnds);
    void afterAnswer(const std::string& key);
    void fillGrownScreen();
    void showDetailRow();
    void restoreDetailRow();
    void takePaste();
    void pasteCut();

    Console& console_;
    Keyboard& keyboard_;
    ErrorState& errors_;
    const ErrorTable& table_;
    Clock& clock_;
    // When the last wait gave its key: the program has worked since then.
    std::int64_t answeredAt_;
    std::string title_;
    std::string noName_ = "NONAME.RVX";
    const std::string* fileName_ = &noName_;
    int invertRow_ = 0, invertCol_ = 0, invertLength_ = 0;
    // What the status line shows, to draw it again after a resize.
    std::string statusText_;
    Colours statusColours_{colour::kWhite, colour::kBlack};
    int statusRow_ = 0;  // the row the status line was last written on
    // The grid's size when the screen was last whole (at a key wait, or
    // after a resize was dealt with).
    int wholeWidth_ = 0, wholeHeight_ = 0;
    bool resized_ = false;
    // The notice to show, and whether it is on the status line now.
    std::string notice_, statusNotice_;
    bool noticeShown_ = false;
    bool noticeWarns_ = false, statusNoticeWarns_ = false;  // in an error's colours
    bool asideShown_ = false;                               // showAside's text is on the line
    std::deque<std::string> messages_;
    // The detail of the shown error that did not fit on the status line,
    // and what its rows held before it (from detailRow_; 0: not drawn).
    std::string detail_;
    std::vector<Cell> detailKept_;
    int detailRow_ = 0, detailWidth_ = 0;
    // Pasted characters still to give, and the paste's state.
    std::deque<std::string> pasted_;
    int textInputs_ = 0;
    bool lastPasted_ = false;
    bool pasteNote_ = false;  // the status line says a paste was cut
};

}  // namespace rvx
