#include "transfer/plan_screens.h"

#include "kit/console.h"
#include "ui/screen_helpers.h"

void ShowCleaningUp() {
    WriteAt(12, 10, Blanks(56));
    WriteAt(12, 10, "Function: Cleaning Up Directory");
    WriteLineEnd();
}

void StopWithPlanKept() {
    WriteLineEnd();
    StopWithMessage("A Data File Was Changed Meanwhile: Start the Editor Again to Look.");
}
