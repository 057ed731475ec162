// The plan of a move or a deletion: everything needed to carry the operation
// to its end without the screen, written to the board directory before its
// first change to any file and erased as its last step. Whoever finds a plan
// — the operation itself after a failure, the next start after a kill or a
// power cut — finishes it (run_plan.h): the operation's own process by what
// it knows it did, any other by what the disk holds, told by what the plan
// recorded of it, never by a count kept somewhere. A plan covers one source
// data file and, for a move, one destination: the tagged files or entries of
// one area, or the offline entries of one area (a move of several areas is a
// plan per area). There is never more than one, and only the holder of the
// plan lock (TakePlanLock) reads, writes or erases it, or the leftover of its
// writing, so two editors never meet in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/file_record.h"
#include "board/removal_point.h"
#include "dos/files.h"
#include "dos/own_file.h"
#include "dos/own_lock.h"

// In the current directory (the board directory), names no DOS name can take.
inline const std::string PlanFileName = ".vfedit-plan";
inline const std::string PlanLockName = ".vfedit-lock"; // an own lock (own_lock.h)

enum class PlanKind : std::uint8_t {
    FileMove = 1,          // tagged files with their entries
    OfflineMove = 2,       // the entries of missing files of one area
    Deletion = 3,          // tagged entries
    DeletionWithFiles = 4, // tagged entries and their DOS files
};

enum class FileStep : std::uint8_t {
    None = 0,   // no DOS file is touched: it did not open at the check
    Rename = 1, // a move within one drive and filesystem
    Copy = 2,   // a move across drives or filesystems: copied under a temporary name, then renamed
    Erase = 3,  // a deletion
};

struct PlannedArea {
    std::uint16_t Conference = 0;
    std::uint16_t Area = 0;
    std::string Name;
};

struct PlannedDataFile {
    std::string DosName; // DataPath followed by ".dir"
    std::string HostPath;
    HostIdentity Identity;
    std::int64_t StartBytes = 0;
};

struct PlannedEntry {
    std::int64_t Record = 0; // in the source data file, from 0
    FileRecord Before{};
    FileStep Step = FileStep::None;
    std::string Source, Target;         // full DOS names; no target for a deletion
    std::string SourceHost, TargetHost; // as they resolved at the check
    HostIdentity Identity;              // the source's, at the check
    HostFileStamp Stamp;                // the source's size and times, at the check
};

// Each data file's DOS name, host path, host identity and length at the
// start; every entry concerned with its record number and its bytes before
// (after a move they differ in FilePath only, which the plan holds once), its
// DOS file's step and what the check found of that file; and the digests of
// the source's records from the first one removed on (removal_point.h).
struct Plan {
    PlanKind Kind = PlanKind::Deletion;
    PlannedArea From, To;         // To: moves only
    std::string DestPath;         // the moved entries' FilePath
    PlannedDataFile Source, Dest; // Dest: moves only
    std::int64_t SourceRecords = 0;
    std::vector<PlannedEntry> Entries; // ascending Record
    // Of Source's records from Entries[0].Record to SourceRecords - 1.
    RemovalDigests Digests;
};

bool IsMove(const Plan &plan);
// The entry as the destination gets it.
FileRecord RecordAfter(const Plan &plan, const PlannedEntry &entry);
// The record numbers the source loses, ascending, and those records as they were.
std::vector<std::int64_t> RemovedRecords(const Plan &plan);
std::vector<FileRecord> RemovedEntries(const Plan &plan);
// Where a copy is written before it takes its name: in the target's
// directory, under a name no DOS name can take and that the directory search
// never lists.
std::string TemporaryName(const PlannedEntry &entry);

// A data file as a plan records it, from its name and its open file.
PlannedDataFile PlanDataFile(const std::string &dosName, DosFile &file);

// The bytes end with a digest of the bytes before them, so a damaged plan is
// told from a whole one: DecodePlan is false when the bytes are not a whole plan.
std::string EncodePlan(const Plan &plan);
bool DecodePlan(const std::string &bytes, Plan &plan);

// Benchmarks only: false keeps every plan in memory alone, so that an
// operation can be timed without its plan file beside one with it.
extern bool PlanFilesWritten;

// The first of the plan's names (PlanFileName, its leftover PlanFileName
// ".new", PlanLockName) under which something stands that is not a regular
// file (own_file.h): no plan can be read, written or locked while it does.
// False when there is none.
bool StrayPlanFile(std::string &name, OwnFileKind &kind);

// Held by the operation that writes a plan from before it reads the records
// it plans from until after it erased its plan, and by the start that
// finishes one, the wait for its key included. So a plan whose lock another
// holds is an operation at work in another editor, never an interrupted one;
// one whose lock is free was left by an operation that ended before its last
// step, as a killed process's locks go with it. False when another editor
// holds it for longer than LockWaitMilliseconds.
bool TakePlanLock(OwnLock &lock);
// A plan, or a leftover of a plan's writing, is in the board directory.
bool PlanOnDisk();

// Written whole or not at all (own_file.h). False, with nothing written, when
// a plan already stands (another operation's, not finished yet).
bool WritePlan(const Plan &plan);
void ReplacePlan(const Plan &plan);
// The same, but a full disk is no runtime error: Full leaves the plan on the
// disk as it was, FullAfterRename the new one standing whole.
OwnFileReplaced ReplacePlanUnlessFull(const Plan &plan);
// The board directory, where the plan stands, as the screen names it: its DOS
// name when a drive holds it ("C:\\BBS\\"), else "The Board Directory".
std::string PlanDirectoryText();
// The plan and any leftover of its writing.
void ErasePlan();
// The same, but a board directory too full to flush its names is no runtime
// error: the plan is gone all the same.
void ErasePlanUnlessFull();
// OtherVersion: a plan of another version of the program, which this one
// cannot read; it is kept as a damaged one is.
enum class PlanFound { None, Damaged, OtherVersion, Whole };
// By the holder of the plan lock. A leftover of a plan's writing cut short is
// erased first: nothing was changed before its rename.
PlanFound ReadPlan(Plan &plan);
// By anyone, changing nothing: the plan as it stands (a leftover of a
// plan's writing alone is no plan).
PlanFound ReadStandingPlan(Plan &plan);
