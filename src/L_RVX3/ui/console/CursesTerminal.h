// The real terminal, through ncursesw: mirrors the console grid and reads keys.
//
// Principles of operation. The terminal is put in raw mode (so Ctrl+C, Ctrl+S
// and Ctrl+Q arrive as keys), without echo, with the keypad decoded and a
// short Esc delay. present() copies the grid's changed rows to the curses
// screen and lets curses send only what changed. readKey() waits with poll()
// on standard input, so a waiting program uses no processor time; the keys
// come out as the program's key strings (KeyDecoder.h).
//
// A resize re-reads the terminal size and resizes the attached grid, and
// readKey() gives keys::Resize; while the terminal is smaller than the
// program can draw in, a message says so (with the program's note under it,
// setHiddenNote), nothing else is drawn, and the next readKey() that may
// wait (a key wait) waits for it to grow.
// SIGTERM, SIGHUP, SIGINT and the other signals that ask the program to end
// (terminationSignals) make readKey() give keys::Terminate, and so
// does a terminal that has gone (poll reports a hang-up or an error, or the
// input has ended), in every wait, a quick look at the keyboard included.
// The destructor (and close()) give the terminal back as it was.
//
// This is the only file that includes curses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Keyboard.h"

namespace rvx {

class CursesTerminal : public ConsoleBackend, public Keyboard {
  public:
    static constexpr int kMinWidth = 80;
    static constexpr int kMinHeight = 24;

    // Opens the terminal. When standard input or output is no terminal, or
    // the terminal type is unknown, gives null and a one-line reason.
    static std::unique_ptr<CursesTerminal> open(std::string& reason);
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    // The terminal's size and whether it shows colours and box glyphs (at
    // least 8 colours and a UTF-8 character set).
    int width() const;
    int height() const;
    bool colourDisplay() const { return colourDisplay_; }

    // Waits until the terminal is at least kMinWidth x kMinHeight; false when
    // the user pressed Ctrl+C or a termination signal came first.
    bool waitForUsableSize();

    // The grid whose size follows the terminal.
    void attachConsole(Console* console) { console_ = console; }

    void present(Console& console) override;
    bool hidden() const override { return tooSmall_; }
    void setHiddenNote(std::vector<std::string> note) override;
    const std::vector<std::string>& hiddenNote() const override { return note_; }
    void setHiddenKeys(std::vector<std::string> text) override;
    std::string readKey(int timeoutMs) override;
    int pollFd() const override;
    bool hasBufferedKey() override;

    // Hands the terminal back in its normal mode (before a shell runs) and
    // takes it again afterwards, with the size probed anew (too small: the
    // message, and the next key wait waits for it to grow).
    void suspend();
    void resume();

    // Whether the terminal has hung up (looked at without reading from it,
    // so it may be asked while another program has the terminal).
    static bool hungUp();

    // Gives the terminal back for good (the destructor does it too).
    void close();

  private:
    CursesTerminal() = default;
    void setUpColours();
    std::string readOne();
    void showTooSmall();

    bool open_ = false;
    bool colourDisplay_ = false;
    bool tooSmall_ = false;          // the terminal is smaller than the program can draw in
    std::vector<std::string> note_;  // shown under the too-small message
    std::vector<std::string> keys_;  // what the keys do meanwhile (empty: the usual lines)
    int colourMode_ = 0;             // 16, 8 or 0 (monochrome)
    Console* console_ = nullptr;
};

// Installs the handlers: SIGTERM, SIGHUP, SIGINT and every other signal that
// ends the program by default and can be caught, the crashes aside (SIGQUIT,
// SIGUSR1, SIGALRM, ...), are noted and make the key wait give
// keys::Terminate; a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) puts the
// terminal's modes back and then ends the program as it would have; SIGXFSZ
// is ignored, so that writing past the file size limit fails with EFBIG.
void installTerminalSignalHandlers();
// The termination signal that arrived, or 0.
int terminationSignal();

}  // namespace rvx
