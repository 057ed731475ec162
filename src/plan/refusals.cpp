#include "plan/refusals.h"

#include <string>
#include <string_view>

#include "plan/finish_plan.h"
#include "plan/plan.h"
#include "plan/plan_words.h"
#include "tui/console.h"
#include "tui/screen_helpers.h"

namespace {

void ShowRefusal(const std::string &message,
                 std::string_view second = "         Please Choose another Area.",
                 bool bell = false) {
    WriteAt(20, 10, Blanks(47));
    WriteAt(10, 10, message);
    WriteAt(10, 11, second);
    // The program's own refusals ring the bell, as its notes do.
    if (bell) Beep();
    WaitForKey();
    WriteAt(10, 11, Blanks(static_cast<int>(second.size())));
}

} // namespace

void RefuseSameArea() {
    ShowRefusal("Message: Can not move files to same Conference & Area.");
}

void RefuseLongDestPath() {
    ShowRefusal("Message: Destination File Path is over 50 characters.");
}

namespace {

// The plan that stands is one the next start finishes (or takes the rest of
// its move back): read as it stands, changing nothing.
bool StandingPlanFinishable() {
    Plan plan;
    if (ReadStandingPlan(plan) != PlanFound::Whole) return false;
    PlanLook look;
    LookAtPlan(plan, look, true);
    return look.Finishable;
}

// The remedy the start-up screen and `vfedit check` point to: a start, or
// the operator's hand.
void ShowPlanStands(bool finishable) {
    ShowRefusal("Message: An Interrupted Operation Is Not Finished: " + PlanFileName,
                finishable
                    ? "         Start Again to Finish It."
                    : "         Set the Board Right by Hand, Then Remove " + PlanFileName + ".",
                true);
}

} // namespace

void RefuseWhilePlanStands() {
    ShowPlanStands(StandingPlanFinishable());
}

bool OperationMayStart() {
    std::string stray;
    OwnFileKind kind;
    if (StrayPlanFile(stray, kind)) {
        DrawTitleFrame();
        ShowRefusal("Message: " + StrayFileText(stray, kind) + ", Not the Editor's Own.",
                    "         Please Remove It; Nothing Moves or Goes Until Then.", true);
        return false;
    }
    // Another editor's operation at work, asked without taking its lock: said
    // before any question, as its own refusal would say it after them.
    if (PlanFilesWritten && OwnLockHeld(PlanLockName)) {
        ShowNote(AnotherOperationNote);
        return false;
    }
    if (!PlanOnDisk()) return true;
    HeldOwnLock planLock;
    if (!TakePlanLock(planLock.Lock) || !PlanOnDisk()) return true;
    const bool finishable = StandingPlanFinishable();
    // Not held while the refusal waits for its key.
    planLock.Release();
    DrawTitleFrame();
    ShowPlanStands(finishable);
    return false;
}
