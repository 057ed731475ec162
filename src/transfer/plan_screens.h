// What the screens of the moves and the deletion show of their plans (plan.h).
#pragma once

#include <string>

#include "dos/own_file.h"

// "Function: Cleaning Up Directory" on row 10, then a line end: the entries
// leave the source.
void ShowCleaningUp();
// A data file changed under a plan by something else: the plan stays for the
// next start to look at, and the program ends with a message (exit code 1).
[[noreturn]] void StopWithPlanKept();
// A name of the program's own under which something else stands, as the
// screens name it: ".vfedit-lock Is a Directory".
std::string StrayFileText(const std::string &name, OwnFileKind kind);
