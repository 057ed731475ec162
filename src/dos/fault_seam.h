// Test builds only (VFEDIT_FAULT_SEAM): makes the Nth file operation from now
// fail with a chosen errno, so tests can stop the program at every step of an
// operation. Counted operations: open, create, read, write, seek, truncate,
// rename, erase, fsync. A failed open or create reports failure as usual; any
// other failed operation takes the runtime-error path like a real failure.
#pragma once

#ifdef VFEDIT_FAULT_SEAM

void ArmFault(int operation, int error); // operation counts from 1
void DisarmFault();
int FileOperationsSeen(); // counted since the last ArmFault or DisarmFault

#endif
