// The words in which an interrupted operation's plan is told: on the
// start-up screen before it is finished (shell/interrupted.h), and by
// `vfedit check`, which reports a standing plan in the same words. So are
// the program's own names that hold something else (shell/own_files.h).
#pragma once

#include <string>

#include "dos/own_file.h"
#include "plan/plan.h"

// "Moving Tagged Files" ..., for "Function: ".
std::string PlanFunctionText(PlanKind kind);
// "Conference 1, Area 2 [Games]", for "From: " and "To: ".
std::string PlannedAreaText(const PlannedArea &area);
// " Files" or " Entries", behind "Done: n of m".
std::string PlanUnitText(PlanKind kind);
// "Function: Not Known, Its Plan Is Damaged" (or "... of Another Version"),
// and what to look at then: "Damaged Plan: .vfedit-plan".
std::string UnreadPlanFunctionText(PlanFound found);
std::string UnreadPlanProblem(PlanFound found);

inline const std::string PlanFinishedAtStartText = "Press a Key to Finish It.";
inline const std::string PlanKeptText = "It Can Not Be Finished; Nothing Was Changed.";
inline const std::string PlanLookAtText = "Please Look At: ";
// A move its finishing takes back: what was moved stays, the rest goes back.
inline const std::string PlanMovedStaysText =
    "It Could Not Be Finished; What Was Moved Stays Moved.";
inline const std::string PlanTakenBackText = "The Rest Was Taken Back, and Its Plan Erased.";
inline const std::string PlanStaysText =
    "Its Plan Stays in " + PlanFileName + " Until It Can Be Finished.";

// The program's own names in the board directory that the plan takes.
inline const std::string PlanNames[] = {PlanFileName, PlanFileName + ".new", PlanLockName};
// A name of the program's own under which something else stands, as the
// screens name it: ".vfedit-lock Is a Directory".
std::string StrayFileText(const std::string &name, OwnFileKind kind);
inline const std::string StrayFilesTitle = "A File of the Editor Is Not Its Own";
// "Nothing Was Followed or Changed; Please Remove It." (or "Them").
std::string StrayFilesLeftText(std::size_t count);
inline const std::string StrayPlanFileText = "Until Then No Move or Deletion Starts.";
