// Files as the board's programs use them: files of fixed-size records (opened
// existing, for reading and writing — DOS access mode 2) and byte files (record
// size 1, opened the same way or created). Opening reports failure by its
// result; once a file is open, every operation on it checks its result and a
// failure ends the program through RuntimeError (runtime_error.h), leaving in the
// file what was written before.
//
// Opening for reading and writing fails — the file counts as missing — when the
// name does not resolve, the host file is not a regular file after following
// links (a directory, FIFO, device or dangling link), or it has no write
// permission bit, also for root: that is how a DOS read-only attribute shows.
// No open ever blocks. Files are never created except by CreateNewDosFile,
// which never replaces anything.
// Opening or creating into a DosFile that is open closes it first.
//
// Counts and positions are in records of the file's record size; a trailing
// partial record is not counted and never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct DosFile {
    int Handle = -1;
    std::uint32_t RecordSize = 1;
    std::string HostPath;
};

// What a name is on the host, however it is spelled: two DOS names (or two
// links) that reach one file or directory have equal identities.
struct HostIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool operator==(const HostIdentity &) const = default;
};

// Beside its identity, what a file is now: its size and the times its bytes
// and its inode last changed, in nanoseconds. A file made under an identity
// the host gives out again has other times.
struct HostFileStamp {
    std::int64_t Bytes = 0;
    std::int64_t Modified = 0;
    std::int64_t Changed = 0;
    bool operator==(const HostFileStamp &) const = default;
};

bool OpenDosFile(DosFile &file, std::string_view dosName, std::uint32_t recordSize);
// For reading only (the reports, the description reader): a regular file
// after following links, read-only files too; never blocks, never creates.
// Every write to a file opened so fails with access denied.
bool OpenDosFileToRead(DosFile &file, std::string_view dosName, std::uint32_t recordSize);
// The same for a file already found in a host directory open at dirHandle
// (hostDir its path): hostName, one name of it, opened there, its DOS name
// not resolved again (dos/listing.h).
bool OpenDosFileToReadIn(DosFile &file, int dirHandle, const std::string &hostDir,
                         const std::string &hostName, std::uint32_t recordSize);
// The identity of what the name reaches after following links (a file or a
// directory); false when the name does not resolve or nothing is there.
bool IdentityOfDosName(std::string_view dosName, HostIdentity &identity);
// The same with its stamp.
bool StampOfDosName(std::string_view dosName, HostIdentity &identity, HostFileStamp &stamp);
// The identity of an open file, and its stamp.
HostIdentity IdentityOfDosFile(const DosFile &file);
HostFileStamp StampOfDosFile(const DosFile &file);
// True when the host has anything under that name: a file (read-only too), a
// directory, a link (dangling too) or a special file. A name that does not
// resolve is not there.
bool DosNameExists(std::string_view dosName);
// True when the directories that two full DOS names lie in are on one host
// filesystem, so that a rename takes a file from one to the other: one device
// and, where the host tells them apart, one mount of it (a bind mount is
// another place to a rename). False when either directory cannot be reached.
bool DirectoriesOnOneFilesystem(std::string_view nameA, std::string_view nameB);
// True when the directory that a name written directly behind dosPath would lie
// in is there ("C:\FILES\" itself, the current directory of "C:", the root
// for "C:\OLD"): every directory on the way exists and is a directory.
bool DosDirectoryExists(std::string_view dosPath);
// Whether this user may make files in the current directory (host permissions,
// a read-only mount).
bool CurrentDirectoryWritable();
// The same of the directory a name written directly behind dosPath would lie
// in: this user may make, rename and erase names there. False when it is not
// there. sticky, when given, says whether it is sticky (where only a file's
// owner or the directory's takes the file out: DosFileMovable).
bool DosDirectoryWritable(std::string_view dosPath, bool *sticky = nullptr);
// Whether this user may take the file a name reaches out of its directory
// (rename it away, erase it): the directory is writable for the user and,
// where it is sticky, the file or the directory is the user's.
bool DosFileMovable(std::string_view dosName);
// A byte file made anew under a name that nothing has yet (a copy's target):
// false when anything stands under the name or under one that folds alike —
// a file (read-only or not), a directory, a link (dangling too) or a special
// file — and nothing there is touched or followed. The host makes the name
// exclusively, so a file that appears after a look is never replaced. Mode
// 0666 less the umask.
bool CreateNewDosFile(DosFile &file, std::string_view dosName);
bool DosFileIsOpen(const DosFile &file);

void SeekDosFile(DosFile &file, std::int64_t record);
std::int64_t DosFilePos(DosFile &file);   // in records
std::int64_t DosFileSize(DosFile &file);  // whole records
std::int64_t DosFileBytes(DosFile &file); // length in bytes
bool DosFileAtEnd(DosFile &file);         // no whole record at the position

void ReadDosRecord(DosFile &file, void *record);        // a short read is error 100
void WriteDosRecord(DosFile &file, const void *record); // a short write is error 101
// Writes one record behind the last whole record of the file as it is now,
// whatever another handle to the file wrote or cut meanwhile, so an append
// never leaves a gap; a trailing partial record is written over. A write that
// fails part-way is cut back before the runtime error, so the file is left
// with whole records only. The position ends behind the record.
void AppendDosRecord(DosFile &file, const void *record);
// The same, but a disk with no room left (ENOSPC, EDQUOT) is no runtime error:
// false, the file cut back to its whole records.
bool AppendDosRecordUnlessFull(DosFile &file, const void *record);
// count records (contiguous) appended as one: all of them behind the last
// whole record, or, when the write fails part-way, none of them (the file
// cut back to where they began) before the runtime error.
void AppendDosRecords(DosFile &file, const void *records, std::size_t count);
// Blocks of bytes at the byte position of any open file (a record file too):
// up to size bytes, the count read (0 at the end).
std::size_t ReadDosBlock(DosFile &file, void *buffer, std::size_t size);
void WriteDosBlock(DosFile &file, const void *buffer, std::size_t size);
// The same, but a disk with no room left (ENOSPC, EDQUOT) is no runtime error:
// false, landed the bytes that reached the file before it filled up.
bool WriteDosBlockUnlessFull(DosFile &file, const void *buffer, std::size_t size,
                             std::size_t &landed);
// Up to size bytes from from's byte position to to's, both moving on: the
// count copied, short only at the end of from (0 there). One operation, in
// which the host copies the bytes without their passing through the program
// where it can, starts writing them out to the disk, and keeps no copy of the
// source's bytes in memory. A failure, which the host does not place on either
// file, counts as a disk write error unless its errno says more.
std::size_t CopyDosBlock(DosFile &from, DosFile &to, std::size_t size);
// The same, but a disk with no room left (ENOSPC, EDQUOT) is no runtime error:
// false, with what was copied left in to for the caller to erase.
bool CopyDosBlockUnlessFull(DosFile &from, DosFile &to, std::size_t size, std::size_t &copied);

void TruncateDosFile(DosFile &file);        // cut the file at the position
void FlushDosFile(DosFile &file);           // to the disk (fsync)
bool FlushDosFileUnlessFull(DosFile &file); // false, not a runtime error, for a full disk
void CloseDosFile(DosFile &file);

// By name; a failure ends the program through RuntimeError (3 when a name does
// not resolve). A rename never replaces an existing target (error 5) and moves
// between directories of one host filesystem (error 17 across two).
void RenameDosFile(std::string_view from, std::string_view to);
// The same, but false, nothing renamed, when the target's directory has no
// room for the name (ENOSPC, EDQUOT).
bool RenameDosFileUnlessFull(std::string_view from, std::string_view to);
void EraseDosFile(std::string_view name);
// The directory that holds name (a file's full DOS name, which need not
// exist) to the disk, so that a name made, renamed or erased there stays
// after a power cut. Error 3 when the directory cannot be reached.
void FlushDosDirectoryOf(std::string_view name);
// The same, but false, not a runtime error, for a full disk.
bool FlushDosDirectoryOfUnlessFull(std::string_view name);
