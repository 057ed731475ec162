/*
 * Marks a swap file as in use with a lock on its open file, and lets another program find out
 * whether such a lock is held.
 */
#include "host/swap_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // A length of 0 reaches to the end of the file, however far it grows.
    lock.l_len = 0;
    return lock;
}

} // namespace

void HoldSwapFile(int handle) {
    struct flock lock = WholeFile(F_WRLCK);
    (void)::fcntl(handle, F_OFD_SETLK, &lock);
}

SwapFileUse LookAtSwapFile(const std::string &name) {
    struct stat st;
    // lstat sees a symbolic link itself, which O_NOFOLLOW then refuses to open, so a link gives
    // Unknown.
    if (::lstat(name.c_str(), &st) != 0) return SwapFileUse::None;
    const int handle =
        ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) return SwapFileUse::Unknown;
    struct flock asked = WholeFile(F_WRLCK);
    const bool held = ::fcntl(handle, F_OFD_GETLK, &asked) == 0 && asked.l_type != F_UNLCK;
    ::close(handle);
    return held ? SwapFileUse::InUse : SwapFileUse::Left;
}
