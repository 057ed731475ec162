// How the built program refuses to start, leaving the terminal untouched and
// the board unchanged: a place that is not a board set up for it, no usable
// terminal, an argument it does not know. And what --help and --version print
// without any of those, and the sample-board tool's own arguments. Its ends
// are in ending_e2e_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/vfedit_e2e.h"
#include "mkboard/board.h"
#include "support/temp_dir.h"

namespace {

// Every file below dir with its bytes, links as their targets (not followed).
std::map<std::string, std::string> FilesBelow(const std::string &dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).string();
        if (entry.is_symlink())
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[name] = ReadHostFile(entry.path().string());
        else
            files[name] = "(directory)";
    }
    return files;
}

TEST(StartE2E, ABoardThatIsNotSetUpIsRefusedBeforeAnythingIsShown) {
    enum Setup { Empty, NoDriveMap, EmptyDriveMap, DanglingLink, RootedPaths, Unwritable };
    struct Case {
        const char *Name;
        Setup How;
        const char *Message;
    };
    const Case cases[] = {
        {"not the board's directory", Empty,
         "vfedit: no area directory file (areadir.1 ... areadir.5) here; run vfedit in the "
         "board's directory\n"},
        {"no drive map", NoDriveMap,
         "vfedit: the board's areas name drive C:, but there is no dosdevices/ folder here; make "
         "dosdevices/c: a link to the directory that is drive C:\n"},
        {"a drive map of no drive", EmptyDriveMap,
         "vfedit: the board's areas name drive C:, but dosdevices/ maps no drive; make "
         "dosdevices/c: a link to the directory that is drive C:\n"},
        {"a drive map whose one link points nowhere", DanglingLink,
         "vfedit: the board's areas name drive C:, but dosdevices/c: points to /media/no-cdrom, "
         "which is not there; make dosdevices/c: a link to the directory that is drive C:\n"},
        {"paths from a drive's root without a drive map", RootedPaths,
         "vfedit: the board's areas name paths from a drive's root, but there is no dosdevices/ "
         "folder here; make dosdevices/c: a link to the directory that is drive C:\n"},
        {"a board directory this user cannot write", Unwritable,
         "vfedit: cannot write in the current directory, where the lists' swap files are made; "
         "run vfedit as a user who may write the board's files\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const std::string board = dir / "board";
        std::string problem;
        if (c.How == Empty || c.How == RootedPaths) {
            ASSERT_EQ(::mkdir(board.c_str(), 0755), 0);
        } else {
            ASSERT_TRUE(WriteSampleBoardTo(board, problem)) << problem;
        }
        if (c.How == NoDriveMap || c.How == EmptyDriveMap || c.How == DanglingLink)
            std::filesystem::remove_all(board + "/dosdevices");
        if (c.How == RootedPaths) {
            ASSERT_TRUE(WriteAreaDir(board + "/areadir.3",
                                     {MakeArea("Rooted", "\\FILES\\", "\\DATA\\ROOTED")}));
        }
        if (c.How == EmptyDriveMap || c.How == DanglingLink) {
            ASSERT_EQ(::mkdir((board + "/dosdevices").c_str(), 0755), 0);
        }
        if (c.How == DanglingLink) {
            ASSERT_EQ(::symlink("/media/no-cdrom", (board + "/dosdevices/c:").c_str()), 0);
        }
        std::vector<std::string> command = {VfeditBinary()};
        if (c.How == Unwritable) {
            // Root may write anywhere: the program runs as nobody then, from a
            // copy of its own that nobody may run, in a directory root owns.
            ASSERT_EQ(::chmod(dir.Path.c_str(), 0755), 0);
            if (::geteuid() == 0) {
                std::filesystem::copy_file(VfeditBinary(), dir / "vfedit");
                command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                           dir / "vfedit"};
            } else {
                ASSERT_EQ(::chmod(board.c_str(), 0555), 0);
            }
        }
        const auto before = FilesBelow(board);
        int status = -1;
        std::string out, err;
        ASSERT_TRUE(RunCommand(command, board, status, out, err));
        EXPECT_EQ(status, 2);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, c.Message);
        EXPECT_EQ(FilesBelow(board), before);
    }
}

// What the checks let through, for the screens to show as they do: a board
// whose areas name no drive needs no drive map, and a drive left out of the
// map is a drive with no free space. The program goes on to its next need, a
// terminal.
TEST(StartE2E, TheChecksLetThroughWhatTheScreensShowThemselves) {
    TempDir relative, unmapped;
    WriteAreaDir(relative / "areadir.2", {MakeArea("Here", ".\\FILES\\", "DATA\\HERE")});
    WriteAreaDir(unmapped / "areadir.1", {MakeArea("CD", "E:\\CD\\", "C:\\DATA\\CD")});
    ASSERT_TRUE(MapDrive(unmapped.Path, 'c', ".."));
    for (const TempDir *dir : {&relative, &unmapped}) {
        int status = -1;
        std::string out, err;
        ASSERT_TRUE(RunCommand({VfeditBinary()}, dir->Path, status, out, err));
        EXPECT_EQ(status, 2);
        EXPECT_EQ(err, "vfedit: standard input and output must be a terminal\n");
    }
}

TEST(StartE2E, HelpAndVersionNeedNoBoardNorTerminalAndOtherArgumentsAreRefused) {
    TempDir dir;
    const std::string Usage = "usage: vfedit [-C DIR] [--help | --version | check [options] | "
                              "list [options] | add [options]]\n";
    struct Case {
        std::vector<std::string> Arguments;
        int Status;
        std::string Out; // the start of what it prints
        std::string Err;
    };
    const Case cases[] = {
        {{"--version"}, 0, "vfedit 1.3 (Vantorix v1.40 File Base Editor)\n", ""},
        {{"--help"}, 0, "vfedit - the Vantorix v1.40 File Base Editor\n", ""},
        {{"-h"}, 0, "vfedit - the Vantorix v1.40 File Base Editor\n", ""},
        {{"--frobnicate"}, 2, "", "vfedit: unknown argument '--frobnicate'; " + Usage},
        {{"areadir.1"}, 2, "", "vfedit: unknown argument 'areadir.1'; " + Usage},
        {{"--help", "me"}, 2, "", "vfedit: unexpected argument 'me'; " + Usage},
        {{""}, 2, "", "vfedit: unknown argument ''; " + Usage},
        {{"-C"}, 2, "", "vfedit: -C needs the board's directory; " + Usage},
        {{"--board="}, 2, "", "vfedit: --board needs the board's directory; " + Usage},
        {{"-C", ".", "--board", ".", "check"},
         2,
         "",
         "vfedit: the board's directory is given twice; " + Usage},
        {{"-C", "no-such-board", "check"},
         2,
         "",
         "vfedit: cannot enter the board's directory no-such-board: No such file or directory\n"},
        {{"--board=.", "list"},
         2,
         "",
         "vfedit: no area directory file (areadir.1 ... areadir.5) here; run vfedit in the "
         "board's directory\n"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> argv = {VfeditBinary()};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        SCOPED_TRACE(c.Arguments[0]);
        int status = -1;
        std::string out, err;
        ASSERT_TRUE(RunCommand(argv, dir.Path, status, out, err));
        EXPECT_EQ(status, c.Status);
        EXPECT_EQ(out.substr(0, c.Out.size()), c.Out);
        EXPECT_EQ(err, c.Err);
        if (c.Status != 0) {
            EXPECT_EQ(out, "");
        }
    }
    // The help names the board directory, the drive map, the commands, each
    // screen's keys and the manual.
    int status = -1;
    std::string help, err;
    ASSERT_TRUE(RunCommand({VfeditBinary(), "--help"}, dir.Path, status, help, err));
    for (const char *part :
         {"areadir.1 ... areadir.5", "dosdevices/c:", "vfedit [-C DIR] check",
          "vfedit [-C DIR] list", "vfedit [-C DIR] add", "--dry-run", "--board DIR",
          "conference menu", "area list", "file list", "record editor", "a typed letter selects",
          "Ctrl+Z", "man vfedit", "Exit status of the editor: 1 at every normal end"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path));
}

// Every help fits a terminal of 80 x 25 with the prompt: at most 79
// columns, and the program's own at most 24 lines.
TEST(StartE2E, EveryHelpFitsTheTerminal) {
    TempDir dir;
    for (const std::vector<std::string> &arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"check", "--help"}, {"list", "--help"}, {"add", "--help"}}) {
        SCOPED_TRACE(arguments[0]);
        std::vector<std::string> argv = {VfeditBinary()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        int status = -1;
        std::string out, err;
        ASSERT_TRUE(RunCommand(argv, dir.Path, status, out, err));
        EXPECT_EQ(status, 0) << err;
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), '\n');
        std::size_t lines = 0;
        for (std::size_t at = 0; at < out.size(); ++lines) {
            const std::size_t end = out.find('\n', at);
            const std::string line = out.substr(at, end - at);
            EXPECT_LE(line.size(), 79u) << line;
            EXPECT_EQ(line.find('\t'), std::string::npos) << line;
            at = end + 1;
        }
        if (arguments.size() == 1) {
            EXPECT_LE(lines, 24u) << out;
        }
    }
}

// A text that could not be written is not a success: standard output on a
// full device.
TEST(StartE2E, HelpAndVersionOnAFullOutputExitWith2) {
    for (const char *argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        int status = -1;
        std::string out, err;
        ASSERT_TRUE(
            RunCommand({"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full", VfeditBinary(), argument},
                       "", status, out, err));
        EXPECT_EQ(status, 2);
        EXPECT_EQ(err, "vfedit: cannot write to standard output: No space left on device\n");
    }
}

// The sample-board tool: its usage on --help, and a word that looks like an
// option is refused, not made a board directory of that name.
TEST(StartE2E, MkboardPrintsItsUsageAndRefusesAnUnknownOption) {
    TempDir dir;
    const std::string usage = "usage: mkboard DIR\n"
                              "Writes the sample board (the demo board of make demo) into DIR, "
                              "made if\nmissing. A directory whose name starts with '-' is "
                              "given as ./-NAME.\n";
    struct Case {
        std::vector<std::string> Arguments;
        int Status;
        std::string Out;
        std::string Err;
    };
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--frobnicate"}, 2, "", "mkboard: unknown option '--frobnicate'; " + usage},
        {{}, 2, "", usage},
        {{"one", "two"}, 2, "", usage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Arguments.empty() ? "(none)" : c.Arguments[0]);
        std::vector<std::string> argv = {MkboardBinary()};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        int status = -1;
        std::string out, err;
        ASSERT_TRUE(RunCommand(argv, dir.Path, status, out, err));
        EXPECT_EQ(status, c.Status);
        EXPECT_EQ(out, c.Out);
        EXPECT_EQ(err, c.Err);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path));
    }
    // A directory named like an option, given as a path.
    int status = -1;
    std::string out, err;
    ASSERT_TRUE(RunCommand({MkboardBinary(), "./-board"}, dir.Path, status, out, err));
    EXPECT_EQ(status, 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir / "-board/areadir.1"));
}

// On the terminal a refusal longer than a row breaks at words, each line
// after the first indented, none of more than 79 columns.
TEST(StartE2E, RefusesAMissingOrUnknownTerminalType) {
    struct Case {
        const char *Environment;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"TERM", {"vfedit: TERM is not set; set it to the type of this terminal"}},
        {"TERM=", {"vfedit: TERM is not set; set it to the type of this terminal"}},
        {"TERM=nonexistent-terminal",
         {"vfedit: terminal type 'nonexistent-terminal' is not known (no terminfo entry);",
          "  run it as a type this machine knows (toe -a lists them), for example",
          "  TERM=xterm-256color vfedit"}},
    };
    for (const Case &c : cases) {
        TempDir dir;
        ASSERT_TRUE(WriteBareBoardTo(dir.Path));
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
        EXPECT_EQ(lines, c.Lines) << c.Environment << "\n" << s.Picture();
    }
}

TEST(StartE2E, RefusesToRunWithoutATerminalAndWritesNothingToIt) {
    TempDir dir;
    ASSERT_TRUE(WriteBareBoardTo(dir.Path));
    int status = -1;
    std::string out, err;
    ASSERT_TRUE(RunCommand({VfeditBinary()}, dir.Path, status, out, err));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "vfedit: standard input and output must be a terminal\n");
}

} // namespace
