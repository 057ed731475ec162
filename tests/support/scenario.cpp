/*
 * Runs a piece of the program in a forked child and reads back the screens it recorded through a
 * temporary file that both processes hold open. RunScenario gathers the snapshots and the exit
 * code. The functions after it build key lists, read cells out of a snapshot, or compare screens
 * and answer with a gtest result whose failure carries the screen as text. Callers count positions
 * from 1, while Cells is indexed from 0.
 */
#include "support/scenario.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/cp437.h"
#include "tui/keys.h"
#include "tui/terminal.h"

const ScreenSnapshot &ScenarioResult::Last() const {
    // Static, so that the reference stays valid when there is no screen; otherwise it points into
    // Screens and lives only as long as that does.
    static const ScreenSnapshot none{};
    return Screens.empty() ? none : Screens.back();
}

ScenarioResult RunScenario(const std::string &dir, const std::vector<std::uint16_t> &keys,
                           const std::function<void()> &body) {
    ScenarioResult result;
    std::FILE *store = std::tmpfile();
    if (!store) return result;
    int fd = fileno(store);
    // Flushes all output streams before the fork; text still buffered would be copied into the
    // child and could come out twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // SIGALRM at its default action ends the child, which the parent reports as 128 + 14 =
        // 142.
        alarm(30);
        // 120 tells a directory that could not be entered from the body's own exit codes.
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(120);
        StartScriptedTerminal(keys, fd);
        body();
        // The child has to end here: going on would run the parent's half below in it as well.
        EndProgram(ScenarioReturned);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.ExitCode = 128 + WTERMSIG(status);
    // The file offset is shared with the child and stands where its writes left it, so reading has
    // to start over from the front.
    std::rewind(store);
    ScreenSnapshot shot;
    // Snapshots are read as raw bytes; an incomplete one at the end is dropped.
    while (std::fread(&shot, sizeof shot, 1, store) == 1)
        result.Screens.push_back(shot);
    std::fclose(store);
    return result;
}

KeyItem::KeyItem(const char *typed) : Words(TypedKeys(typed)) {}

std::vector<std::uint16_t> Keys(std::initializer_list<KeyItem> items) {
    std::vector<std::uint16_t> words;
    for (const KeyItem &item : items)
        words.insert(words.end(), item.Words.begin(), item.Words.end());
    return words;
}

std::string RowText(const ScreenSnapshot &s, int row) {
    return TextAt(s, 1, row, 80);
}

std::string TextAt(const ScreenSnapshot &s, int column, int row, int length) {
    std::string text;
    if (row < 1 || row > ScreenHeight) return text;
    // Columns off the screen are left out, so the text can be shorter than length: on a width of
    // 80, column 79 with length 5 gives two characters.
    for (int x = column; x < column + length && x <= ScreenWidth; ++x)
        if (x >= 1) text += static_cast<char>(s.Cells[row - 1][x - 1].Char);
    return text;
}

// Unlike TextAt this checks no bounds: column and row must lie on the screen.
std::uint8_t AttrAt(const ScreenSnapshot &s, int column, int row) {
    return s.Cells[row - 1][column - 1].Attr;
}

std::string ScreenPicture(const ScreenSnapshot &s) {
    std::string picture;
    for (int row = 1; row <= ScreenHeight; ++row) {
        std::string line = RowText(s, row);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        picture += Cp437ToUtf8(line) + "\n";
    }
    return picture;
}

bool ScreenHas(const ScreenSnapshot &s, std::string_view text) {
    for (int row = 1; row <= ScreenHeight; ++row)
        if (RowText(s, row).find(text) != std::string::npos) return true;
    return false;
}

::testing::AssertionResult HasTextAt(const ScreenSnapshot &s, int column, int row,
                                     std::string_view text) {
    // A text that would run over the right edge comes back shorter from TextAt and so does not
    // match.
    std::string found = TextAt(s, column, row, static_cast<int>(text.size()));
    if (found == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << column << ", " << row << ") stands \"" << Cp437ToUtf8(found) << "\", not \""
           << Cp437ToUtf8(text) << "\"\n"
           << ScreenPicture(s);
}

::testing::AssertionResult SameScreen(const ScreenSnapshot &a, const ScreenSnapshot &b) {
    for (int row = 1; row <= ScreenHeight; ++row)
        for (int column = 1; column <= ScreenWidth; ++column) {
            const Cell &x = a.Cells[row - 1][column - 1], &y = b.Cells[row - 1][column - 1];
            if (x.Char != y.Char || x.Attr != y.Attr)
                return ::testing::AssertionFailure()
                       << "(" << column << ", " << row << ") differs\n"
                       << ScreenPicture(a) << "\n"
                       << ScreenPicture(b);
        }
    if (a.CursorX != b.CursorX || a.CursorY != b.CursorY || a.CursorShown != b.CursorShown)
        return ::testing::AssertionFailure()
               << "cursor (" << a.CursorX << ", " << a.CursorY << ", " << int(a.CursorShown)
               << ") against (" << b.CursorX << ", " << b.CursorY << ", " << int(b.CursorShown)
               << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsNote(const ScreenSnapshot &s, const NoteLines &note) {
    const std::string first = "Message: " + std::string(note.First);
    // Both rows are padded to column 80: 10 + 71 - 1 and 19 + 62 - 1. The second starts at 19
    // because "Message: " takes nine columns from 10 on. Neither line of the note may be longer
    // than 62 characters, or the unsigned subtraction wraps.
    const std::string rows[2] = {first + std::string(71 - first.size(), ' '),
                                 std::string(note.Second) +
                                     std::string(62 - note.Second.size(), ' ')};
    // Two cells of row 3 and the title in row 4 stand for the whole band.
    const bool band = AttrAt(s, 10, 3) == 0x72 && AttrAt(s, 70, 3) == 0x72 &&
                      TextAt(s, 27, 4, 31) == "Vantorix v1.40 File Base Editor";
    bool colours = true;
    for (int column = 1; column <= ScreenWidth; ++column)
        colours = colours && AttrAt(s, column, 10) == 0x1E && AttrAt(s, column, 11) == 0x1E;
    if (!band || !colours)
        return ::testing::AssertionFailure() << "no note on the title-band screen\n"
                                             << ScreenPicture(s);
    if (auto at = HasTextAt(s, 10, 10, rows[0]); !at) return at;
    return HasTextAt(s, 19, 11, rows[1]);
}
