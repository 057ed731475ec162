// The built program in a real terminal: each TmuxSession is a private tmux
// server (its own socket, no configuration read) with one window that runs a
// command in a directory, with TERM=xterm-256color, a UTF-8 locale (LANG and
// LC_ALL C.UTF-8) and no sanitizer leak check unless the test says otherwise.
// Keys go in as tmux names them ("Escape", "IC", "C-NPage", "3") or as literal
// text; the screen comes back through capture-pane as cells with their text,
// colours and line-drawing flag. Waiting polls the screen against a deadline,
// so a loaded machine makes a test slower, not flaky.
//
// The command runs under a small shell that prints "[e2e] exit status N" after
// it and then keeps the window open: tmux may drop what a program writes just
// before it ends, and that line, read on the screen, says that everything before
// it arrived. The server and everything in it go with the session.
//
// Every call returns false (or an empty screen) when tmux fails; Problem says why.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/processes.h"

constexpr std::chrono::milliseconds DefaultDeadline{30000};

struct PaneCell {
    std::string Text = " "; // one character, UTF-8
    int Foreground = -1;    // colour 0..255, -1 for the terminal's default
    int Background = -1;
    bool Bold = false;
    bool Reverse = false;
    bool LineDrawing = false; // drawn in the VT100 line-drawing character set
};

struct PaneScreen {
    std::vector<std::vector<PaneCell>> Rows; // [row - 1][column - 1], padded to the window size

    // Columns and rows are 1-based, as on the program's screen. A cell outside
    // the window reads as a default blank.
    const PaneCell &At(int column, int row) const;
    std::string TextAt(int column, int row, int length) const;
    std::string RowText(int row) const;    // trailing blanks cut
    bool Has(std::string_view text) const; // anywhere within one row
    std::string Picture() const;           // every row, for failure messages
};

// Reads capture-pane -e output; colours and flags carry over from row to row
// as tmux writes them.
PaneScreen ParseCapture(std::string_view captured, int width, int height);

// The first process found whose parent is parent (ChildProcesses).
bool ChildProcess(int parent, int &child);

struct TmuxSession {
    std::string Socket;
    std::string Problem;
    int Width = 80;
    int Height = 25;

    TmuxSession();
    ~TmuxSession();
    TmuxSession(const TmuxSession &) = delete;
    TmuxSession &operator=(const TmuxSession &) = delete;

    // environment: NAME=value adds or replaces, a bare NAME removes (TERM too).
    bool Start(const std::string &dir, const std::vector<std::string> &command,
               const std::vector<std::string> &environment = {}, int width = 80, int height = 25);
    bool SendKeys(const std::vector<std::string> &keys);
    bool SendText(const std::string &text);
    bool Resize(int width, int height);

    PaneScreen Capture();
    // Cursor position, 1-based, and whether it is shown; false when tmux cannot tell.
    bool Cursor(int &column, int &row, bool &visible);
    // True once the program has rung the bell (the flag stays set).
    bool BellRang();

    // Polls until the screen satisfies the condition, on two captures a moment
    // apart that show the same text (so not on a screen caught half drawn);
    // last holds the screen seen last, also on failure. Gives up at once when
    // the command has ended.
    bool WaitForScreen(const std::function<bool(const PaneScreen &)> &condition, PaneScreen &last,
                       std::chrono::milliseconds deadline = DefaultDeadline);
    bool WaitForText(std::string_view text, PaneScreen &last,
                     std::chrono::milliseconds deadline = DefaultDeadline);
    // Waits for the command to end and gives its exit status (128 + signal when
    // a signal ended it).
    bool WaitForEnd(int &status, PaneScreen &last,
                    std::chrono::milliseconds deadline = DefaultDeadline);
    // The process id of the command itself (not of the shell around it).
    bool ProgramPid(int &pid);
};

// The text that the shell around the command prints once it ends.
constexpr std::string_view ExitStatusMark = "[e2e] exit status ";
