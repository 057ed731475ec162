// How the built program refuses to start on a real terminal, leaving it
// untouched. Its ends are in ending_e2e_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "support/temp_dir.h"

namespace {

TEST(StartE2E, RefusesAMissingOrUnknownTerminalType) {
    struct Case {
        const char *Environment;
        const char *Message;
    };
    const Case cases[] = {
        {"TERM", "vfedit: TERM is not set; set it to the type of this terminal"},
        {"TERM=", "vfedit: TERM is not set; set it to the type of this terminal"},
        {"TERM=nonexistent-terminal",
         "vfedit: terminal type 'nonexistent-terminal' is not known (no terminfo entry)"},
    };
    for (const Case &c : cases) {
        TempDir dir;
        TmuxSession tmux;
        PaneScreen s;
        ASSERT_TRUE(tmux.Start(dir.Path, {VfeditBinary()}, {c.Environment})) << tmux.Problem;
        int status = -1;
        ASSERT_TRUE(tmux.WaitForEnd(status, s)) << c.Environment << "\n" << s.Picture();
        EXPECT_NE(status, 0) << c.Environment;
        EXPECT_NE(status, 1) << c.Environment; // not an end of the program's own
        // Nothing but the message: no screen drawn, no colour set, no line drawing.
        std::vector<std::string> lines;
        for (int row = 1; row <= 25; ++row) {
            const std::string text = s.RowText(row);
            if (!text.empty() && text.rfind(ExitStatusMark, 0) != 0) lines.push_back(text);
            for (int column = 1; column <= 80; ++column) {
                const PaneCell &cell = s.At(column, row);
                EXPECT_TRUE(cell.Foreground == -1 && cell.Background == -1 && !cell.LineDrawing)
                    << c.Environment << " at " << column << ", " << row;
            }
        }
        ASSERT_EQ(lines.size(), 1u) << c.Environment << "\n" << s.Picture();
        EXPECT_EQ(lines[0], c.Message);
    }
}

TEST(StartE2E, RefusesToRunWithoutATerminalAndWritesNothingToIt) {
    TempDir dir;
    int status = -1;
    std::string out, err;
    ASSERT_TRUE(RunCommand({VfeditBinary()}, dir.Path, status, out, err));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "vfedit: standard input and output must be a terminal\n");
}

} // namespace
