/*
 * Runs a program in a tmux pane and turns what the pane shows into cells that tests can compare.
 * TmuxSession passes its requests through RunTmux to a tmux server of its own, named by Socket.
 * Start must come first: it records the pane's size, by which Capture sorts the text into rows,
 * and runs the command under a shell that prints ExitStatusMark and the exit status at the end.
 * The waits capture the pane repeatedly until a condition holds, and WaitForEnd knows the end by
 * that mark. Rows and columns count from 1 for callers.
 */
#include "e2e/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

extern char **environ;

namespace {

// Atomic, so that sessions made on several threads still get different numbers and thus different
// sockets.
std::atomic<int> SessionCount{0};

// At returns references to this cell for places outside the screen, so it has to outlive every
// PaneScreen.
const PaneCell BlankCell{};

// Runs tmux with args; output gets what it wrote to stdout and stderr.
bool RunTmux(const std::string &socket, const std::vector<std::string> &args, std::string &output,
             std::string &problem) {
    // -L picks the session's own server, -f /dev/null keeps the user's tmux configuration out, and
    // -u has tmux write UTF-8 whatever the locale of the test run.
    std::vector<std::string> all = {"tmux", "-u", "-L", socket, "-f", "/dev/null"};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers lead into the strings of all, which must not be changed or go out of scope
    // before the spawn.
    std::vector<char *> argv;
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // A test run inside tmux must not reach the outer server.
    std::vector<std::string> envStrings;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "TMUX=", 5) != 0 && std::strncmp(*e, "TMUX_PANE=", 10) != 0)
            envStrings.emplace_back(*e);
    std::vector<char *> envp;
    for (std::string &e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps the two original ends out of tmux; the copies made on 1 and 2 below lose
    // that flag and stay open there.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        problem = "pipe failed";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, so strerror gets that value below and not
    // errno.
    const int spawned = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the reading starts: while it is open, read would wait
    // for ever instead of reporting the end.
    close(pipeFds[1]);
    output.clear();
    if (spawned != 0) {
        close(pipeFds[0]);
        problem = std::string("cannot run tmux: ") + std::strerror(spawned);
        return false;
    }
    char buffer[4096];
    // Read to the end before waiting for the process: tmux could block on a full pipe, and waitpid
    // would then not return.
    for (;;) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A death by signal counts as a failure, just as a nonzero exit status does.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem = "tmux " + (args.empty() ? std::string() : args[0]) + " failed: " + output;
        return false;
    }
    return true;
}

// The command line that runs command with the session's environment under the
// shell that reports its end.
std::vector<std::string> WrappedCommand(const std::vector<std::string> &command,
                                        const std::vector<std::string> &environment) {
    // No leak check at the end of a sanitizer build: the signals tmux sends as
    // it goes can reach the program while the check has it stopped, and the
    // check then never finishes.
    const char *sanitizer = std::getenv("ASAN_OPTIONS");
    // The defaults, which entries of environment then change. An ASAN_OPTIONS entry there replaces
    // the whole value, detect_leaks=0 included.
    std::map<std::string, std::string> set = {
        {"TERM", "xterm-256color"},
        {"LANG", "C.UTF-8"},
        {"LC_ALL", "C.UTF-8"},
        {"ASAN_OPTIONS",
         (sanitizer && *sanitizer ? std::string(sanitizer) + ":" : "") + "detect_leaks=0"}};
    std::vector<std::string> removed;
    for (const std::string &e : environment) {
        std::size_t eq = e.find('=');
        // An entry without '=' removes the variable: "TERM" drops the default and also becomes "-u
        // TERM", since tmux sets a TERM of its own in the pane. "TERM=" is different and leaves it
        // set but empty.
        if (eq == std::string::npos) {
            set.erase(e);
            removed.push_back(e);
        } else {
            set[e.substr(0, eq)] = e.substr(eq + 1);
        }
    }
    // The script gets "e2e" as $0 and everything from env on as "$@". The newline before the mark
    // starts it on a row of its own even if the program left the cursor in mid-line. The mark
    // stands inside a quoted printf format, so it must hold no single quote, percent sign or
    // backslash. The final sleep keeps the pane alive for later captures.
    std::vector<std::string> line = {"/bin/sh", "-c",
                                     "\"$@\"; s=$?; printf '\\n" + std::string(ExitStatusMark) +
                                         "%d\\n' \"$s\"; exec sleep infinity",
                                     "e2e", "env"};
    // env stops reading options at the first NAME=value, so the removals have to come before the
    // settings.
    for (const std::string &name : removed) {
        line.push_back("-u");
        line.push_back(name);
    }
    for (const auto &[name, value] : set)
        line.push_back(name + "=" + value);
    // env takes leading words with '=' as settings, so the program's own path must not contain
    // one.
    line.insert(line.end(), command.begin(), command.end());
    return line;
}

// One UTF-8 character from text at i; i moves past it.
std::string NextCharacter(std::string_view text, std::size_t &i) {
    // The lead byte gives the length: "╒" starts with 0xE2 and takes 3 bytes. A stray continuation
    // byte counts as one character, so i always advances, and a sequence cut off by the end of the
    // text is shortened to what is there.
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    length = std::min(length, text.size() - i);
    std::string character(text.substr(i, length));
    i += length;
    return character;
}

// Applies one SGR sequence to pen, code by code from left to right; codes not handled here leave
// it as it is. Bold stays separate from the colour: "1;32" gives Bold with Foreground 2, while
// "92" gives Foreground 10 without Bold.
void ApplySgr(std::string_view parameters, PaneCell &pen) {
    std::vector<int> codes;
    std::string current;
    for (char c : parameters) {
        if (c == ';' || c == ':') {
            // An empty parameter means 0, so a sequence with no parameters at all is a reset.
            codes.push_back(current.empty() ? 0 : std::stoi(current));
            current.clear();
        } else {
            current += c;
        }
    }
    codes.push_back(current.empty() ? 0 : std::stoi(current));
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const int code = codes[k];
        if (code == 0) {
            const bool lineDrawing = pen.LineDrawing; // the character set is no SGR state
            pen = PaneCell{};
            pen.LineDrawing = lineDrawing;
        } else if (code == 1) {
            pen.Bold = true;
        } else if (code == 22) {
            pen.Bold = false;
        } else if (code == 7) {
            pen.Reverse = true;
        } else if (code == 27) {
            pen.Reverse = false;
        } else if (code >= 30 && code <= 37) {
            pen.Foreground = code - 30;
        } else if (code >= 90 && code <= 97) {
            pen.Foreground = code - 90 + 8;
        } else if (code == 39) {
            pen.Foreground = -1;
        } else if (code >= 40 && code <= 47) {
            pen.Background = code - 40;
        } else if (code >= 100 && code <= 107) {
            pen.Background = code - 100 + 8;
        } else if (code == 49) {
            pen.Background = -1;
        } else if ((code == 38 || code == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
            (code == 38 ? pen.Foreground : pen.Background) = codes[k + 2];
            // Steps over the 5 and the colour number; otherwise the last code of "38;5;1" would be
            // read again as bold.
            k += 2;
        } else if ((code == 38 || code == 48) && k + 1 < codes.size() && codes[k + 1] == 2) {
            k += 4; // a direct colour: no palette number to compare
        }
    }
}

} // namespace

// Replays captured text onto a grid of height rows and width columns. Escape sequences only change
// the pen, and each character takes a copy of the pen and one column. What falls outside the grid
// is dropped.
PaneScreen ParseCapture(std::string_view captured, int width, int height) {
    PaneScreen screen;
    screen.Rows.assign(static_cast<std::size_t>(height),
                       std::vector<PaneCell>(static_cast<std::size_t>(width)));
    // The pen is not reset at a newline: attributes hold until a sequence changes them, even
    // across rows.
    PaneCell pen;
    std::size_t row = 0, column = 0;
    std::size_t i = 0;
    while (i < captured.size()) {
        const char c = captured[i];
        if (c == '\033' && i + 1 < captured.size() && captured[i + 1] == '[') {
            // The sequence runs to its first byte from 0x40 to 0x7E. Only those ending in 'm' are
            // applied, the others are skipped, and one that is never finished ends the parsing.
            std::size_t end = i + 2;
            while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E))
                ++end;
            if (end < captured.size() && captured[end] == 'm')
                ApplySgr(captured.substr(i + 2, end - i - 2), pen);
            i = end + 1;
        } else if (c == '\033' && i + 2 < captured.size() && captured[i + 1] == '(') {
            pen.LineDrawing = captured[i + 2] == '0';
            i += 3;
        } else if (c == '\016' || c == '\017') {
            // Shift-out turns line drawing on and shift-in turns it off; a frame corner then
            // arrives as the letter "l" with LineDrawing set.
            pen.LineDrawing = c == '\016';
            ++i;
        } else if (c == '\n') {
            ++row;
            column = 0;
            ++i;
        } else {
            PaneCell cell = pen;
            cell.Text = NextCharacter(captured, i);
            if (row < screen.Rows.size() && column < screen.Rows[row].size())
                screen.Rows[row][column] = cell;
            ++column;
        }
    }
    return screen;
}

const PaneCell &PaneScreen::At(int column, int row) const {
    if (row < 1 || row > static_cast<int>(Rows.size())) return BlankCell;
    const auto &cells = Rows[static_cast<std::size_t>(row - 1)];
    if (column < 1 || column > static_cast<int>(cells.size())) return BlankCell;
    return cells[static_cast<std::size_t>(column - 1)];
}

std::string PaneScreen::TextAt(int column, int row, int length) const {
    std::string text;
    for (int k = 0; k < length; ++k)
        text += At(column + k, row).Text;
    return text;
}

std::string PaneScreen::RowText(int row) const {
    std::string text;
    // The length in bytes up to the last cell that is not a space. Cutting there drops the padding
    // on the right but keeps the spaces between words.
    std::size_t kept = 0;
    if (row < 1 || row > static_cast<int>(Rows.size())) return text;
    for (const PaneCell &cell : Rows[static_cast<std::size_t>(row - 1)]) {
        text += cell.Text;
        if (cell.Text != " ") kept = text.size();
    }
    text.resize(kept);
    return text;
}

bool PaneScreen::Has(std::string_view text) const {
    for (int row = 1; row <= static_cast<int>(Rows.size()); ++row)
        if (RowText(row).find(text) != std::string::npos) return true;
    return false;
}

// Holds text only, so two screens that differ just in colour have the same picture.
std::string PaneScreen::Picture() const {
    std::string picture;
    for (int row = 1; row <= static_cast<int>(Rows.size()); ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", row);
        picture += number + RowText(row) + "\n";
    }
    return picture;
}

// The process id separates test programs running at once, and the counter separates sessions
// within one, for example vfedit-e2e-1234-0 and then vfedit-e2e-1234-1.
TmuxSession::TmuxSession()
    : Socket("vfedit-e2e-" + std::to_string(getpid()) + "-" +
             std::to_string(SessionCount.fetch_add(1))) {}

// Ends the server together with whatever still runs in its pane. A failure is ignored, as there
// may be no server if Start was not called or failed.
TmuxSession::~TmuxSession() {
    std::string ignored, problem;
    RunTmux(Socket, {"kill-server"}, ignored, problem);
}

// True means that the session was created, not that the program has drawn anything: callers wait
// for a screen next. A command that cannot be run shows up as an exit status after the mark.
bool TmuxSession::Start(const std::string &dir, const std::vector<std::string> &command,
                        const std::vector<std::string> &environment, int width, int height) {
    Width = width;
    Height = height;
    // Options first, in the same command list: the command may end at once, and
    // its window must stay for the screen to be read.
    std::vector<std::string> args = {"start-server",
                                     ";",
                                     "set",
                                     "-g",
                                     "default-terminal",
                                     "xterm-256color",
                                     ";",
                                     "set",
                                     "-g",
                                     "remain-on-exit",
                                     "on",
                                     ";",
                                     "set",
                                     "-g",
                                     "status",
                                     "off",
                                     ";",
                                     "new-session",
                                     "-d",
                                     "-s",
                                     "e2e",
                                     "-x",
                                     std::to_string(width),
                                     "-y",
                                     std::to_string(height),
                                     "-c",
                                     dir};
    for (const std::string &part : WrappedCommand(command, environment))
        args.push_back(part);
    std::string output;
    return RunTmux(Socket, args, output, Problem);
}

// Takes tmux key names, so "Enter" presses that key; SendText with -l types the same word as five
// letters.
bool TmuxSession::SendKeys(const std::vector<std::string> &keys) {
    std::vector<std::string> args = {"send-keys", "-t", "e2e"};
    args.insert(args.end(), keys.begin(), keys.end());
    std::string output;
    return RunTmux(Socket, args, output, Problem);
}

bool TmuxSession::SendText(const std::string &text) {
    std::string output;
    return RunTmux(Socket, {"send-keys", "-t", "e2e", "-l", text}, output, Problem);
}

bool TmuxSession::Resize(int width, int height) {
    std::string output;
    if (!RunTmux(Socket,
                 {"resize-window", "-t", "e2e", "-x", std::to_string(width), "-y",
                  std::to_string(height)},
                 output, Problem))
        return false;
    // Changed only after tmux has resized the window, so that Capture goes on parsing by the size
    // the pane really has.
    Width = width;
    Height = height;
    return true;
}

PaneScreen TmuxSession::Capture() {
    std::string output;
    // -e keeps the colours and attributes as escape sequences, and -N keeps trailing spaces, whose
    // background may matter. A failure is told by a screen without rows.
    if (!RunTmux(Socket, {"capture-pane", "-p", "-e", "-N", "-t", "e2e"}, output, Problem))
        return PaneScreen{};
    return ParseCapture(output, Width, Height);
}

bool TmuxSession::Cursor(int &column, int &row, bool &visible) {
    std::string output;
    if (!RunTmux(Socket,
                 {"display-message", "-p", "-t", "e2e", "#{cursor_x} #{cursor_y} #{cursor_flag}"},
                 output, Problem))
        return false;
    int x = 0, y = 0, flag = 0;
    if (std::sscanf(output.c_str(), "%d %d %d", &x, &y, &flag) != 3) return false;
    // tmux counts from 0: its "14 5 1" becomes column 15, row 6, visible. On failure the caller's
    // values stay untouched.
    column = x + 1;
    row = y + 1;
    visible = flag != 0;
    return true;
}

bool TmuxSession::BellRang() {
    std::string output;
    return RunTmux(Socket, {"display-message", "-p", "-t", "e2e", "#{window_bell_flag}"}, output,
                   Problem) &&
           output.rfind("1", 0) == 0;
}

// Leaves the latest capture in last even when it fails, so the caller can print it. A capture that
// failed has no rows and is tried again until the deadline. The condition may ask tmux for more,
// such as the cursor, and is then judged on the live pane.
bool TmuxSession::WaitForScreen(const std::function<bool(const PaneScreen &)> &condition,
                                PaneScreen &last, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        last = Capture();
        if (!last.Rows.empty() && condition(last)) {
            // A long draw is shown now and then while it goes on, so a screen
            // half drawn may meet the condition already: it must hold on a
            // later capture that shows the same screen too.
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            PaneScreen again = Capture();
            if (!again.Rows.empty() && again.Picture() == last.Picture() && condition(again)) {
                last = again;
                return true;
            }
            continue;
        }
        // Once the command has ended, the screen changes no more.
        if (last.Has(ExitStatusMark) || std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool TmuxSession::WaitForText(std::string_view text, PaneScreen &last,
                              std::chrono::milliseconds deadline) {
    // The lambda holds only a view of text, which is enough because it is not used after this call
    // returns.
    return WaitForScreen([text](const PaneScreen &s) { return s.Has(text); }, last, deadline);
}

bool TmuxSession::WaitForEnd(int &status, PaneScreen &last, std::chrono::milliseconds deadline) {
    if (!WaitForText(ExitStatusMark, last, deadline)) return false;
    for (int row = 1; row <= static_cast<int>(last.Rows.size()); ++row) {
        const std::string text = last.RowText(row);
        // The status is read only where the mark starts a row, as the shell prints it. A program
        // killed by a signal shows the shell's value, such as 137 for SIGKILL.
        if (text.rfind(ExitStatusMark, 0) == 0) {
            status = std::stoi(text.substr(ExitStatusMark.size()));
            return true;
        }
    }
    return false;
}

bool ChildProcess(int parent, int &child) {
    const std::vector<int> children = ChildProcesses(parent);
    if (children.empty()) return false;
    child = children.front();
    return true;
}

bool TmuxSession::ProgramPid(int &pid) {
    std::string output;
    if (!RunTmux(Socket, {"display-message", "-p", "-t", "e2e", "#{pane_pid}"}, output, Problem))
        return false;
    // The pane's process is the wrapping shell, and env replaces itself with the command, so the
    // shell's child is the program itself. After the end the shell has become sleep, with no
    // child, and this returns false.
    const bool found = ChildProcess(std::atoi(output.c_str()), pid);
    if (!found) Problem = "no program runs under the pane's shell";
    return found;
}
