// The boards of the tests that kill an operation part-way: one board with
// files of every kind of step, the operations run as their screens leave the
// program, the program started again, and the whole board read back to be
// compared with the states an operation explains.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/logged_operations.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "support/test_board.h"

using BoardState = std::map<std::string, std::string>; // file below the board -> its bytes

// Every file below the board (through a link to a directory elsewhere too), but the drive map, the
// counts the children leave for the test, the swap files of the lists (a killed list leaves its
// own, which the next list replaces) and the empty file of the plan lock (a killed operation leaves
// it, and the next one takes it over).
BoardState StateOf(const TestBoard &board);
// The names that differ, for a failure message.
std::string Difference(const BoardState &a, const BoardState &b);

enum class Operation { Move, Delete, DeleteWithFiles, MoveOffline };

struct Flow {
    const char *Name;
    Operation Op;
    std::string SourcePath, SourceDir; // of the source area, as an entry and below the board
    std::string Tags;                  // file rows tagged ('T'); areas tagged, for MoveOffline
    // The source's entries, when not the five below: 'A' an entry alike every
    // other 'A' (ALIKE.ZIP, equal but for its Downloads), 'N' its namesake
    // (ALIKE.ZIP too, at the same upload time, but a description of its own:
    // another entry), 'O' another (OTHER.ZIP, a description of its own); both
    // files there.
    std::string Entries = {};
    // D:\FILES\ a link to a directory on another filesystem (LinkToOtherFilesystem).
    bool DestElsewhere = false;
};

// Conference 1: area 1 "Source" (the flow's path, data file DATA\SRC.dir) with
// five files F1 (empty), F2, U1, F3 (a block and a bit), F4 (missing), and
// areas "Second" (C:\TWO\: S1 missing, S2 there) and "Third" (C:\THREE\: T1
// missing). Conference 2: area 1 "Dest" (D:\FILES\, DATA\DST.dir) with one
// entry of its own, OWN.ZIP, whose file is there. A failure when the flow's
// other filesystem cannot be had (DestElsewhere).
void WriteKillBoard(const TestBoard &board, const Flow &flow);

// The operation as the screen that starts it leaves the program, killed at
// its nth file operation (0: not killed, and the count of them left in "ops").
// A completed operation ends with exit code 0.
ScenarioResult RunOperation(const TestBoard &board, const Flow &flow, int n);
// The same with arm called in the child just before the operation starts,
// to arm what the fault seam does during it; the count of file operations
// seen at its end is left in "ops".
ScenarioResult RunOperationWith(const TestBoard &board, const Flow &flow,
                                const std::function<void()> &arm);

// The board as it is before the operation and after it (for MoveOffline,
// after each count of tagged areas moved), each written and run afresh;
// operations: the count of file operations of the whole operation.
std::vector<BoardState> EndStates(const Flow &flow, int &operations);

// The first step at which a kill leaves the board as wanted says; 0, with a
// failure, when none does.
int FirstKillLeaving(const Flow &flow, const std::function<bool(const TestBoard &)> &wanted);

// Where a kill in the removal pass of a deletion or a move leaves the source
// data file, the plan on the disk (for a move, every entry in the
// destination already): as it was, its write not begun; or as long as it
// was and written, its cut not made.
enum class InTheRemoval { BeforeItsWrite, BeforeItsCut };
// The step of the first such kill; ends as EndStates gives them.
int KillInTheRemoval(const Flow &flow, InTheRemoval where, const std::vector<BoardState> &ends);

// The program started again: any key on the screen of the interrupted
// operation (Del, which does nothing in the menu), Esc out of the menu.
// Killed at the kth file operation of its own unless k is 0.
ScenarioResult Restart(const TestBoard &board, int k);
// The same with arm called in the child before the program starts.
ScenarioResult RestartWith(const TestBoard &board, const std::function<void()> &arm);
// The start-up screen of an interrupted operation, by its title.
inline const Shown InterruptedShown{27, 7, "An Operation Was Interrupted"};

// The file operations of such a start on the board (which it then finishes),
// as the fault seam logs them (support/logged_operations.h).
std::vector<std::string> OperationsOfRestart(const TestBoard &board);
