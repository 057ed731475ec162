// Start-up's look at an operation a kill, a power cut or a failure of its own
// take-back interrupted: its plan (plan/plan.h) stands in the board directory.
// FinishInterruptedOperation shows it on a screen of its own before the
// conference menu; after a key a plan that can be finished is finished, and
// one that cannot is kept, nothing changed, the screen saying what to look at.
// Either way it returns for the menu; a finishing cut short (a kill, or a
// full disk at any step, given up with nothing partial left, the screen
// naming the full directory and saying whether this start changed anything)
// leaves the plan for the next start. A plan whose lock another editor holds
// is that editor's operation at work: nothing is shown, looked at or changed.
#pragma once

void FinishInterruptedOperation();
