// A plan found at start-up (plan.h): what the disk shows of it, and its
// finishing. LookAtPlan changes nothing; it tells whether the plan can still
// be finished — its data files the ones it recorded (host identity) holding
// what its steps explain, its DOS names reaching the directories they
// reached, each DOS file in a state its steps explain — and how far it got.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "plan/plan.h"
#include "plan/run_plan.h"

struct PlanLook {
    bool Finishable = false;
    std::string Problem;  // what the operator must look at, when it is not
    bool Counted = false; // the data files could be looked at
    std::size_t Done = 0; // entries (files, for the operations on files) done
    // A move that can be finished only by taking it back: what its finishing
    // will name as not moved ("Not Moved: …", TakeBackText), else empty.
    std::string TakenBack;
};

// The first file of a move not moved, and why, as the take-back names it:
// "Not Moved: C:\A\F3.ZIP, D:\B\F3.ZIP Exists. 1 More Not Moved."
// (", Not Found." for a source gone, ", Not As Planned." for a source that is
// there but not the file planned).
std::string TakeBackText(const Plan &plan, std::size_t at);

// toRead: the data files opened for reading only (the reports, which write
// nothing); the start opens them as the finishing will.
void LookAtPlan(const Plan &plan, PlanLook &look, bool toRead = false);
// A digest of what the plan's files hold now: the bytes of its data files,
// and of every DOS name its steps touch (source, target, partial copy)
// whether anything stands there, its identity and its stamp. Taken before and
// after a finishing, one digest says (all but surely) it changed none of them.
std::uint64_t PlanFilesDigest(const Plan &plan);
// Opens the plan's data files, locks them as the operation did (the source
// from the first entry's record on, the destination from its length at the
// start on) and runs the plan (RunPlan), then lets go and closes them; run
// says where a run that did not finish stopped. A step that meets a full
// disk is given up (DiskFull, run.FullAt naming the full directory), nothing
// partial left, the plan kept. InUse, with nothing done and named naming the
// data file, when a lock is not granted. A move that meets what its take-back
// would meet (a namesake at a target, a source gone) is taken back as the
// program running takes it back: TakenBack, with named naming the file not
// moved and why, and the plan erased — or Unexplained, the plan kept, when the
// finishing of what was moved met something else.
RunEnd FinishPlan(Plan &plan, const PlanShow &show, PlanRun &run, std::string &named);
