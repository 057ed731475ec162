#include "plan/refusals.h"

#include <string>
#include <string_view>

#include "plan/plan.h"
#include "plan/plan_words.h"
#include "tui/console.h"
#include "tui/screen_helpers.h"

namespace {

void ShowRefusal(const std::string &message,
                 std::string_view second = "         Please Choose another Area.") {
    WriteAt(20, 10, Blanks(47));
    WriteAt(10, 10, message);
    WriteAt(10, 11, second);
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

void RefuseWhilePlanStands() {
    ShowRefusal("Message: An Interrupted Operation Is Not Finished: " + PlanFileName,
                "         Start Again to Finish It, or See Its \"Please Look At\".");
}

bool OperationMayStart() {
    std::string stray;
    OwnFileKind kind;
    if (StrayPlanFile(stray, kind)) {
        DrawTitleFrame();
        ShowRefusal("Message: " + StrayFileText(stray, kind) + ", Not the Editor's Own.",
                    "         Please Remove It; Nothing Moves or Goes Until Then.");
        return false;
    }
    if (!PlanOnDisk()) return true;
    HeldOwnLock planLock;
    if (!TakePlanLock(planLock.Lock) || !PlanOnDisk()) return true;
    planLock.Release();
    DrawTitleFrame();
    RefuseWhilePlanStands();
    return false;
}
