// What the screens of the moves and the deletion show of their plans (plan.h).
#pragma once

// "Function: Cleaning Up Directory" on row 10, then a line end: the entries
// leave the source.
void ShowCleaningUp();
// A data file changed under a plan by something else: the plan stays for the
// next start to look at, and the program ends with a message (exit code 1).
[[noreturn]] void StopWithPlanKept();
