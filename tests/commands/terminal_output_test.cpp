// The board's texts as CP437 (--cp437, the files list for callers) to a
// terminal: no byte that the terminal could take for a control of its own
// goes out (C0 but tab, CR and LF, DEL, and 0x80-0x9F, which a terminal
// reading 8-bit controls takes for C1: CSI, OSC, ST ...); each is "?", in the
// report and in add's progress line. To a pipe every byte goes out as it is.
#include <gtest/gtest.h>

#include <string>

#include "commands/add.h"
#include "commands/list.h"
#include "commands/options.h"
#include "commands/report_board.h"
#include "commands/upload_board.h"

namespace {

// A caller's description that would clear the screen (CSI 2J), set the
// title (OSC ... ST) and colour the rest, in 8-bit and in 7-bit controls.
const std::string Hostile = "C1 \x9B"
                            "2J \x9D"
                            "0;owned\x9C C0 \x1B[31m\x07 tab\tend";

bool ActsAsControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || (c >= 0x7F && c <= 0x9F);
}

// The terminal's text is the pipe's with every control byte as "?".
void ExpectControlsReplaced(const std::string &terminal, const std::string &pipe) {
    ASSERT_EQ(terminal.size(), pipe.size()) << terminal;
    for (std::size_t k = 0; k < pipe.size(); ++k) {
        const auto c = static_cast<unsigned char>(pipe[k]);
        EXPECT_EQ(terminal[k], ActsAsControl(c) ? '?' : pipe[k])
            << "byte " << k << ": " << terminal;
    }
}

TEST(TerminalOutput, ListAsCp437WritesNoControlByteToATerminal) {
    CleanBoard board;
    board.Cafe[0].Description.Assign(Hostile);
    board.Rewrite();
    const struct {
        const char *Why;
        ListFormat Format;
        bool Cp437;
    } cases[] = {{"text", ListFormat::Text, true},
                 {"CSV", ListFormat::Csv, true},
                 {"the files list, CP437 unasked", ListFormat::Files, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Why);
        ListOptions options;
        options.Format = c.Format;
        options.Conference = 2;
        options.Cp437 = c.Cp437;
        const auto list = [&] { return RunListCommand(options); };
        const CommandRun terminal = RunInChild(board.Dir.Path, list, false, true);
        const CommandRun pipe = RunInChild(board.Dir.Path, list);
        EXPECT_EQ(terminal.Status, 0) << terminal.Err;
        // The files list wraps the description; its start stays on one line.
        EXPECT_NE(pipe.Out.find(Hostile.substr(0, 12)), std::string::npos)
            << "as it is to a pipe: " << pipe.Out;
        ExpectControlsReplaced(terminal.Out, pipe.Out);
        if (c.Format == ListFormat::Text) {
            EXPECT_EQ(terminal.Out, "Conference 2, area 1: Caf? Corner\n"
                                    "D.ZIP                   400  03/05/1995  "
                                    "C1 ?2J ?0;owned? C0 ?[31m? tab\tend\n");
        }
    }
}

TEST(TerminalOutput, AddAsCp437WritesNoControlByteToATerminal) {
    AddOptions options;
    options.Conference = 1;
    options.Area = 2;
    options.Cp437 = true;
    const auto add = [&] { return RunAddCommand(options); };
    UploadBoard onTerminal, onPipe;
    const CommandRun terminal = RunInChild(onTerminal.Dir.Path, add, true, true);
    const CommandRun pipe = RunInChild(onPipe.Dir.Path, add);
    EXPECT_EQ(terminal.Status, 0) << terminal.Err;
    EXPECT_NE(pipe.Out.find("CAF\x90.ZIP"), std::string::npos) << pipe.Out;
    ExpectControlsReplaced(terminal.Out, pipe.Out);
    EXPECT_NE(terminal.Out.find("(Games): CAF?.ZIP, "), std::string::npos) << terminal.Out;
    EXPECT_NE(terminal.Out.find(" bytes: Caf? games\n"), std::string::npos) << terminal.Out;
    // The progress line, on the terminal as well.
    EXPECT_NE(terminal.Err.find("\rvfedit add: conference 1, area 2: CAF?.ZIP (1 of 1)"),
              std::string::npos)
        << terminal.Err;
    for (const char c : terminal.Err)
        EXPECT_FALSE(ActsAsControl(static_cast<unsigned char>(c))) << terminal.Err;
}

} // namespace
