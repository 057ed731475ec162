// The data file of an area: its DataPath followed by ".dir", a sequence of
// 269-byte FileRecords with no header; record numbers count from 0, list rows
// from 1 (row r is record r - 1). A trailing partial record is ignored. The
// file is opened existing, for reading and writing, and never created; every
// write goes to it at once. Failures of an open file end the program through
// the runtime error.
//
// Removal keeps every record that is not removed, listed in a file list or
// not: the record count is always taken from the file. RemoveRecords is the one
// way records leave a data file: one pass that moves each surviving record at
// most once, towards the start, and cuts the file once, so that at every moment
// each surviving record is in the file at least once — a removal cut short can
// leave a duplicate but never loses an entry. What it keeps and where the
// file ends come from the file as it is: records appended behind the last
// one meanwhile are kept whole, behind the survivors. A writer that ignores
// the lock can still lose a record it appends in the instant between the
// removal's last look at the length and its cut, or one it rewrites in the
// part the pass is moving: no lock-free way closes those.
//
// Locks: nothing here takes one. An operation that changes records (a
// removal, a write of a record, an append) holds LockRecordsFrom over the
// records it changes and LockFileEnd over a file it appends to, from before
// it reads what it decides by until the change is done; never while it
// waits for a key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/file_record.h"
#include "dos/files.h"
#include "dos/locks.h"

extern DosFile DataFile;     // the area being worked on
extern DosFile DestDataFile; // the destination area of a move

// The records the operation at hand works with: the rows of the file list, or
// the records of a source data file being moved.
extern std::int16_t FileCount;

// False when the file is missing, read-only or cannot be opened for another
// reason; positioned at record 0 otherwise.
bool OpenDataFile(DosFile &file, std::string_view name);
// The same for reading only (the reports): read-only files open too, and every
// write to the file fails.
bool OpenDataFileToRead(DosFile &file, std::string_view name);

// Benchmarks only: false takes no lock (LockRecordsFrom and LockFileEnd grant
// at once) and makes the file list remember and compare no digests, so that
// what they cost can be timed beside the same work without them.
extern bool RecordsGuarded;

// A write lock over the records from record first to the file's end and
// beyond (what is appended meanwhile too); false when another holder keeps
// any of it for longer than LockWaitMilliseconds.
bool LockRecordsFrom(DosFile &file, std::int64_t first, DosLock &lock);
// The same from behind the last whole record on: the place of every append.
bool LockFileEnd(DosFile &file, DosLock &lock);

void ReadFileRecord(DosFile &file, std::int64_t record, FileRecord &entry);
// count records from the file's position, in one read; the file must hold
// them, so a short read is a disk read error.
void ReadFileRecords(DosFile &file, FileRecord *entries, std::size_t count);
void WriteFileRecord(DosFile &file, std::int64_t record, const FileRecord &entry);
// count records from record on, in one write. False, when giveUpWhenFull and
// the disk filled up (no runtime error then): a record the write cut short is
// written again whole where the disk still takes it, so what landed is whole
// records — each place the first ones reached holding its new record, the
// rest their old.
bool WriteFileRecords(DosFile &file, std::int64_t record, const FileRecord *entries,
                      std::size_t count, bool giveUpWhenFull);
// Every record added to a data file goes this way: behind its last whole
// record as the file is at that moment (AppendDosRecord), so no gap, zero
// record or partial record is ever left, whatever another handle did to it.
void AppendFileRecord(DosFile &file, const FileRecord &entry);
// False, nothing of the entry left, when the disk is full.
bool AppendFileRecordUnlessFull(DosFile &file, const FileRecord &entry);
// Entries appended as one (AppendDosRecords): all of them, or none.
void AppendFileRecords(DosFile &file, const std::vector<FileRecord> &entries);

// True when name (a DataPath followed by ".dir", however spelled) reaches the
// host file that file has open. A name that reaches nothing is another file.
bool IsSameDataFile(const DosFile &file, std::string_view name);

// Removes the records with the given numbers (from 0, ascending, no repeats);
// numbers past the end of the file are ignored. The caller holds
// LockRecordsFrom from the first of them.
void RemoveRecords(DosFile &file, const std::vector<std::int64_t> &records);
// Told, before any of them moves, that whole records [count, now) were
// appended meanwhile behind the count records the removal began with; false
// stops the removal there, with nothing more written.
using RecordsAppended = std::function<bool(std::int64_t count, std::int64_t now)>;
enum class RemovalEnd {
    Done,     // the records removed, the file cut
    Stopped,  // appended said no
    DiskFull, // a write met a full disk (giveUpWhenFull): stopped as a kill stops it
};
// Carries on such a removal from where it stands: the file held count records
// when it began; every place below written holds its final record already,
// every place from there on (but written itself, which the pass writes over)
// the record it held before the removal — or the same entry as the board
// rewrote it since: the pass moves records as they are. Before the cut the
// length is looked at again, and records appended behind count meanwhile are
// carried down behind the survivors (appended told first), until no more come.
// A file already at its end state is left as it is.
RemovalEnd RemoveRecordsFrom(DosFile &file, const std::vector<std::int64_t> &records,
                             std::int64_t written, std::int64_t count,
                             const RecordsAppended &appended = nullptr,
                             bool giveUpWhenFull = false);
// Removes record r - 1 of DataFile (r counts from 1); FileCount is the caller's.
void DeleteRecord(std::uint16_t r);

// "mm/dd/yyyy" of a packed date-time (5 March 1980 gives 03/05/1980).
std::string DateText(std::uint32_t stamp);
// The same into the 10 characters at out, for listings of many entries; the
// place behind them.
char *PutDateText(char *out, std::uint32_t stamp);
