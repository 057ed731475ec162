// What the commands' tests share: a clean board to spoil one way per case,
// the built program run on it as the operator runs it, a command run in a
// forked child (fresh state, real exit status; in test builds with every open
// the DOS layer was asked for), and the text of a report split into its parts.
//
// The clean board: conference 1 with "Utilities" (C:\FILES\UTIL\, data file
// C:\DATA\UTIL.dir: A.ZIP of 100 bytes, B.ZIP of 200) and "Games" (D:\GAMES\,
// C:\DATA\GAMES.dir: C.ZIP of 300); conference 2 with "Café Corner"
// (C:\FILES\CAFE\, C:\DATA\CAFE.dir: D.ZIP of 400, its description in CP437
// with a comma and quotes). Every file is there with its size, every stamp a
// real time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/test_board.h"

struct CleanBoard : TestBoard {
    std::vector<AreaRecord> Conference1, Conference2;
    std::vector<FileRecord> Util, Games, Cafe;

    CleanBoard();
    // Writes the areas and data files as they stand now.
    void Rewrite() const;
};

// 10:30:02 on 5 March 1995, and the other stamps of the board.
extern const std::uint32_t BoardStamp;
// An entry of the board's stamps, every other field empty or 0.
FileRecord StampedEntry(const std::string &name, const std::string &path, std::int32_t size);
// An entry as the clean board's: the board's stamps, uploaded by "Sysop".
FileRecord BoardEntry(const std::string &name, const std::string &path, std::int32_t size,
                      const std::string &description);

// body in a forked child whose current directory is dir; its result is the
// exit status. With errTerminal, standard error is a pseudo-terminal whose
// output comes back in Err; with outTerminal, standard output is one too, in
// raw mode (every byte as written), whose output comes back in Out.
CommandRun RunInChild(const std::string &dir, const std::function<int()> &body,
                      bool errTerminal = false, bool outTerminal = false);

// The report's text before its summary, and the summary.
std::string FindingsPart(const std::string &report);
std::string SummaryPart(const std::string &report);
// The count the summary gives for a kind ("offline"); -1 when it has none.
int SummaryCount(const std::string &report, const std::string &kind);
