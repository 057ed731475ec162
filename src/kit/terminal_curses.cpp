#define NCURSES_NOMACROS
#include "kit/terminal_curses.h"

#include <curses.h>
#include <fcntl.h>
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

#include "kit/cp437.h"
#include "kit/curses_cells.h"
#include "kit/curses_keys.h"
#include "kit/terminal.h"
#include "kit/terminal_check.h"

namespace {

// Set by SIGHUP and SIGTERM; the key wait ends the program when it sees it.
volatile std::sig_atomic_t EndRequested = 0;
// Set by SIGWINCH. The backend takes the signal itself: ncurses looks at its
// own flag only when a blocking read is cut short, which a wait in poll never is.
volatile std::sig_atomic_t ResizeRequested = 0;
// Written by the signal handlers so that a signal arriving just before the key
// wait blocks still wakes it (the flags alone could be missed there).
int WakePipe[2] = {-1, -1};

void WakeKeyWait() {
    const int saved = errno;
    if (WakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(WakePipe[1], &byte, 1);
    }
    errno = saved;
}

void NoteEndSignal(int) {
    EndRequested = 1;
    WakeKeyWait();
}

void NoteResizeSignal(int) {
    ResizeRequested = 1;
    WakeKeyWait();
}

void DrainWakePipe() {
    char bytes[64];
    while (::read(WakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Without SA_RESTART, so that a signal interrupts the wait for input.
bool InstallSignals() {
    if (WakePipe[0] < 0 && ::pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction end {};
    end.sa_handler = NoteEndSignal;
    sigemptyset(&end.sa_mask);
    struct sigaction resize = end;
    resize.sa_handler = NoteResizeSignal;
    return sigaction(SIGHUP, &end, nullptr) == 0 && sigaction(SIGTERM, &end, nullptr) == 0 &&
           sigaction(SIGWINCH, &resize, nullptr) == 0;
}

bool SignalPending() {
    return EndRequested || ResizeRequested;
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

// Home and End as the usual emulators send them, for descriptions that name
// only one form (tmux sends the vt220 forms whatever TERM says). A sequence the
// description binds already, or that would clash with one, is left alone.
void AddHomeEndSequences() {
    struct Sequence {
        const char *Text;
        int Code;
    };
    static const Sequence sequences[] = {
        {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END}, {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
        {"\033[H", KEY_HOME},  {"\033[F", KEY_END},  {"\033OH", KEY_HOME},  {"\033OF", KEY_END},
    };
    for (const Sequence &s : sequences)
        if (key_defined(s.Text) == 0) define_key(s.Text, s.Code);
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

    void ShowTooSmall(int rows, int columns) {
        char line[120];
        std::snprintf(line, sizeof line,
                      "vfedit needs a terminal of at least %d x %d (this one is %d x %d)",
                      ScreenWidth, ScreenHeight, columns, rows);
        werase(stdscr);
        mvwaddstr(stdscr, 0, 0, line);
        SetCursorVisibility(0);
        wnoutrefresh(stdscr);
        doupdate();
        TooSmall = true;
        Valid = false;
    }

    void Show(const ScreenState &screen) override {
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
    // terminal. Nothing here spins: poll sleeps until something happens.
    void WaitForInput() {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) return; // a signal: the caller looks at the flags
        if (fds[1].revents) DrainWakePipe();
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) EndProgram(1);
    }

    // One input from ncurses, or ERR when there was none to take.
    int NextInput(wint_t &code) {
        // Keys ncurses holds already (the rest of an escape sequence read ahead)
        // come first; the terminal's fd would not show them as readable.
        wtimeout(stdscr, 0);
        int result = wget_wch(stdscr, &code);
        if (result != ERR) return result;
        WaitForInput();
        if (SignalPending()) return ERR;
        wtimeout(stdscr, -1);
        result = wget_wch(stdscr, &code);
        if (result == ERR && !SignalPending() && InputLost()) EndProgram(1);
        return result;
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
            if (EndRequested) EndProgram(1);
            if (ResizeRequested) {
                ResizeRequested = 0;
                TakeNewSize();
            }
            Show(screen);
            wint_t code = 0;
            const int result = NextInput(code);
            if (result == ERR) continue;
            std::uint16_t word = 0;
            switch (TranslateCursesKey(result == KEY_CODE_YES, code, Extended, word)) {
            case KeyResized:
                RedrawWhole();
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
        problem = std::string("cannot catch SIGHUP, SIGTERM and SIGWINCH: ") + std::strerror(errno);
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
    set_escdelay(25);
    if (has_colors() && start_color() == OK) {
        Curses.Colours = ColourModeOf(true, COLORS, COLOR_PAIRS);
        Curses.PairCount = COLOR_PAIRS;
    }
    const char *exitAlternate = tigetstr("rmcup");
    Curses.AlternateScreen =
        exitAlternate != nullptr && exitAlternate != reinterpret_cast<char *>(-1) && *exitAlternate;
    AddHomeEndSequences();
    Curses.Extended.CtrlPgUp = ExtendedKeyCode("kPRV5");
    Curses.Extended.CtrlPgDn = ExtendedKeyCode("kNXT5");
    Curses.Extended.CtrlHome = ExtendedKeyCode("kHOM5");
    Curses.Extended.CtrlEnd = ExtendedKeyCode("kEND5");
    Curses.Extended.CtrlLeft = ExtendedKeyCode("kLFT5");
    Curses.Extended.CtrlRight = ExtendedKeyCode("kRIT5");
    PrepareGlyphs(Curses);
    InitConsole();
    UseTerminal(&Curses);
    return true;
}
