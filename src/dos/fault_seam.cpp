/*
 * Keeps the state through which tests steer file operations: a countdown to one failure, a
 * pretended amount of free space and a list of noted opens.
 */
#ifdef VFEDIT_FAULT_SEAM

#include "dos/fault_seam.h"

#include <cerrno>

#include "dos/host_call.h"

namespace {

struct FaultState {
    int Seen = 0;
    int ArmedAt = 0; // 0: nothing armed
    int Error = 0;
};

FaultState Fault;
// Negative means no pretence, so 0 can stand for a full disk.
std::int64_t PretendedFree = -1;
std::vector<OpenSeen> Opens;

} // namespace

void ArmFault(int operation, int error) {
    Fault.Seen = 0;
    Fault.ArmedAt = operation > 0 ? operation : 0;
    Fault.Error = error;
}

void DisarmFault() {
    Fault.Seen = 0;
    Fault.ArmedAt = 0;
}

int FileOperationsSeen() { return Fault.Seen; }

void PretendDiskFree(std::int64_t bytes) { PretendedFree = bytes; }

bool PretendedDiskFree(std::int64_t &bytes) {
    bytes = PretendedFree;
    return PretendedFree >= 0;
}

void ForgetOpens() { Opens.clear(); }

const std::vector<OpenSeen> &OpensSeen() { return Opens; }

void NoteOpen(const char *path, int flags) { Opens.push_back({path, flags}); }

bool FaultFires() {
    // Counting goes on with nothing armed, so a plain run yields the total. After ArmFault(3,
    // ENOSPC), two calls return false and the third fires.
    ++Fault.Seen;
    if (Fault.ArmedAt == 0 || Fault.Seen != Fault.ArmedAt) return false;
    // One failure per arming: what follows (an orderly end, a clean-up) runs as usual.
    Fault.ArmedAt = 0;
    errno = Fault.Error;
    return true;
}

#endif
