#include "console/CursesTerminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "console/Cp437.h"
#include "console/KeyDecoder.h"
#include "console/Keys.h"
#include "os/CrashCleanup.h"

namespace rvx {
namespace {

volatile sig_atomic_t gTerminate = 0;
struct termios gSavedTermios;
bool gHaveSavedTermios = false;
// Sequences that leave the alternate screen and show the cursor, kept ready
// for the crash handler (which may only write).
char gResetSequence[64];
std::size_t gResetLength = 0;

// Bracketed paste on and off: the terminal marks pasted text, so that the key
// wait can tell it from keys typed ahead.
constexpr char kPasteOn[] = "\033[?2004h";
constexpr char kPasteOff[] = "\033[?2004l";

void writeOut(const char* text) {
    std::fflush(stdout);
    ssize_t ignored = ::write(STDOUT_FILENO, text, std::strlen(text));
    (void)ignored;
}

void onTerminate(int sig) {
    gTerminate = sig;
}

void onCrash(int sig) {
    fatalSignalCleanup();
    if (gHaveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
    if (gResetLength) {
        ssize_t ignored = ::write(STDOUT_FILENO, gResetSequence, gResetLength);
        (void)ignored;
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void prepareResetSequence() {
    std::string seq = kPasteOff;
    if (const char* s = tigetstr(const_cast<char*>("rmcup")); s && s != reinterpret_cast<char*>(-1))
        seq += s;
    if (const char* s = tigetstr(const_cast<char*>("rmkx")); s && s != reinterpret_cast<char*>(-1))
        seq += s;
    if (const char* s = tigetstr(const_cast<char*>("cnorm")); s && s != reinterpret_cast<char*>(-1))
        seq += s;
    if (const char* s = tigetstr(const_cast<char*>("sgr0")); s && s != reinterpret_cast<char*>(-1))
        seq += s;
    gResetLength = std::min(seq.size(), sizeof gResetSequence);
    std::memcpy(gResetSequence, seq.data(), gResetLength);
}

// Whether poll's answer for the terminal says it has gone: a hang-up or an
// error (with or without POLLIN), or readable with nothing to read (the end
// of the input; in raw mode no byte means that).
bool terminalGone(short revents) {
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    if (!(revents & POLLIN)) return false;
    int waiting = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
}

const CursesCodes& cursesCodes() {
    static const CursesCodes codes{KEY_UP,        KEY_DOWN,  KEY_LEFT,  KEY_RIGHT,  KEY_HOME,
                                   KEY_END,       KEY_PPAGE, KEY_NPAGE, KEY_IC,     KEY_DC,
                                   KEY_BACKSPACE, KEY_ENTER, KEY_BTAB,  KEY_RESIZE, KEY_F0};
    return codes;
}

// What terminals commonly send for the keys the program uses, for the keys a
// terminal description leaves out: a VT100 description has no page, Ins, Del,
// Home or End keys and F1 to F4 only, and tmux sends Home and End as ESC [1~
// and ESC [4~ whatever TERM says. A sequence the description already binds
// keeps its meaning.
void defineCommonKeySequences() {
    static const struct {
        const char* sequence;
        int code;
    } kCommon[] = {
        {"\033[A", KEY_UP},      {"\033OA", KEY_UP},      {"\033[B", KEY_DOWN},
        {"\033OB", KEY_DOWN},    {"\033[C", KEY_RIGHT},   {"\033OC", KEY_RIGHT},
        {"\033[D", KEY_LEFT},    {"\033OD", KEY_LEFT},    {"\033[H", KEY_HOME},
        {"\033OH", KEY_HOME},    {"\033[1~", KEY_HOME},   {"\033[7~", KEY_HOME},
        {"\033[F", KEY_END},     {"\033OF", KEY_END},     {"\033[4~", KEY_END},
        {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},
        {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},  {"\033[Z", KEY_BTAB},
        {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
        {"\033OS", KEY_F(4)},    {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},
        {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},
        {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},
        {"\033[20~", KEY_F(9)},  {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)},
        {"\033[24~", KEY_F(12)},
    };
    for (const auto& k : kCommon)
        if (key_defined(k.sequence) == 0) define_key(k.sequence, k.code);
}

// Program colours 0..7 in curses order.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

void installTerminalSignalHandlers() {
    // Every signal that asks the program to end is only noted: the key wait
    // sees it (no SA_RESTART: poll() returns), and the program ends as on
    // SIGTERM, keeping unsaved changes first.
    installSignalHandler(terminationSignals(), onTerminate, false);
    // A crash gives the terminal back first and then ends the program as it
    // would have.
    installSignalHandler(crashSignals(), onCrash, true);
    ignoreFileSizeSignal();
}

int terminationSignal() {
    return gTerminate;
}

std::unique_ptr<CursesTerminal> CursesTerminal::open(std::string& reason) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        reason = "standard input and output must be a terminal";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        reason = "TERM is not set, so the terminal type is unknown";
        return nullptr;
    }
    int err = 0;
    if (setupterm(term, STDOUT_FILENO, &err) != OK) {
        reason = std::string("the terminal type '") + term + "' has no terminfo entry";
        return nullptr;
    }
    del_curterm(cur_term);

    std::setlocale(LC_ALL, "");
    if (tcgetattr(STDIN_FILENO, &gSavedTermios) == 0) gHaveSavedTermios = true;
    if (!std::getenv("ESCDELAY")) set_escdelay(25);
    SCREEN* screen = newterm(term, stdout, stdin);
    if (!screen) {
        reason = std::string("the terminal '") + term + "' cannot be used";
        return nullptr;
    }
    set_term(screen);
    std::unique_ptr<CursesTerminal> t(new CursesTerminal);
    t->open_ = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    defineCommonKeySequences();
    intrflush(stdscr, FALSE);
    nodelay(stdscr, TRUE);
    t->setUpColours();
    prepareResetSequence();
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 =
        codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    t->colourDisplay_ = utf8 && t->colourMode_ >= 8;
    curs_set(0);
    writeOut(kPasteOn);
    return t;
}

void CursesTerminal::setUpColours() {
    colourMode_ = 0;
    if (!has_colors() || start_color() != OK || COLORS < 8) return;
    if (COLORS >= 16 && COLOR_PAIRS > 256) {
        colourMode_ = 16;
        for (int f = 0; f < 16; ++f)
            for (int b = 0; b < 16; ++b)
                init_pair(static_cast<short>(1 + f * 16 + b),
                          static_cast<short>(kCursesColour[f & 7] + (f >= 8 ? 8 : 0)),
                          static_cast<short>(kCursesColour[b & 7] + (b >= 8 ? 8 : 0)));
    } else if (COLOR_PAIRS > 64) {
        colourMode_ = 8;
        for (int f = 0; f < 8; ++f)
            for (int b = 0; b < 8; ++b)
                init_pair(static_cast<short>(1 + f * 8 + b), kCursesColour[f], kCursesColour[b]);
    }
}

CursesTerminal::~CursesTerminal() {
    close();
}

void CursesTerminal::close() {
    if (!open_) return;
    open_ = false;
    curs_set(1);
    endwin();
    writeOut(kPasteOff);
    if (gHaveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
}

int CursesTerminal::width() const {
    return COLS;
}
int CursesTerminal::height() const {
    return LINES;
}
int CursesTerminal::pollFd() const {
    return STDIN_FILENO;
}

void CursesTerminal::present(Console& console) {
    if (!open_ || tooSmall_) return;
    const int w = std::min(console.width(), COLS);
    const int h = std::min(console.height(), LINES);
    std::vector<cchar_t> line(static_cast<std::size_t>(w) + 1);
    for (int r = 1; r <= h; ++r) {
        if (!console.rowDirty(r)) continue;
        const Cell* cells = console.rowCells(r);
        for (int c = 0; c < w; ++c) {
            const Cell& cell = cells[c];
            wchar_t wc[2] = {static_cast<wchar_t>(cp437::toUnicode(cell.ch)), 0};
            if (!colourDisplay_ && wc[0] >= 0x80) {
                // Without box glyphs, show only plain characters.
                wc[0] = L'?';
            }
            attr_t attrs = A_NORMAL;
            short pair = 0;
            const int f = cell.fg & 15;
            const int b = cell.bg & 15;
            if (cell.fg >= 16) attrs |= A_BLINK;
            if (colourMode_ == 16) {
                pair = static_cast<short>(1 + f * 16 + b);
            } else if (colourMode_ == 8) {
                int ff = f & 7;
                const int bb = b & 7;
                if (f >= 8) attrs |= A_BOLD;
                if (ff == bb && f != b) ff = bb >= 4 ? 0 : 7;  // keep text readable
                pair = static_cast<short>(1 + ff * 8 + bb);
            } else {
                if (b != 0) attrs |= A_REVERSE;
                if (f >= 8) attrs |= A_BOLD;
            }
            setcchar(&line[c], wc, attrs, pair, nullptr);
        }
        mvadd_wchnstr(r - 1, 0, line.data(), w);
    }
    console.markClean();
    if (console.cursorVisible() && console.cursorRow() >= 1 && console.cursorRow() <= h &&
        console.cursorCol() >= 1 && console.cursorCol() <= w) {
        curs_set(console.cursorFirstLine() <= 2 ? 2 : 1);
        move(console.cursorRow() - 1, console.cursorCol() - 1);
    } else {
        curs_set(0);
        move(std::max(0, h - 1), std::max(0, w - 1));
    }
    refresh();
}

std::string CursesTerminal::readOne() {
    wint_t ch = 0;
    int rc = ERR;
    for (;;) {
        rc = wget_wch(stdscr, &ch);
        if (rc == ERR) return {};
        if (rc == KEY_CODE_YES || ch != 27) break;
        // An Esc that came with more characters may start a key sequence the
        // terminal description does not know: drop it whole and look again.
        const auto next = [] {
            wint_t c = 0;
            const int r = wget_wch(stdscr, &c);
            if (r == KEY_CODE_YES) ungetch(static_cast<int>(c));
            return r == OK ? static_cast<int>(c) : -1;
        };
        const auto putBack = [](int c) { unget_wch(static_cast<wchar_t>(c)); };
        std::string marker;
        if (!skipControlSequence(next, putBack, &marker)) break;
        if (!marker.empty()) return marker;
    }
    TerminalKey key;
    key.functionKey = rc == KEY_CODE_YES;
    key.code = static_cast<int>(ch);
    if (key.functionKey) {
        if (const char* name = keyname(key.code)) key.name = name;
    }
    std::string k = decodeTerminalKey(key, cursesCodes());
    if (k == keys::Resize && console_) {
        if (COLS < kMinWidth || LINES < kMinHeight) {
            // Too small to draw in: say so, and let a key wait (not a
            // transfer's quick look at the keyboard) wait for it to grow.
            tooSmall_ = true;
            showTooSmall();
            return k;
        }
        tooSmall_ = false;
        note_.clear();
        console_->resize(COLS, LINES);
        console_->markAllDirty();
        clearok(curscr, TRUE);
    }
    return k;
}

bool CursesTerminal::hasBufferedKey() {
    return false;
}

std::string CursesTerminal::readKey(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    if (tooSmall_ && timeoutMs < 0) {
        if (!waitForUsableSize()) return gTerminate ? keys::Terminate : keys::CtrlC;
        tooSmall_ = false;
        if (console_) {
            console_->resize(COLS, LINES);
            console_->markAllDirty();
        }
        clearok(curscr, TRUE);
        return keys::Resize;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (gTerminate) return keys::Terminate;
        // Keys curses has already taken from the terminal come first.
        std::string k = readOne();
        if (!k.empty()) return k;
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            wait = static_cast<int>(std::max<long long>(left, 0));
        }
        // A quick look (timeout 0) still notices a terminal that has gone.
        struct pollfd p {
            STDIN_FILENO, POLLIN, 0
        };
        const int rc = poll(&p, 1, wait);
        if (rc < 0 && errno != EINTR) return {};
        if (rc > 0 && terminalGone(p.revents)) {
            // The terminal has gone away: end as on a hang-up.
            gTerminate = SIGHUP;
            continue;
        }
        if (rc == 0 && wait == 0) return {};
    }
}

bool CursesTerminal::hungUp() {
    struct pollfd p {
        STDIN_FILENO, 0, 0
    };
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void CursesTerminal::showTooSmall() {
    erase();
    attrset(A_NORMAL);
    // Short lines, so that the message does not wrap in a small terminal.
    mvprintw(0, 0, "kt4820 needs a terminal of at least %d x %d;", kMinWidth, kMinHeight);
    mvprintw(1, 0, "this one is %d x %d.", COLS, LINES);
    static const std::vector<std::string> kUsualKeys = {"Make the window larger,",
                                                        "or press Ctrl+C to quit."};
    const std::vector<std::string>& keys = keys_.empty() ? kUsualKeys : keys_;
    int row = 3;
    for (const std::string& line : keys) mvaddstr(row++, 0, line.c_str());
    ++row;
    for (const std::string& line : note_) mvaddstr(row++, 0, line.c_str());
    curs_set(0);
    refresh();
}

void CursesTerminal::setHiddenNote(std::vector<std::string> note) {
    note_ = std::move(note);
    if (tooSmall_) showTooSmall();
}

void CursesTerminal::setHiddenKeys(std::vector<std::string> text) {
    keys_ = std::move(text);
    if (tooSmall_) showTooSmall();
}

bool CursesTerminal::waitForUsableSize() {
    bool shown = false;
    while (COLS < kMinWidth || LINES < kMinHeight) {
        showTooSmall();
        shown = true;
        if (gTerminate) return false;
        struct pollfd p {
            STDIN_FILENO, POLLIN, 0
        };
        if (poll(&p, 1, 500) > 0 && terminalGone(p.revents)) {
            gTerminate = SIGHUP;
            return false;
        }
        wint_t ch = 0;
        const int rc = wget_wch(stdscr, &ch);
        if (rc == OK && ch == 3) return false;
    }
    note_.clear();  // it was about the screen that could not be seen
    if (shown) {
        erase();
        clearok(curscr, TRUE);
    }
    return true;
}

void CursesTerminal::suspend() {
    if (!open_) return;
    def_prog_mode();
    endwin();
    writeOut(kPasteOff);  // the shell gets the terminal as it was
}

void CursesTerminal::resume() {
    if (!open_) return;
    reset_prog_mode();
    writeOut(kPasteOn);
    // The shell may have left the terminal at another size.
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    refresh();
    if (COLS < kMinWidth || LINES < kMinHeight) {
        // Left too small: the message, and the next key wait waits for the
        // terminal to grow, where Ctrl+C and the termination signals end the
        // program as anywhere else.
        tooSmall_ = true;
        showTooSmall();
        return;
    }
    tooSmall_ = false;
    note_.clear();
    if (console_) {
        console_->resize(COLS, LINES);
        console_->markAllDirty();
    }
    clearok(curscr, TRUE);
}

}  // namespace rvx
