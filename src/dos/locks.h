// Advisory locks on the board's files, so that two editors, or an editor and
// any other program that honours host locks (a DOS emulator that maps the
// board's own file locking onto them), never change one part of a file at
// once. They are open-file-description locks (fcntl F_OFD_SETLK): held by the
// open file, not the process, so two handles in one process tree — two
// editors started from one shell script — exclude each other too, and a lock
// ends when its file is closed.
//
// A lock is asked for again and again for a short while (LockWaitMilliseconds)
// and then given up: the caller says the file is in use and changes nothing.
// It is never waited for without end, and never held while the program waits
// for a key. Nothing is counted by the fault seam: a lock changes no byte.
//
// Where the host keeps no locks (a filesystem that does not do them, a
// kernel without open-file-description locks), a lock is granted with
// nothing held: the change goes ahead unlocked, and the second look at every
// record it acts on, under the "lock", is what protects it.
#pragma once

#include <cstdint>

#include "dos/files.h"

// How long a lock is tried for before it is given up; tests shorten it.
extern int LockWaitMilliseconds;

// Bytes [start, start + length) of an open file; length 0 runs to the end and
// beyond it, so a lock over a file's end covers what is appended there.
struct DosLock {
    int Handle = -1;
    std::int64_t Start = 0;
    std::int64_t Length = 0;
};

// Takes a lock over the range for writing (no other lock over any part of
// it) or for reading only (other readers allowed); false when another holder
// keeps it for longer than LockWaitMilliseconds, or the host refuses that
// lock for another reason. True with lock.Handle -1, nothing held, where the
// host keeps no locks on that file.
bool LockDosFile(DosFile &file, std::int64_t start, std::int64_t length, DosLock &lock);
bool LockDosFileToRead(DosFile &file, std::int64_t start, std::int64_t length, DosLock &lock);
// Lets go of a lock that is held, before its file is closed (a closed
// handle may be another file's by then); one that is not held is left alone.
void UnlockDosFile(DosLock &lock);

// Holds a lock for the scope that took it; Release lets go of it earlier (before
// its file is closed, or before a key is waited for). The guards are the one
// way a lock is let go of.
class HeldDosLock {
  public:
    HeldDosLock() = default;
    HeldDosLock(const HeldDosLock &) = delete;
    HeldDosLock &operator=(const HeldDosLock &) = delete;
    ~HeldDosLock() { Release(); }
    void Release() { UnlockDosFile(Lock); }
    DosLock Lock;
};
