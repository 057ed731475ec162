// An operation interrupted by a kill, a power cut or a failure of its own
// take-back leaves its plan (plan/plan.h) in the board directory; start-up
// shows it on a screen of its own before the conference menu. A plan that can
// still be finished is finished after a key; one that cannot is kept, nothing
// is changed, and the screen says what the operator must look at. Either way
// the program then goes on to the menu. A kill during the finishing leaves
// the plan for the next start; so does a disk that fills up during a copy,
// whose partial copy is erased, the screen naming the directory whose disk
// is full ("Disk Full: "), so that a start with room finishes it.
//
// A plan whose lock (plan.h) another editor holds is not interrupted: that
// editor's operation is at work, and start-up goes on to the menu at once,
// with nothing shown, looked at or changed.
#pragma once

void FinishInterruptedOperation();
