/*
 * Wraps the POSIX and Linux file calls so that, seeks aside, one interrupted by a signal is
 * repeated instead of reported. Reads and writes also go on after a partial transfer. With
 * VFEDIT_FAULT_SEAM defined, each function asks FaultFires first and can give -1 without making
 * its system call.
 */
#include "dos/host_call.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int HostOpen(const char *path, int flags, mode_t mode) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires()) return -1;
#endif
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t HostReadAll(int fd, void *buffer, std::size_t size) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires()) return -1;
#endif
    auto *bytes = static_cast<char *>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        // End of file gives the short count: 10 bytes asked, 6 then 0 read, returns 6.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

ssize_t HostWriteAll(int fd, const void *buffer, std::size_t size) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires()) return -1;
#endif
    const auto *bytes = static_cast<const char *>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = ::write(fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        // Bytes already written stay in the file, their count lost: if 200 of 512 land before the
        // disk fills, the result is -1 and the position has moved by 200.
        if (put < 0) return -1;
        // Without this, a write that takes nothing would loop forever.
        if (put == 0) break;
        done += static_cast<std::size_t>(put);
    }
    return static_cast<ssize_t>(done);
}

off_t HostSeek(int fd, off_t offset) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires()) return -1;
#endif
    return ::lseek(fd, offset, SEEK_SET);
}

int HostTruncate(int fd, off_t length) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires()) return -1;
#endif
    int result;
    do {
        result = ::ftruncate(fd, length);
    } while (result < 0 && errno == EINTR);
    return result;
}

int HostRename(const char *from, const char *to) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires()) return -1;
#endif
    int result;
    do {
        // The kernel checks the target and renames in one step, failing with EEXIST, so a file
        // appearing meanwhile is not replaced.
        result = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    } while (result < 0 && errno == EINTR);
    return result;
}

int HostUnlink(const char *path) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires()) return -1;
#endif
    int result;
    do {
        result = ::unlink(path);
    } while (result < 0 && errno == EINTR);
    return result;
}

int HostFsync(int fd) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires()) return -1;
#endif
    int result;
    do {
        result = ::fsync(fd);
    } while (result < 0 && errno == EINTR);
    return result;
}
