#include "shell/interrupted.h"

#include <string>

#include "plan/finish_plan.h"
#include "plan/plan_words.h"
#include "tui/console.h"
#include "tui/screen_helpers.h"

namespace {

PlanKind Shown = PlanKind::Deletion;

void ShowDone(std::size_t done, std::size_t total) {
    WriteAt(12, 13, Blanks(60));
    WriteAt(12, 13,
            "    Done: " + std::to_string(done) + " of " + std::to_string(total) +
                PlanUnitText(Shown));
}

void ShowFile(const PlannedEntry &entry) {
    WriteAt(12, 14, Blanks(60));
    WriteAt(12, 14, "    File: " + entry.Before.DosName.Text());
}

void ShowCopied(std::int64_t blocks) {
    std::string shown = "[";
    shown += std::to_string(8 * blocks);
    shown += "k]";
    WriteAt(36, 14, shown);
}

void ShowPlan(const Plan &plan, const PlanLook &look) {
    Shown = plan.Kind;
    WriteAt(12, 10, "Function: " + PlanFunctionText(plan.Kind));
    WriteAt(12, 11, "    From: " + PlannedAreaText(plan.From));
    if (IsMove(plan)) WriteAt(12, 12, "      To: " + PlannedAreaText(plan.To));
    if (look.Counted) ShowDone(look.Done, plan.Entries.size());
}

// changed: this start changed one of the plan's files before a step failed.
// The plan lock goes first: the plan is an interrupted one again while the
// key is waited for.
void ShowKept(HeldOwnLock &planLock, const std::string &problem, bool changed = false) {
    planLock.Release();
    WriteAt(12, 16, Blanks(60));
    WriteAt(12, 16, changed ? "It Could Not Be Finished; What Was Done Stays Done." : PlanKeptText);
    WriteAt(12, 17, PlanLookAtText + problem);
    WriteAt(12, 18, PlanStaysText);
    WriteAt(12, 20, "Press a Key for the Conference Menu.");
    WaitForKey();
}

// A move the finishing took back, as a move that stops is: what was moved
// stays moved, the rest is back where it was, the plan is gone.
void ShowTakenBack(const std::string &notMoved) {
    WriteAt(12, 16, Blanks(60));
    WriteAt(12, 16, PlanMovedStaysText);
    WriteAt(12, 17, notMoved);
    WriteAt(12, 18, PlanTakenBackText);
    WriteAt(12, 20, "Press a Key for the Conference Menu.");
    WaitForKey();
}

} // namespace

void FinishInterruptedOperation() {
    if (!PlanOnDisk()) return;
    // A plan whose lock another editor holds is that editor's, at work (or
    // about to finish it): nothing of it is shown or touched here. Once
    // taken, the lock is kept while the key to finish is waited for, so
    // that no other editor takes the plan up meanwhile.
    HeldOwnLock planLock;
    if (!TakePlanLock(planLock.Lock)) return;
    Plan plan;
    const PlanFound found = ReadPlan(plan);
    if (found == PlanFound::None) return;
    DrawTitleFrame();
    WriteAt(27, 7, "An Operation Was Interrupted");
    if (found != PlanFound::Whole) {
        WriteAt(12, 10, UnreadPlanFunctionText(found));
        ShowKept(planLock, UnreadPlanProblem(found));
        return;
    }
    PlanLook look;
    LookAtPlan(plan, look);
    ShowPlan(plan, look);
    if (!look.Finishable) {
        ShowKept(planLock, look.Problem);
        return;
    }
    WriteAt(12, 16, PlanFinishedAtStartText);
    // An extended key is one key too: its scan code is not left for the
    // screen that may follow.
    if (WaitForKey() == 0) WaitForKey();
    WriteAt(12, 16, "Finishing...             ");
    const PlanShow shown{ShowFile, ShowCopied, nullptr, ShowFile, ShowDone};
    PlanRun run;
    std::string named;
    // What this start changed, told from the files whatever the plan becomes.
    const Plan planned = plan;
    const std::uint64_t before = PlanFilesDigest(planned);
    const RunEnd end = FinishPlan(plan, shown, run, named);
    if (end == RunEnd::InUse) {
        planLock.Release();
        ShowNote(DataFileInUseNote);
        ShowKept(planLock, named);
        return;
    }
    if (end == RunEnd::TakenBack) {
        planLock.Release();
        ShowTakenBack(named);
        return;
    }
    if (end != RunEnd::Finished) {
        const bool changed = PlanFilesDigest(planned) != before;
        if (end == RunEnd::DiskFull) {
            ShowKept(planLock, "Disk Full: " + run.FullAt, changed);
            return;
        }
        // What changed meanwhile, or else the file whose step failed.
        PlanLook again;
        LookAtPlan(plan, again);
        if (again.Problem.empty() && run.At < plan.Entries.size())
            again.Problem = "File Not As Planned: " + plan.Entries[run.At].Source;
        ShowKept(planLock, again.Problem, changed);
        return;
    }
    DropTypedKeys();
}
