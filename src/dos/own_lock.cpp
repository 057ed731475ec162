#include "dos/own_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/runtime_error.h"
#include "host/host_call.h"

namespace {

// A holder that lets go erases the file: only the lock of the file under the
// name now is the lock.
bool StillUnderTheName(int handle, const std::string &name) {
    struct stat open, named;
    if (::fstat(handle, &open) != 0 || !S_ISREG(open.st_mode)) RuntimeError(ErrAccessDenied);
    return ::lstat(name.c_str(), &named) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

void Close(OwnLock &lock) {
    UnlockDosFile(lock.Lock);
    ::close(lock.File.Handle);
    lock.File.Handle = -1;
}

} // namespace

bool TakeOwnLock(const std::string &name, OwnLock &lock) {
    LetGoOfOwnLock(lock);
    lock.Name = name;
    lock.File.HostPath = name;
    // Each round that finds the file replaced was beaten by a holder that came
    // and went meanwhile; a few of them in a row mean it is busy.
    for (int round = 0; round < 8; ++round) {
        lock.File.Handle =
            HostOpen(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (lock.File.Handle < 0) RuntimeError(RuntimeCodeForErrno(errno, ErrAccessDenied));
        if (!LockDosFile(lock.File, 0, 1, lock.Lock)) {
            Close(lock);
            return false;
        }
        if (StillUnderTheName(lock.File.Handle, name)) return true;
        Close(lock);
    }
    return false;
}

bool OwnLockHeld(const std::string &name) {
    const int handle =
        HostOpen(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0);
    if (handle < 0) return false;
    struct stat st;
    struct flock asked {};
    asked.l_type = F_WRLCK;
    asked.l_whence = SEEK_SET;
    asked.l_start = 0;
    asked.l_len = 1;
    const bool held = ::fstat(handle, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::fcntl(handle, F_OFD_GETLK, &asked) == 0 && asked.l_type != F_UNLCK;
    ::close(handle);
    return held;
}

void LetGoOfOwnLock(OwnLock &lock) {
    if (lock.File.Handle < 0) return;
    HostUnlink(lock.Name.c_str());
    Close(lock);
}
