// The program's own names in the board directory (the plan, its leftover, the
// plan lock, the lists' swap files) each hold a regular file or nothing. One
// that holds something else — a link, a directory, a FIFO — was put there by
// someone else: start-up names each such on a screen of its own and says to
// remove it, follows and changes none of them, and goes on to the conference
// menu after a key. While one of the plan's names holds one, no interrupted
// operation is looked at (StrayPlanFile) and Del and Ins are refused.
#pragma once

// True when a screen was shown.
bool ShowStrayOwnFiles();
