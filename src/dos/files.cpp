#include "dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "dos/drives.h"
#include "dos/runtime_error.h"
#include "host/host_call.h"

namespace {

[[noreturn]] void FailWith(int fallback) {
    RuntimeError(RuntimeCodeForErrno(errno, fallback));
}

void RequireOpen(const DosFile &file) {
    if (!DosFileIsOpen(file)) RuntimeError(ErrFileNotOpen);
}

// A file is writable for DOS when the host gives it any write bit; root's
// power to write regardless does not count.
bool OpensForReadWrite(const struct stat &st) {
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0;
}

void Adopt(DosFile &file, int fd, std::uint32_t recordSize, std::string hostPath) {
    file.Handle = fd;
    file.RecordSize = recordSize;
    file.HostPath = std::move(hostPath);
}

std::int64_t BytePos(DosFile &file) {
    off_t pos = ::lseek(file.Handle, 0, SEEK_CUR);
    if (pos < 0) FailWith(ErrSeek);
    return pos;
}

std::int64_t ByteLength(DosFile &file) {
    struct stat st;
    if (::fstat(file.Handle, &st) != 0) FailWith(ErrDiskRead);
    return st.st_size;
}

// Hints only, so a refusal changes nothing. The bytes just copied start on
// their way to the disk while the next are copied, so that a flush at the end
// has less to wait for; and the source's copy of them is not kept in memory,
// since a copy reads its source once.
void HintCopied(const DosFile &from, const DosFile &to, off_t copied) {
#ifdef __linux__
    const off_t written = ::lseek(to.Handle, 0, SEEK_CUR);
    if (written >= copied)
        ::sync_file_range(to.Handle, written - copied, copied, SYNC_FILE_RANGE_WRITE);
    const off_t read = ::lseek(from.Handle, 0, SEEK_CUR);
    if (read >= copied) ::posix_fadvise(from.Handle, read - copied, copied, POSIX_FADV_DONTNEED);
#else
    (void)from;
    (void)to;
    (void)copied;
#endif
}

bool OpensForRead(const struct stat &st) {
    return S_ISREG(st.st_mode);
}

// Opens host (a path, or a name in the directory at dirHandle) as found:
// looked at before opening so that a FIFO or device is never opened at all;
// looked at again on the descriptor in case the name changed in between.
bool OpenFound(DosFile &file, int dirHandle, const std::string &host, std::string hostPath,
               std::uint32_t recordSize, int access, bool (*opens)(const struct stat &)) {
    struct stat st;
    if (::fstatat(dirHandle, host.c_str(), &st, 0) != 0 || !opens(st)) return false;
    int fd = HostOpenAt(dirHandle, host.c_str(), hostPath.c_str(),
                        access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !opens(st) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    Adopt(file, fd, recordSize, std::move(hostPath));
    return true;
}

bool OpenExisting(DosFile &file, std::string_view dosName, std::uint32_t recordSize, int access,
                  bool (*opens)(const struct stat &)) {
    if (DosFileIsOpen(file)) CloseDosFile(file);
    std::string host;
    if (recordSize == 0 || !ResolveDosPath(dosName, host)) return false;
    return OpenFound(file, AT_FDCWD, host, host, recordSize, access, opens);
}

} // namespace

bool OpenDosFile(DosFile &file, std::string_view dosName, std::uint32_t recordSize) {
    return OpenExisting(file, dosName, recordSize, O_RDWR, OpensForReadWrite);
}

bool OpenDosFileToRead(DosFile &file, std::string_view dosName, std::uint32_t recordSize) {
    return OpenExisting(file, dosName, recordSize, O_RDONLY, OpensForRead);
}

bool OpenDosFileToReadIn(DosFile &file, int dirHandle, const std::string &hostDir,
                         const std::string &hostName, std::uint32_t recordSize) {
    if (DosFileIsOpen(file)) CloseDosFile(file);
    return recordSize != 0 && hostName.find('/') == std::string::npos &&
           OpenFound(file, dirHandle, hostName, hostDir + "/" + hostName, recordSize, O_RDONLY,
                     OpensForRead);
}

bool IdentityOfDosName(std::string_view dosName, HostIdentity &identity) {
    HostFileStamp stamp;
    return StampOfDosName(dosName, identity, stamp);
}

namespace {

std::int64_t Nanoseconds(const struct timespec &t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

HostFileStamp StampOf(const struct stat &st) {
    return {static_cast<std::int64_t>(st.st_size), Nanoseconds(st.st_mtim),
            Nanoseconds(st.st_ctim)};
}

} // namespace

bool StampOfDosName(std::string_view dosName, HostIdentity &identity, HostFileStamp &stamp) {
    std::string host;
    struct stat st;
    if (!ResolveDosPath(dosName, host) || ::stat(host.c_str(), &st) != 0) return false;
    identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    stamp = StampOf(st);
    return true;
}

HostFileStamp StampOfDosFile(const DosFile &file) {
    RequireOpen(file);
    struct stat st;
    if (::fstat(file.Handle, &st) != 0) FailWith(ErrInvalidHandle);
    return StampOf(st);
}

HostIdentity IdentityOfDosFile(const DosFile &file) {
    RequireOpen(file);
    struct stat st;
    if (::fstat(file.Handle, &st) != 0) FailWith(ErrInvalidHandle);
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool DosNameExists(std::string_view dosName) {
    std::string host;
    struct stat st;
    return ResolveDosPath(dosName, host) && ::lstat(host.c_str(), &st) == 0;
}

bool DosDirectoryExists(std::string_view dosPath) {
    // The last component of a name need not exist for it to resolve; every
    // directory before it must.
    std::string probe(dosPath);
    probe += 'X';
    std::string host;
    return ResolveDosPath(probe, host);
}

namespace {

struct PlaceOnHost {
    std::uint64_t Device = 0;
    std::uint64_t Mount = 0; // 0 where the host does not say
    bool operator==(const PlaceOnHost &) const = default;
};

bool PlaceOfDirectoryOf(std::string_view dosName, PlaceOnHost &place) {
    std::string host;
    if (!ResolveDosPath(dosName, host)) return false;
    const std::size_t slash = host.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string("/")
                                                             : host.substr(0, slash);
    struct statx st;
    if (::statx(AT_FDCWD, directory.c_str(), 0, STATX_TYPE | STATX_MNT_ID, &st) != 0 ||
        !S_ISDIR(st.stx_mode))
        return false;
    place.Device = ::makedev(st.stx_dev_major, st.stx_dev_minor);
    place.Mount = (st.stx_mask & STATX_MNT_ID) != 0 ? st.stx_mnt_id : 0;
    return true;
}

} // namespace

bool DirectoriesOnOneFilesystem(std::string_view nameA, std::string_view nameB) {
    PlaceOnHost a, b;
    return PlaceOfDirectoryOf(nameA, a) && PlaceOfDirectoryOf(nameB, b) && a == b;
}

bool CurrentDirectoryWritable() {
    return ::access(".", W_OK | X_OK) == 0;
}

namespace {

// The host directory that holds what name resolves to (which need not exist).
bool HostDirectoryOf(std::string_view dosName, std::string &directory) {
    std::string host;
    if (!ResolveDosPath(dosName, host)) return false;
    const std::size_t slash = host.rfind('/');
    directory = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    return true;
}

// By the user's effective identity, as the host will judge its renames.
bool WritableDirectory(const std::string &directory) {
    return ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace

bool DosDirectoryWritable(std::string_view dosPath, bool *sticky) {
    std::string probe(dosPath), directory;
    probe += 'X';
    struct stat dir;
    if (!HostDirectoryOf(probe, directory) || ::stat(directory.c_str(), &dir) != 0) return false;
    if (sticky) *sticky = (dir.st_mode & S_ISVTX) != 0;
    return WritableDirectory(directory);
}

bool DosFileMovable(std::string_view dosName) {
    std::string directory, host;
    struct stat dir, file;
    if (!HostDirectoryOf(dosName, directory) || !ResolveDosPath(dosName, host) ||
        ::stat(directory.c_str(), &dir) != 0 || ::lstat(host.c_str(), &file) != 0 ||
        !WritableDirectory(directory))
        return false;
    const uid_t user = ::geteuid();
    return (dir.st_mode & S_ISVTX) == 0 || user == 0 || file.st_uid == user || dir.st_uid == user;
}

bool CreateNewDosFile(DosFile &file, std::string_view dosName) {
    if (DosFileIsOpen(file)) CloseDosFile(file);
    std::string host;
    if (!ResolveDosPath(dosName, host)) return false;
    // O_EXCL refuses any name that is there, a link too (never followed);
    // resolution has already matched a name that folds alike.
    int fd =
        HostOpen(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    Adopt(file, fd, 1, std::move(host));
    return true;
}

bool DosFileIsOpen(const DosFile &file) {
    return file.Handle >= 0;
}

void SeekDosFile(DosFile &file, std::int64_t record) {
    RequireOpen(file);
    // Out of range gives an offset the host refuses, so it fails as a seek.
    off_t offset = -1;
    if (record >= 0 && record <= std::numeric_limits<off_t>::max() / file.RecordSize)
        offset = static_cast<off_t>(record * file.RecordSize);
    if (HostSeek(file.Handle, offset) < 0) FailWith(ErrSeek);
}

std::int64_t DosFilePos(DosFile &file) {
    RequireOpen(file);
    return BytePos(file) / file.RecordSize;
}

std::int64_t DosFileSize(DosFile &file) {
    RequireOpen(file);
    return ByteLength(file) / file.RecordSize;
}

std::int64_t DosFileBytes(DosFile &file) {
    RequireOpen(file);
    return ByteLength(file);
}

bool DosFileAtEnd(DosFile &file) {
    RequireOpen(file);
    return ByteLength(file) - BytePos(file) < static_cast<std::int64_t>(file.RecordSize);
}

void ReadDosRecord(DosFile &file, void *record) {
    RequireOpen(file);
    ssize_t got = HostReadAll(file.Handle, record, file.RecordSize);
    if (got < 0) FailWith(ErrDiskRead);
    if (static_cast<std::size_t>(got) != file.RecordSize) RuntimeError(ErrDiskRead);
}

void WriteDosRecord(DosFile &file, const void *record) {
    RequireOpen(file);
    ssize_t put = HostWriteAll(file.Handle, record, file.RecordSize);
    if (put < 0) FailWith(ErrDiskWrite);
    if (static_cast<std::size_t>(put) != file.RecordSize) RuntimeError(ErrDiskWrite);
}

namespace {

// No room left: the one failure of a write the operator can mend by making room.
bool DiskFull(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// False, the record cut back, when the disk is full and the caller gives up.
bool AppendRecords(DosFile &file, const void *records, std::size_t count, bool giveUpWhenFull) {
    RequireOpen(file);
    const std::int64_t whole = ByteLength(file) / file.RecordSize;
    SeekDosFile(file, whole);
    const off_t end = static_cast<off_t>(whole * file.RecordSize);
    const std::size_t bytes = count * file.RecordSize;
    const ssize_t put = HostWriteAll(file.Handle, records, bytes);
    if (put == static_cast<ssize_t>(bytes)) return true;
    // A short write is the disk taking no more.
    const int error = put < 0 ? errno : ENOSPC;
    // Whatever part of the records landed goes again; if even that fails, the
    // write's error is the one reported.
    const bool cut = HostTruncate(file.Handle, end) == 0;
    if (giveUpWhenFull && cut && DiskFull(error)) return false;
    RuntimeError(put < 0 ? RuntimeCodeForErrno(error, ErrDiskWrite) : ErrDiskWrite);
}

} // namespace

void AppendDosRecord(DosFile &file, const void *record) {
    AppendRecords(file, record, 1, false);
}

bool AppendDosRecordUnlessFull(DosFile &file, const void *record) {
    return AppendRecords(file, record, 1, true);
}

void AppendDosRecords(DosFile &file, const void *records, std::size_t count) {
    if (count > 0) AppendRecords(file, records, count, false);
}

std::size_t ReadDosBlock(DosFile &file, void *buffer, std::size_t size) {
    RequireOpen(file);
    ssize_t got = HostReadAll(file.Handle, buffer, size);
    if (got < 0) FailWith(ErrDiskRead);
    return static_cast<std::size_t>(got);
}

void WriteDosBlock(DosFile &file, const void *buffer, std::size_t size) {
    std::size_t landed = 0;
    if (!WriteDosBlockUnlessFull(file, buffer, size, landed)) RuntimeError(ErrDiskWrite);
}

bool WriteDosBlockUnlessFull(DosFile &file, const void *buffer, std::size_t size,
                             std::size_t &landed) {
    RequireOpen(file);
    const std::int64_t start = BytePos(file);
    const ssize_t put = HostWriteAll(file.Handle, buffer, size);
    landed = size;
    if (put == static_cast<ssize_t>(size)) return true;
    // A short write is the disk taking no more; what landed moved the position.
    const int error = put < 0 ? errno : ENOSPC;
    landed = static_cast<std::size_t>(
        std::clamp<std::int64_t>(BytePos(file) - start, 0, static_cast<std::int64_t>(size)));
    if (DiskFull(error)) return false;
    errno = error;
    FailWith(ErrDiskWrite);
}

bool CopyDosBlockUnlessFull(DosFile &from, DosFile &to, std::size_t size, std::size_t &copied) {
    RequireOpen(from);
    RequireOpen(to);
    const ssize_t n = HostCopyAll(from.Handle, to.Handle, size);
    if (n < 0) {
        if (DiskFull(errno)) return false;
        FailWith(ErrDiskWrite);
    }
    if (n > 0) HintCopied(from, to, n);
    copied = static_cast<std::size_t>(n);
    return true;
}

std::size_t CopyDosBlock(DosFile &from, DosFile &to, std::size_t size) {
    std::size_t copied = 0;
    if (!CopyDosBlockUnlessFull(from, to, size, copied)) FailWith(ErrDiskWrite);
    return copied;
}

void TruncateDosFile(DosFile &file) {
    RequireOpen(file);
    if (HostTruncate(file.Handle, BytePos(file)) != 0) FailWith(ErrDiskWrite);
}

void FlushDosFile(DosFile &file) {
    if (!FlushDosFileUnlessFull(file)) FailWith(ErrDiskWrite);
}

bool FlushDosFileUnlessFull(DosFile &file) {
    RequireOpen(file);
    if (HostFsync(file.Handle) == 0) return true;
    if (DiskFull(errno)) return false;
    FailWith(ErrDiskWrite);
}

void CloseDosFile(DosFile &file) {
    RequireOpen(file);
    int fd = file.Handle;
    // The descriptor is gone even when close reports an error (EINTR leaves it
    // closed on Linux), so it is never closed twice.
    file.Handle = -1;
    if (::close(fd) != 0 && errno != EINTR) FailWith(ErrDiskWrite);
}

void RenameDosFile(std::string_view from, std::string_view to) {
    if (!RenameDosFileUnlessFull(from, to)) FailWith(ErrDiskWrite);
}

bool RenameDosFileUnlessFull(std::string_view from, std::string_view to) {
    std::string source, target;
    if (!ResolveDosPath(from, source) || !ResolveDosPath(to, target)) RuntimeError(ErrPathNotFound);
    if (HostRename(source.c_str(), target.c_str()) == 0) return true;
    if (DiskFull(errno)) return false;
    FailWith(ErrAccessDenied);
}

void EraseDosFile(std::string_view name) {
    std::string host;
    if (!ResolveDosPath(name, host)) RuntimeError(ErrPathNotFound);
    if (HostUnlink(host.c_str()) != 0) FailWith(ErrAccessDenied);
}

void FlushDosDirectoryOf(std::string_view name) {
    if (!FlushDosDirectoryOfUnlessFull(name)) FailWith(ErrDiskWrite);
}

bool FlushDosDirectoryOfUnlessFull(std::string_view name) {
    std::string host;
    if (!ResolveDosPath(name, host)) RuntimeError(ErrPathNotFound);
    const std::size_t slash = host.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : host.substr(0, slash ? slash : 1);
    if (HostFsyncDirectory(dir.c_str()) == 0) return true;
    if (DiskFull(errno)) return false;
    FailWith(ErrDiskWrite);
}
