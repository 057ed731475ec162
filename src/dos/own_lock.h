// Locks of the program's own, for what two editors on one board must not do
// at once, told apart from what any other program does: a write lock
// (locks.h) over the first byte of an empty file of the program's own in the
// current directory, named by a host name that no DOS name can take. The
// file stands only while someone holds it: it is made by the first taker and
// erased by the holder as it lets go, still holding the lock, so a taker that
// got the lock of a file erased meanwhile finds it is no longer the one under
// the name and takes the new one. A process that ends, however it ends, lets
// go with its files; a file it left behind means nothing and is taken over
// by the next taker.
//
// On a file where the host keeps no locks, the lock is granted with nothing
// held, as LockDosFile grants it. Failures of the host to make or open the
// file end the program through RuntimeError (runtime_error.h); one of its
// erasing is no failure: the file is left for the next taker.
#pragma once

#include <string>

#include "dos/files.h"
#include "dos/locks.h"

struct OwnLock {
    std::string Name;
    DosFile File; // open while the lock is held (or granted with nothing held)
    DosLock Lock;
};

// False when another holds it for longer than LockWaitMilliseconds.
bool TakeOwnLock(const std::string &name, OwnLock &lock);
// The file erased and closed; a lock not taken is left alone.
void LetGoOfOwnLock(OwnLock &lock);

// Whether another holds the lock now, asked without taking it and without
// making or changing any file (for the reports, which only read): false when
// there is no such file, or the host keeps no locks on it.
bool OwnLockHeld(const std::string &name);

// Holds an own lock for the scope that took it; Release lets go of it earlier,
// as HeldDosLock does.
class HeldOwnLock {
  public:
    HeldOwnLock() = default;
    HeldOwnLock(const HeldOwnLock &) = delete;
    HeldOwnLock &operator=(const HeldOwnLock &) = delete;
    ~HeldOwnLock() { Release(); }
    void Release() { LetGoOfOwnLock(Lock); }
    OwnLock Lock;
};
