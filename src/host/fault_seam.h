// Test builds only (VFEDIT_FAULT_SEAM): makes the Nth file operation from now
// fail with a chosen errno, so tests can stop the program at every step of an
// operation. Counted operations: open, create, read, write, copy, seek, truncate,
// rename, erase, fsync — each once, when it asks the host; close and the
// queries (position, size, end) are not counted, nor is an open refused before
// the host is asked (no such name, not a writable regular file). A failed open
// or create reports failure as usual; any other failed operation takes the
// runtime-error path like a real failure. The fault fires once per arming.
//
// A fault can also be armed on the Nth operation of one kind (the first fsync,
// the second write), and a write or a copy can be made to fail part-way: it
// puts the first bytes of what it was given on the disk, then fails, as a
// disk that fills up in the middle of a write does.
//
// A test can also end the process at the Nth counted operation from now, with
// _exit before the operation asks the host and without any clean-up, as a
// SIGKILL or a power cut would end it then.
//
// And a test can act as another program in the middle of an operation: an
// action run once, just before the nth counted operation from now (of one
// kind, or of any) asks the host, the operation going on as usual after it.
// What the action does is not counted and meets no fault, kill or action; a
// kill it arms counts the operation it came before as the first.
//
// A test can also make the host refuse every lock (locks.h) with a chosen
// errno, as a filesystem that keeps no locks refuses them, or as another
// holder does (EAGAIN); a refused lock is not counted either.
//
// A test can have every counted operation logged, as it asks the host: one
// line each in a file of its choosing, written at once (so a kill leaves the
// log of what came before it), the operation's kind, "dir" for a directory's
// flush, and the host path it is made on, canonical — the new name follows a
// rename's — so that the order of the flushes can be checked against the
// writes they must follow and precede.
//
// The seam also lets a test fix the free space that DiskFree reports, so that
// the free-space checks can be reached at chosen figures, and keeps the opens
// the host was asked for (path and flags), so that a test can tell how every
// file was opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#ifdef VFEDIT_FAULT_SEAM

enum class HostOperation { Open, Read, Write, Copy, Seek, Truncate, Rename, Erase, Fsync };

void ArmFault(int operation, int error); // operation counts from 1
// The nth operation of that kind from now fails (n counts from 1). A write or
// a copy armed with partBytes puts that many of its bytes (no more than it
// was given) before it fails; other kinds ignore partBytes.
void ArmFaultOn(HostOperation kind, int nth, int error, std::size_t partBytes = 0);
void DisarmFault(); // the action before an operation too
// The process ends with KilledExitCode instead of making the nth operation
// from now (n counts from 1; 0 arms nothing). DisarmFault disarms it too.
void ArmKillAt(int operation);
constexpr int KilledExitCode = 137;
int FileOperationsSeen(); // counted since the last arming or DisarmFault
// Which fsyncs (the nth of that kind, counted as FileOperationsSeen counts)
// flushed a directory's names rather than a file.
const std::vector<int> &DirectoryFlushesSeen();

// From now on every counted operation is a line of the file at hostPath
// (appended); an empty path stops the log. The lines read as
// "<kind>\t<dir or ->\t<path>\t<new name or ->".
void KeepOperationsIn(const std::string &hostPath);
const char *HostOperationName(HostOperation kind);

// Runs action once before the nth operation (n counts from 1) from now, of
// any kind or of the kind given; arming a fault or a kill leaves it armed.
void RunBeforeOperation(int nth, std::function<void()> action);
void RunBeforeOperationOf(HostOperation kind, int nth, std::function<void()> action);

// Every lock and unlock fails with error from now on; 0 lets the host lock again.
void PretendLocksFail(int error);

// DiskFree reports bytes for every drive that exists (still -1 for one that does
// not); a negative value goes back to the host's figure.
void PretendDiskFree(std::int64_t bytes);

// Every open and create the host is asked for from the last ForgetOpens on (or
// the start): its host path and its flags (flags & O_ACCMODE is the access
// mode). An open refused before the host is asked is not kept.
struct OpenSeen {
    std::string HostPath;
    int Flags;
};
void ForgetOpens();
const std::vector<OpenSeen> &OpensSeen();

#endif
