/*
 * Runs the system calls behind open, read, write, copy, seek, truncate, rename, erase and flush,
 * giving -1 with errno set on failure. With VFEDIT_FAULT_SEAM defined, a wrapper asks FaultFires
 * before its real call, and a fault that fires ends the operation there, or after a partial
 * transfer. The transfer loops sit in helpers without that check, so a wrapper that uses them is
 * still counted once. Calls that a signal can interrupt go through RetryOnSignal.
 */
#include "host/host_call.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

int HostOpen(const char *path, int flags, mode_t mode) {
    return HostOpenAt(AT_FDCWD, path, path, flags, mode);
}

// openat looks name up in dirFd; path only tells the seam the whole name, so it goes unused in
// other builds.
int HostOpenAt(int dirFd, const char *name, [[maybe_unused]] const char *path, int flags,
               mode_t mode) {
#ifdef VFEDIT_FAULT_SEAM
    NoteOpen(path, flags);
    if (FaultFires(HostOperation::Open, {.Path = path})) return -1;
#endif
    return RetryOnSignal([&] { return ::openat(dirFd, name, flags, mode); });
}

namespace {

// A read may give less than asked: for 100 bytes, reads of 60 and 40 take done to 60 and then 100.
// The end of the file gives the count so far, while an error gives -1 and loses that count, though
// the file position has already moved.
ssize_t HostReadAllUncounted(int fd, void *buffer, std::size_t size) {
    auto *bytes = static_cast<char *>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = RetryOnSignal([&] { return ::read(fd, bytes + done, size - done); });
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

ssize_t HostWriteAllUncounted(int fd, const void *buffer, std::size_t size) {
    const auto *bytes = static_cast<const char *>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = RetryOnSignal([&] { return ::write(fd, bytes + done, size - done); });
        if (put < 0) return -1;
        // A write that takes nothing and reports no error ends the loop, which could otherwise
        // spin; the caller sees a count below size.
        if (put == 0) break;
        done += static_cast<std::size_t>(put);
    }
    return static_cast<ssize_t>(done);
}

// copy_file_range cannot copy between these two files (another filesystem, an
// old kernel, a filter that forbids the call); the bytes can still be moved.
bool CopyRefused(int error) {
    // EBADF is also what an out opened with O_APPEND gives, which write accepts. If a descriptor
    // is really bad, the buffer's own read or write fails in turn.
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EBADF || error == EPERM;
}

// The bytes left of a copy through a buffer of our own; the count copied.
ssize_t CopyThroughBuffer(int in, int out, std::size_t size) {
    // Static keeps the 64 KiB off the stack, but every copy shares it, so two must not run at
    // once.
    static char buffer[1 << 16];
    std::size_t done = 0;
    while (done < size) {
        // Never asks beyond size: 70000 bytes go as 65536 and then 4464, and in is left just after
        // the last byte copied.
        const ssize_t got = HostReadAllUncounted(in, buffer, std::min(sizeof buffer, size - done));
        if (got < 0) return -1;
        if (got == 0) break;
        const ssize_t put = HostWriteAllUncounted(out, buffer, static_cast<std::size_t>(got));
        // A short write brings no errno of its own, so one is set; after -1 the errno of write
        // stands.
        if (put != got) {
            if (put >= 0) errno = ENOSPC; // the disk took no more
            return -1;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

ssize_t HostReadAll(int fd, void *buffer, std::size_t size) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires(HostOperation::Read, {.Fd = fd})) return -1;
#endif
    return HostReadAllUncounted(fd, buffer, size);
}

ssize_t HostWriteAll(int fd, const void *buffer, std::size_t size) {
#ifdef VFEDIT_FAULT_SEAM
    std::size_t part = 0;
    // An armed write can still put its first part bytes in the file. That real write may change
    // errno, so the armed error is kept across it.
    if (FaultFires(HostOperation::Write, {.Fd = fd}, &part)) {
        const int error = errno;
        if (part > 0) HostWriteAllUncounted(fd, buffer, std::min(part, size));
        errno = error;
        return -1;
    }
#endif
    return HostWriteAllUncounted(fd, buffer, size);
}

ssize_t HostCopyAll(int in, int out, std::size_t size) {
#ifdef VFEDIT_FAULT_SEAM
    std::size_t part = 0;
    if (FaultFires(HostOperation::Copy, {.Fd = out}, &part)) {
        const int error = errno;
        // Both file positions move on by the part copied, and min keeps it within the size asked
        // for.
        if (part > 0) CopyThroughBuffer(in, out, std::min(part, size));
        errno = error;
        return -1;
    }
#endif
    std::size_t done = 0;
#ifdef __linux__
    while (done < size) {
        // Null offsets make the kernel use and advance the files' own positions, so
        // CopyThroughBuffer can go on exactly where this stopped.
        const ssize_t put = RetryOnSignal(
            [&] { return ::copy_file_range(in, nullptr, out, nullptr, size - done, 0); });
        // A refusal is forgiven only before the first byte; after some progress the same errno is
        // a real failure.
        if (put < 0 && !(done == 0 && CopyRefused(errno))) return -1;
        // Refused, or 0, which some filesystems give before the end: the
        // buffer finds out what is left.
        if (put <= 0) {
            const ssize_t rest = CopyThroughBuffer(in, out, size - done);
            // If the kernel moved 4096 of 10000 bytes, the buffer is asked for the other 5904 and
            // the two counts are added.
            return rest < 0 ? -1 : static_cast<ssize_t>(done) + rest;
        }
        done += static_cast<std::size_t>(put);
    }
    return static_cast<ssize_t>(done);
#else
    return CopyThroughBuffer(in, out, size);
#endif
}

off_t HostSeek(int fd, off_t offset) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires(HostOperation::Seek, {.Fd = fd})) return -1;
#endif
    return ::lseek(fd, offset, SEEK_SET);
}

int HostTruncate(int fd, off_t length) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires(HostOperation::Truncate, {.Fd = fd})) return -1;
#endif
    return RetryOnSignal([&] { return ::ftruncate(fd, length); });
}

int HostRename(const char *from, const char *to) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires(HostOperation::Rename, {.Path = from, .To = to})) return -1;
#endif
    // The kernel checks the target and renames in one step, so an existing target gives EEXIST and
    // no other process can slip one in between.
    return RetryOnSignal(
        [&] { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE); });
}

int HostRenameOver(const char *from, const char *to) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires(HostOperation::Rename, {.Path = from, .To = to})) return -1;
#endif
    return RetryOnSignal([&] { return ::rename(from, to); });
}

int HostUnlink(const char *path) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires(HostOperation::Erase, {.Path = path})) return -1;
#endif
    return RetryOnSignal([&] { return ::unlink(path); });
}

int HostFsync(int fd) {
#ifdef VFEDIT_FAULT_SEAM
    if (FaultFires(HostOperation::Fsync, {.Fd = fd})) return -1;
#endif
    return RetryOnSignal([&] { return ::fsync(fd); });
}

namespace {

// A filesystem that cannot flush a directory keeps its names as it keeps
// them; that is no failure of the operation.
int UnlessUnflushable(int result) {
    // Reads errno, so nothing that may change it can come between the failed call and this one.
    return result < 0 && errno == EINVAL ? 0 : result;
}

} // namespace

int HostFsyncDirectory(const char *path) {
#ifdef VFEDIT_FAULT_SEAM
    const bool fails = FaultFires(HostOperation::Fsync, {.Path = path, .Directory = true});
    NoteDirectoryFlush();
    // An armed EINVAL passes through the same rule as a real one and ends as 0; another error
    // gives -1. Either way the directory is not opened.
    if (fails) return UnlessUnflushable(-1);
#endif
    const int fd = RetryOnSignal([&] { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return -1;
    const int result = UnlessUnflushable(RetryOnSignal([&] { return ::fsync(fd); }));
    // close may change errno, so the error of the fsync is kept across it.
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
}
