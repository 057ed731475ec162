#include "dos/locks.h"

#include <fcntl.h>
#include <time.h>

#include <cerrno>

#include "host/host_call.h"

int LockWaitMilliseconds = 1500;

namespace {

constexpr long PollNanoseconds = 5'000'000;

bool SetLock(int handle, short type, std::int64_t start, std::int64_t length) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(start);
    range.l_len = static_cast<off_t>(length);
    range.l_pid = 0; // open-file-description locks want 0 here
#ifdef VFEDIT_FAULT_SEAM
    if (const int error = PretendedLockError()) {
        errno = error;
        return false;
    }
#endif
    return RetryOnSignal([&] { return ::fcntl(handle, F_OFD_SETLK, &range); }) == 0;
}

// The host keeps no locks on that file: a filesystem that does not do them
// (ENOLCK: a network filesystem without its lock service; EOPNOTSUPP, which
// is ENOTSUP here: one whose driver refuses them), a host that has no such
// call (ENOSYS: one filtered out or not emulated) or a kernel older than
// open-file-description locks (EINVAL: it knows no F_OFD_SETLK).
bool KeepsNoLocks(int error) {
    switch (error) {
    case ENOLCK:
    case EOPNOTSUPP:
#if ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
    case ENOSYS:
    case EINVAL:
        return true;
    default:
        return false;
    }
}

std::int64_t NowMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

bool TakeLock(DosFile &file, short type, std::int64_t start, std::int64_t length, DosLock &lock) {
    UnlockDosFile(lock);
    if (file.Handle < 0 || start < 0 || length < 0) return false;
    const std::int64_t giveUp = NowMilliseconds() + LockWaitMilliseconds;
    for (;;) {
        if (SetLock(file.Handle, type, start, length)) break;
        // Granted with nothing held: the change goes ahead unlocked, its
        // second look at every record its protection.
        if (KeepsNoLocks(errno)) return true;
        // Held by another: try again shortly; anything else will not pass.
        if (errno != EAGAIN && errno != EACCES) return false;
        if (NowMilliseconds() >= giveUp) return false;
        timespec pause{0, PollNanoseconds};
        ::nanosleep(&pause, nullptr);
    }
    lock.Handle = file.Handle;
    lock.Start = start;
    lock.Length = length;
    return true;
}

} // namespace

bool LockDosFile(DosFile &file, std::int64_t start, std::int64_t length, DosLock &lock) {
    return TakeLock(file, F_WRLCK, start, length, lock);
}

bool LockDosFileToRead(DosFile &file, std::int64_t start, std::int64_t length, DosLock &lock) {
    return TakeLock(file, F_RDLCK, start, length, lock);
}

void UnlockDosFile(DosLock &lock) {
    if (lock.Handle < 0) return;
    SetLock(lock.Handle, F_UNLCK, lock.Start, lock.Length);
    lock.Handle = -1;
}
