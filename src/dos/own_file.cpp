/*
 * Puts small files on the disk so that a reader finds the old bytes or the new ones, not a
 * mixture. A write goes through WriteFlushed, which fills and syncs name.new, then a rename onto
 * the name, then FlushHere, which syncs the directory; that order keeps the name from pointing at
 * bytes not yet on the disk. Failures end in FailWith, which does not return, except that
 * giveUpWhenFull turns a full disk into a result for the caller. The directory synced is ".", so
 * names must lie directly in the current directory.
 */
#include "dos/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/runtime_error.h"
#include "host/host_call.h"

namespace {

// Reads errno as it stands, so no call that may change it can come between the failure and this.
[[noreturn]] void FailWith(int fallback) {
    RuntimeError(RuntimeCodeForErrno(errno, fallback));
}

bool Exists(const std::string &name) {
    struct stat st;
    // lstat counts a dangling link as there; a failure of any kind, not just ENOENT, counts as
    // absent.
    return ::lstat(name.c_str(), &st) == 0;
}

void Unlink(const std::string &name) {
    if (HostUnlink(name.c_str()) != 0 && errno != ENOENT) FailWith(ErrAccessDenied);
}

bool DiskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// False, when giveUpWhenFull, for a full disk.
bool FlushHere(bool giveUpWhenFull = false) {
    if (HostFsyncDirectory(".") == 0) return true;
    if (giveUpWhenFull && DiskFull(errno)) return false;
    FailWith(ErrDiskWrite);
}

// A write of name.new that failed: gone again when the disk is full and the
// caller gives up (false), else the runtime error.
bool GiveUpFresh(int fd, const std::string &fresh, int error, bool giveUpWhenFull, int fallback) {
    if (fd >= 0) ::close(fd);
    if (giveUpWhenFull && DiskFull(error)) {
        // Without a descriptor this call made no file, so there is nothing of its own to remove.
        if (fd >= 0) Unlink(fresh);
        return false;
    }
    // The close above may have changed errno, hence the error handed in by value.
    errno = error;
    FailWith(fallback);
}

// fresh: name.new, written whole and flushed.
bool WriteFlushed(const std::string &name, const std::string &bytes, std::string &fresh,
                  bool giveUpWhenFull = false) {
    fresh = name + ".new";
    // A leftover from a write cut short would make O_EXCL fail with EEXIST.
    if (Exists(fresh)) Unlink(fresh);
    const int fd =
        HostOpen(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return GiveUpFresh(fd, fresh, errno, giveUpWhenFull, ErrAccessDenied);
    const ssize_t put = HostWriteAll(fd, bytes.data(), bytes.size());
    // A short write sets no errno of its own and is taken for a full disk: 100 of 300 bytes put
    // counts as ENOSPC.
    if (put < 0 || static_cast<std::size_t>(put) != bytes.size())
        return GiveUpFresh(fd, fresh, put < 0 ? errno : ENOSPC, giveUpWhenFull, ErrDiskWrite);
    if (HostFsync(fd) != 0) return GiveUpFresh(fd, fresh, errno, giveUpWhenFull, ErrDiskWrite);
    if (::close(fd) != 0 && errno != EINTR) FailWith(ErrDiskWrite);
    return true;
}

} // namespace

OwnFileKind KindOfOwnFile(const std::string &name) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) return OwnFileKind::None;
    if (S_ISREG(st.st_mode)) return OwnFileKind::Regular;
    if (S_ISLNK(st.st_mode)) return OwnFileKind::Link;
    if (S_ISDIR(st.st_mode)) return OwnFileKind::Directory;
    if (S_ISFIFO(st.st_mode)) return OwnFileKind::Fifo;
    return OwnFileKind::Special;
}

bool WriteNewOwnFile(const std::string &name, const std::string &bytes) {
    if (Exists(name)) return false;
    std::string fresh;
    // The result needs no look: without giveUpWhenFull it is true or the call does not return.
    WriteFlushed(name, bytes, fresh);
    if (HostRename(fresh.c_str(), name.c_str()) != 0) {
        // A file that appeared since the check above shows up here as EEXIST; it stays, and only
        // name.new goes.
        if (errno != EEXIST) FailWith(ErrAccessDenied);
        Unlink(fresh);
        return false;
    }
    FlushHere();
    return true;
}

namespace {

OwnFileReplaced Replace(const std::string &name, const std::string &bytes, bool giveUpWhenFull) {
    std::string fresh;
    if (!WriteFlushed(name, bytes, fresh, giveUpWhenFull)) return OwnFileReplaced::Full;
    if (HostRenameOver(fresh.c_str(), name.c_str()) != 0) FailWith(ErrAccessDenied);
    return FlushHere(giveUpWhenFull) ? OwnFileReplaced::Whole : OwnFileReplaced::FullAfterRename;
}

// The names gone, then the directory flushed: false for a full disk when
// giveUpWhenFull.
bool Erase(const std::string &name, bool giveUpWhenFull) {
    const bool there = Exists(name), fresh = Exists(name + ".new");
    if (!there && !fresh) return true;
    if (there) Unlink(name);
    if (fresh) Unlink(name + ".new");
    return FlushHere(giveUpWhenFull);
}

} // namespace

void ReplaceOwnFile(const std::string &name, const std::string &bytes) {
    Replace(name, bytes, false);
}

OwnFileReplaced ReplaceOwnFileUnlessFull(const std::string &name, const std::string &bytes) {
    return Replace(name, bytes, true);
}

bool ReadOwnFile(const std::string &name, std::string &bytes) {
    bytes.clear();
    // A directory that cannot even be searched holds no file that could be read.
    if (!Exists(name)) return false;
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the fstat below then
    // turns it down.
    const int fd = HostOpen(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        FailWith(ErrAccessDenied);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        RuntimeError(ErrAccessDenied);
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    const ssize_t got = HostReadAll(fd, bytes.data(), bytes.size());
    const int error = errno;
    ::close(fd);
    if (got < 0) {
        errno = error;
        FailWith(ErrDiskRead);
    }
    // A file that shrank after the fstat gives fewer bytes than st_size, so the unread tail is cut
    // off.
    bytes.resize(static_cast<std::size_t>(got));
    return true;
}

bool OwnFileOnDisk(const std::string &name) {
    return Exists(name) || Exists(name + ".new");
}

void EraseOwnFile(const std::string &name) {
    Erase(name, false);
}

bool EraseOwnFileUnlessFull(const std::string &name) {
    return Erase(name, true);
}

void EraseUnfinishedOwnFile(const std::string &name) {
    if (Exists(name + ".new")) Unlink(name + ".new");
}
