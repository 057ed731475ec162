/*
 * Shows the clean-up step of a plan, and ends the program when a plan has to stay on disk.
 */
#include "screens/transfer/plan_screens.h"

#include "host/program_stop.h"
#include "tui/console.h"
#include "tui/screen_helpers.h"

void ShowCleaningUp() {
    WriteAt(12, 10, Blanks(56));
    WriteAt(12, 10, "Function: Cleaning Up Directory");
    WriteLineEnd();
}

void StopWithPlanKept() {
    WriteLineEnd();
    StopWithMessage("A Data File Was Changed Meanwhile: Start the Editor Again to Look.");
}
