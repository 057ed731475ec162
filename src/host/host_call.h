// The host calls behind the counted file operations of the DOS layer (open,
// create, read, write, copy, seek, truncate, rename, erase, fsync). Every such
// operation makes exactly one of these calls, so the test build's fault seam
// (fault_seam.h) counts them here and nowhere else, and "the nth operation"
// means the same thing to every caller. Uncounted host calls (stat, close,
// position and size queries, directory reads) are made directly.
//
// Results and errno are those of the system calls, except that a call cut
// short by a signal (EINTR) is made again: the terminal backend lets its
// signals in only while it waits for a key, and a signal of any other source
// must not fail a file operation either. Reads and writes go on until
// the whole amount has moved, the end of the file is met or an error comes, so a
// host that splits a transfer never looks like a short read or write.
//
// In test builds the seam's state is read here too (FaultFires, the free
// space DiskFree reports and the locks refused when a test has fixed them),
// and every open is noted.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

// The call made again for as long as a signal cuts it short (a negative
// result with EINTR); its result, and errno, as the last try left them.
template <typename Call> auto RetryOnSignal(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

int HostOpen(const char *path, int flags, mode_t mode);
// The same for a name in the directory open at dirFd; path, the name's whole
// path, is what the seam notes.
int HostOpenAt(int dirFd, const char *name, const char *path, int flags, mode_t mode);
ssize_t HostReadAll(int fd, void *buffer, std::size_t size);
ssize_t HostWriteAll(int fd, const void *buffer, std::size_t size);
// Up to size bytes from in's position to out's, both positions moving on: the
// count copied, short only at the end of in. The kernel copies where it can
// (copy_file_range), else the bytes go through a buffer here.
ssize_t HostCopyAll(int in, int out, std::size_t size);
off_t HostSeek(int fd, off_t offset); // from the start of the file
int HostTruncate(int fd, off_t length);
int HostRename(const char *from, const char *to); // never replaces an existing target
// The one rename that replaces its target, for the program's own files (own_file.h).
int HostRenameOver(const char *from, const char *to);
int HostUnlink(const char *path);
int HostFsync(int fd);
// One operation: the directory's names (made, renamed, erased) to the disk; a
// filesystem that cannot flush a directory (EINVAL) counts as done.
int HostFsyncDirectory(const char *path);

#ifdef VFEDIT_FAULT_SEAM
#include "host/fault_seam.h"

// What a counted operation is made on: a name (and the new name of a
// rename), or an open file; a directory's flush names the directory.
struct HostTarget {
    const char *Path = nullptr;
    int Fd = -1;
    const char *To = nullptr;
    bool Directory = false;
};
// Counts one operation of the kind (and logs it, KeepOperationsIn); true,
// with errno set, when it is the one armed to fail; partBytes, when given,
// is how much of a failing write still reaches the disk.
bool FaultFires(HostOperation kind, const HostTarget &on, std::size_t *partBytes = nullptr);
// The errno every lock fails with (PretendLocksFail); 0 for none.
int PretendedLockError();
// The free space a test has fixed for every existing drive (PretendDiskFree).
bool PretendedDiskFree(std::int64_t &bytes);
// Keeps an open the host is asked for (OpensSeen).
void NoteOpen(const char *path, int flags);
// Marks the fsync just counted as a directory's (DirectoryFlushesSeen).
void NoteDirectoryFlush();
#endif
