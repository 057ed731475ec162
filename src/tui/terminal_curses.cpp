#define NCURSES_NOMACROS
#include "tui/terminal_curses.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "base/cp437.h"
#include "base/wrap_text.h"
#include "dos/string_table.h"
#include "tui/curses_cells.h"
#include "tui/curses_keys.h"
#include "tui/terminal.h"
#include "tui/terminal_check.h"

namespace {

// The end signals, SIGWINCH and SIGTSTP are blocked everywhere but in the
// wait for input, which lets them in atomically (ppoll). So no file operation
// of a move or a deletion is ever cut by EINTR, and an end or a suspension
// asked for while one runs is taken only at the next key wait, when the
// operation is over.
sigset_t WaitMask; // the mask in force while waiting for input

// Each asks the program to end in order: the terminal's hang-up, a kill, and
// what a script or a terminal may send (Ctrl+C and Ctrl+\ are keys here, in
// raw mode, so SIGINT and SIGQUIT only come from outside).
constexpr int EndSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2};

// Set by an end signal; the key wait ends the program when it sees it.
volatile std::sig_atomic_t EndRequested = 0;
// Set by a SIGTSTP from outside (kill -TSTP); the key wait suspends then, as
// for Ctrl+Z.
volatile std::sig_atomic_t SuspendRequested = 0;
// False when the program was started with SIGTSTP ignored: no shell would bring
// it back, so Ctrl+Z does nothing.
bool JobControl = false;

// How long ncurses waits after an Esc for the rest of a sequence, in ms: long
// enough for a sequence split by a slow link, short enough not to be noticed.
constexpr int DefaultEscDelay = 100;

// 80 x 24 is the size xterm and most ssh clients open with.
constexpr const char *TooSmallMend =
    "Make the window larger and the screen comes back. To open terminals of "
    "80 x 25: in an xterm, resize -s 25 80 before vfedit (or xterm -geometry "
    "80x25); elsewhere the terminal's own setting of its size.";
// Set by SIGWINCH. The backend takes the signal itself: ncurses looks at its
// own flag only when a blocking read is cut short, which a wait in ppoll never is.
volatile std::sig_atomic_t ResizeRequested = 0;

void NoteEndSignal(int) {
    EndRequested = 1;
}

void NoteResizeSignal(int) {
    ResizeRequested = 1;
}

void NoteSuspendSignal(int) {
    SuspendRequested = 1;
}

// Without SA_RESTART, so that a signal ends the wait for input. A write past
// a file-size limit fails with an error that the file operation reports
// (and a move takes back) instead of killing the program: SIGXFSZ is ignored.
bool InstallSignals() {
    struct sigaction end {};
    end.sa_handler = NoteEndSignal;
    sigemptyset(&end.sa_mask);
    struct sigaction resize = end;
    resize.sa_handler = NoteResizeSignal;
    struct sigaction ignore = end;
    ignore.sa_handler = SIG_IGN;
    struct sigaction suspend = end;
    suspend.sa_handler = NoteSuspendSignal;
    struct sigaction stop {};
    if (sigaction(SIGTSTP, nullptr, &stop) != 0) return false;
    JobControl = stop.sa_handler != SIG_IGN;
    sigset_t watched;
    sigemptyset(&watched);
    for (int signal : EndSignals)
        sigaddset(&watched, signal);
    sigaddset(&watched, SIGWINCH);
    if (JobControl) sigaddset(&watched, SIGTSTP);
    sigset_t before;
    if (sigprocmask(SIG_BLOCK, &watched, &before) != 0) return false;
    WaitMask = before;
    for (int signal : EndSignals)
        sigdelset(&WaitMask, signal);
    sigdelset(&WaitMask, SIGWINCH);
    if (JobControl) sigdelset(&WaitMask, SIGTSTP);
    for (int signal : EndSignals)
        if (sigaction(signal, &end, nullptr) != 0) return false;
    return sigaction(SIGWINCH, &resize, nullptr) == 0 &&
           sigaction(SIGXFSZ, &ignore, nullptr) == 0 &&
           (!JobControl || sigaction(SIGTSTP, &suspend, nullptr) == 0);
}

// An end that the operator did not choose (an end signal, the terminal gone):
// nobody is left to look at the lists' swap files, so they go. A stop with a
// message leaves them, as the board's tools expect.
[[noreturn]] void EndUnasked() {
    EraseOpenSwapFiles();
    EndProgram(1);
}

// The Esc wait: ESCDELAY as other curses programs read it, else the default.
int EscDelay() {
    const char *text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') return DefaultEscDelay;
    char *end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    return *end == '\0' && ms >= 0 && ms <= 10000 ? static_cast<int>(ms) : DefaultEscDelay;
}

// A resize that came while the program was busy: its handler runs now, so that
// a long operation's screen is redrawn at the new size without a key wait. The
// end signals stay blocked until the wait.
void TakePendingResize() {
    sigset_t pending;
    if (sigpending(&pending) != 0 || !sigismember(&pending, SIGWINCH)) return;
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    sigprocmask(SIG_UNBLOCK, &resize, nullptr);
    sigprocmask(SIG_BLOCK, &resize, nullptr);
}

// The input is gone when stdin hangs up, fails, or reads as end of file.
bool InputLost() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0) return false;
    if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    if (!(input.revents & POLLIN)) return false;
    // Readable, yet ncurses read nothing: see what a read gives. A byte it could
    // not decode is dropped here.
    char byte;
    const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    return n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
}

int ExtendedKeyCode(const char *capability) {
    char *sequence = tigetstr(capability);
    if (sequence == nullptr || sequence == reinterpret_cast<char *>(-1)) return 0;
    const int code = key_defined(sequence);
    return code > 0 ? code : 0;
}

// The forms of the editing keys that emulators send whatever TERM says (tmux
// sends the xterm ones always). A sequence the description binds to a key of
// its own naming (the Linux console's "\E[Z" is kcbt2) is bound to the key it
// stands for; one bound to a standard key, or that would clash with one, is
// left alone.
void AddUsualSequences() {
    int count = 0;
    const KeySequence *sequences = UsualKeySequences(count);
    for (int k = 0; k < count; ++k) {
        const int bound = key_defined(sequences[k].Text);
        if (bound > KEY_MAX) define_key(sequences[k].Text, 0);
        if (bound == 0 || bound > KEY_MAX) define_key(sequences[k].Text, sequences[k].Code);
    }
}

// The code of a Ctrl+ cursor key: the description's own, else the xterm form
// bound to a code of the backend's (above every code ncurses hands out).
int CtrlKeyCode(const char *capability, int index) {
    constexpr int OwnCodes = 0x1000;
    if (const int code = ExtendedKeyCode(capability)) return code;
    const char *sequence = CtrlKeySequences[index];
    const int bound = key_defined(sequence);
    if (bound > 0) return bound;
    if (bound < 0) return 0;
    return define_key(sequence, OwnCodes + index) == OK ? OwnCodes + index : 0;
}

// The code both forms of Ctrl+Enter are bound to, one of the backend's own.
int CtrlEnterCode() {
    constexpr int Code = 0x1006;
    for (const char *sequence : CtrlEnterSequences)
        if (key_defined(sequence) == 0) define_key(sequence, Code);
    return Code;
}

struct CursesTerminal final : Terminal {
    SCREEN *Term = nullptr;
    bool Utf8 = false;
    bool AlternateScreen = false; // the terminal restores what it showed before the program
    ColourMode Colours = NoColour;
    int PairCount = 0;
    bool PairMade[129] = {};
    ExtendedKeyCodes Extended;
    wchar_t Glyphs[256] = {};
    // What the terminal shows of the model; Valid false forces a whole redraw.
    Cell Shown[ScreenHeight][ScreenWidth] = {};
    bool Valid = false;
    bool TooSmall = false;
    int CursorVisibility = -1;
    int EscDelayMs = DefaultEscDelay;

    void SetCursorVisibility(int visibility) {
        if (visibility == CursorVisibility) return;
        curs_set(visibility);
        CursorVisibility = visibility;
    }

    short PairFor(const CellStyle &style) {
        const short pair = PairOfStyle(style, Colours, PairCount);
        if (pair > 0 && !PairMade[pair]) {
            init_pair(pair, style.Foreground, style.Background);
            PairMade[pair] = true;
        }
        return pair;
    }

    void DrawCell(int y, int x, Cell cell) {
        const CellStyle style = StyleOfAttr(cell.Attr, Colours);
        const short pair = PairFor(style);
        attr_t attrs = A_NORMAL;
        if (style.Bold) attrs |= A_BOLD;
        if (style.Reverse) attrs |= A_REVERSE;
        if (Utf8) {
            const wchar_t text[2] = {Glyphs[cell.Char], L'\0'};
            cchar_t wide;
            setcchar(&wide, text, attrs, pair, nullptr);
            mvwadd_wch(stdscr, y, x, &wide);
            return;
        }
        const char letter = AcsLetterOf(cell.Char);
        const chtype glyph = letter ? NCURSES_ACS(letter) : static_cast<chtype>(AsciiOf(cell.Char));
        mvwaddch(stdscr, y, x, glyph | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
    }

    // The first line is short enough for a terminal of 60 columns; the mend
    // below it is laid out for the terminal's width.
    void ShowTooSmall(int rows, int columns) {
        char line[120];
        std::snprintf(line, sizeof line, "Terminal too small: %d x %d, vfedit needs %d x %d",
                      columns, rows, ScreenWidth, ScreenHeight);
        werase(stdscr);
        mvwaddnstr(stdscr, 0, 0, line, columns);
        int row = 2;
        for (const std::string &part :
             WrapAtWords(TooSmallMend, static_cast<std::size_t>(columns - 1)))
            if (row < rows) mvwaddnstr(stdscr, row++, 0, part.c_str(), columns);
        SetCursorVisibility(0);
        wnoutrefresh(stdscr);
        doupdate();
        TooSmall = true;
        Valid = false;
    }

    void Show(const ScreenState &screen) override {
        TakePendingResize();
        if (ResizeRequested) {
            ResizeRequested = 0;
            TakeNewSize();
        }
        const int rows = getmaxy(stdscr);
        const int columns = getmaxx(stdscr);
        if (rows < ScreenHeight || columns < ScreenWidth) {
            ShowTooSmall(rows, columns);
            return;
        }
        TooSmall = false;
        const int top = (rows - ScreenHeight) / 2;
        const int left = (columns - ScreenWidth) / 2;
        if (!Valid) werase(stdscr); // the margin round a centred screen stays blank
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                const Cell cell = screen.Cells[y][x];
                Cell &shown = Shown[y][x];
                if (Valid && shown.Char == cell.Char && shown.Attr == cell.Attr) continue;
                DrawCell(top + y, left + x, cell);
                shown = cell;
            }
        Valid = true;
        if (screen.CursorShown) wmove(stdscr, top + screen.CursorY - 1, left + screen.CursorX - 1);
        SetCursorVisibility(screen.CursorShown ? 1 : 0);
        wnoutrefresh(stdscr);
        doupdate();
    }

    // Blocks until stdin has input or a signal came; ends the program on a lost
    // terminal. Nothing here spins: ppoll sleeps until something happens, and
    // it is the only place where the watched signals get in.
    void WaitForInput() {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::ppoll(&input, 1, nullptr, &WaitMask) < 0) return; // a signal: the caller looks
        if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) EndUnasked();
    }

    bool WaitBeside(int fd, int ms) override {
        pollfd ready{fd, POLLIN, 0};
        const timespec wait{ms / 1000, (ms % 1000) * 1000L * 1000L};
        ::ppoll(&ready, 1, &wait, &WaitMask);
        return EndRequested != 0;
    }

    [[noreturn]] void EndAsSignalled() override { EndUnasked(); }

    // One input from ncurses, or ERR when there was none to take.
    int NextInput(wint_t &code) {
        // Keys ncurses holds already (the rest of an escape sequence read ahead)
        // come first; the terminal's fd would not show them as readable.
        wtimeout(stdscr, 0);
        int result = wget_wch(stdscr, &code);
        if (result != ERR) return result;
        WaitForInput();
        if (EndRequested || ResizeRequested || SuspendRequested) return ERR;
        wtimeout(stdscr, -1);
        result = wget_wch(stdscr, &code);
        if (result == ERR && InputLost()) EndUnasked();
        return result;
    }

    // After an Esc that ncurses matched to no key, having waited for one: true
    // when the Esc and what came with it are to be dropped, either an escape
    // sequence ncurses knew nothing of, read to its end, or Alt+key (an Esc and
    // a key that starts no sequence). False for an Esc of its own: nothing came
    // within the wait, or another Esc, or a resize; that goes back to be read
    // next. Of a sequence broken off, the Esc and its first byte are the Alt+key
    // and the rest goes back as keys of their own.
    bool DropAfterEscape() {
        std::string sofar;
        for (;;) {
            // What came within the wait is here already; the rest of a sequence
            // begun gets as long again for each of its bytes.
            wtimeout(stdscr, sofar.empty() ? 0 : EscDelayMs);
            wint_t next = 0;
            const int result = wget_wch(stdscr, &next);
            if (result == ERR) {
                if (sofar.empty()) return false; // nothing came within the wait
                break;
            }
            if (sofar.empty()) {
                const bool lone =
                    result == KEY_CODE_YES ? next == static_cast<wint_t>(KEY_RESIZE) : next == 27;
                if (lone) {
                    PutBack(result, next);
                    return false;
                }
                if (result == KEY_CODE_YES) return true; // Alt with a function key
            }
            const SequenceStep step = result == OK ? EscapeSequenceStep(sofar, next) : NotASequence;
            if (step == SequenceEnds) return true;
            if (step == NotASequence) {
                if (sofar.empty()) return true; // Alt+key
                PutBack(result, next);
                break;
            }
            sofar += static_cast<char>(next);
        }
        for (std::size_t k = sofar.size(); k > 1; --k)
            unget_wch(static_cast<wchar_t>(static_cast<unsigned char>(sofar[k - 1])));
        return true;
    }

    // Ctrl+Z at a key wait, or SIGTSTP from outside: the terminal as it was
    // before the program, the whole process group stopped as the terminal's
    // own Ctrl+Z would, and on SIGCONT (fg) the screen drawn again whole, at
    // the size the terminal has now.
    void Suspend() {
        SuspendRequested = 0;
        if (!JobControl) return;
        endwin();
        std::fflush(stdout);
        struct sigaction plain {
        }, ours{};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        sigaction(SIGTSTP, &plain, &ours);
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGTSTP);
        sigprocmask(SIG_UNBLOCK, &stop, nullptr);
        ::kill(0, SIGTSTP);
        sigprocmask(SIG_BLOCK, &stop, nullptr);
        sigaction(SIGTSTP, &ours, nullptr);
        SuspendRequested = 0;
        CursorVisibility = -1;
        ResizeRequested = 1;
    }

    static void PutBack(int result, wint_t code) {
        if (result == KEY_CODE_YES)
            ungetch(static_cast<int>(code));
        else
            unget_wch(static_cast<wchar_t>(code));
    }

    void TakeNewSize() {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            resizeterm(size.ws_row, size.ws_col);
        RedrawWhole();
    }

    void RedrawWhole() {
        Valid = false;
        clearok(curscr, TRUE);
    }

    std::uint16_t ReadKeyWord(const ScreenState &screen) override {
        for (;;) {
            if (EndRequested) EndUnasked();
            if (SuspendRequested) Suspend();
            Show(screen);
            wint_t code = 0;
            const int result = NextInput(code);
            if (result == ERR) continue;
            const bool functionKey = result == KEY_CODE_YES;
            if (!functionKey && code == 27 && DropAfterEscape()) continue;
            std::uint16_t word = 0;
            switch (TranslateCursesKey(functionKey, code, Extended, word)) {
            case KeyResized:
                RedrawWhole();
                break;
            case KeySuspend:
                Suspend();
                break;
            case KeyGiven:
                if (!TooSmall) return word;
                break;
            case KeyRefused:
                beep();
                break;
            case KeyIgnored:
                break;
            }
        }
    }

    void Beep() override { beep(); }

    void DropTypedKeys() override { flushinp(); }

    void Finish(const ScreenState &screen, int) override {
        if (Term == nullptr) return;
        Show(screen);
        endwin();
        // Where the terminal brings back what it showed before, the final screen
        // is printed again below; elsewhere it is still standing there.
        if (AlternateScreen) {
            const std::string text = ScreenText(screen, Utf8);
            std::fwrite(text.data(), 1, text.size(), stdout);
        } else {
            std::fputs("\n", stdout);
        }
        std::fflush(stdout);
    }
};

CursesTerminal Curses;

void PrepareGlyphs(CursesTerminal &t) {
    for (int c = 0; c < 256; ++c) {
        const wchar_t glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(c)));
        // A glyph the locale would show wider or not at all would shift the row.
        t.Glyphs[c] = wcwidth(glyph) == 1
                          ? glyph
                          : static_cast<wchar_t>(AsciiOf(static_cast<std::uint8_t>(c)));
    }
}

} // namespace

bool StartCursesTerminal(std::string &problem) {
    const char *term = std::getenv("TERM");
    if (!CheckTerminal(term, problem)) return false;
    std::setlocale(LC_ALL, "");
    Curses.Utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // Before ncurses starts, which takes over only signals left at their default.
    if (!InstallSignals()) {
        problem = std::string("cannot catch the end signals and SIGWINCH: ") + std::strerror(errno);
        return false;
    }
    Curses.Term = newterm(nullptr, stdout, stdin);
    if (Curses.Term == nullptr) {
        problem = std::string("cannot start terminal type '") + term + "'";
        return false;
    }
    set_term(Curses.Term);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    Curses.EscDelayMs = EscDelay();
    set_escdelay(Curses.EscDelayMs);
    if (has_colors() && start_color() == OK) {
        Curses.Colours = ColourModeOf(true, COLORS, COLOR_PAIRS);
        Curses.PairCount = COLOR_PAIRS;
    }
    const char *exitAlternate = tigetstr("rmcup");
    Curses.AlternateScreen =
        exitAlternate != nullptr && exitAlternate != reinterpret_cast<char *>(-1) && *exitAlternate;
    AddUsualSequences();
    Curses.Extended.CtrlPgUp = CtrlKeyCode("kPRV5", 0);
    Curses.Extended.CtrlPgDn = CtrlKeyCode("kNXT5", 1);
    Curses.Extended.CtrlHome = CtrlKeyCode("kHOM5", 2);
    Curses.Extended.CtrlEnd = CtrlKeyCode("kEND5", 3);
    Curses.Extended.CtrlLeft = CtrlKeyCode("kLFT5", 4);
    Curses.Extended.CtrlRight = CtrlKeyCode("kRIT5", 5);
    Curses.Extended.CtrlEnter = CtrlEnterCode();
    PrepareGlyphs(Curses);
    InitConsole();
    UseTerminal(&Curses);
    return true;
}
