// The steps of a plan (plan.h) on DOS files, each small and on its own. Each
// looks at the disk first and does only what is left of it, so running it
// again once it is done changes nothing; a file is only ever erased while it
// is the one the plan recorded (its host identity, size and times). Failures of the file
// operations end the program through the runtime error.
//
// A move within one drive and filesystem renames the file, never over
// another. A move across drives or filesystems copies it under a temporary name in the target
// directory, shown as 8192-byte blocks, flushes the copy, renames it to its name (never over
// another) and flushes that directory: the name only ever stands for a whole
// copy. The source goes (FinishDosFileMove) only once the entry that names the
// copy is recorded and flushed.
#pragma once

#include <cstdint>
#include <string>

#include "plan/plan.h"

using CopyShown = void (*)(std::int64_t blocks); // after each block of a copy

// A file moves from source to target (full DOS names) by a rename: the first
// characters of the two names are equal as bytes (so "c" and "C" are two
// drives) and their directories lie on one host filesystem. Otherwise it is
// copied, as across drives: a directory of a drive may be another disk
// mounted or linked there.
bool MovesByRename(const std::string &source, const std::string &target);

// An entry (record number record of the source) as a plan holds it. Moved to
// destPath: its DOS file renamed or copied (MovesByRename), or left alone when
// it does not open for reading and writing. Deleted:
// its DOS file erased when eraseDosFile and it opens so, else left alone.
PlannedEntry PlanEntryMove(const FileRecord &entry, std::int64_t record,
                           const std::string &destPath);
PlannedEntry PlanEntryDeletion(const FileRecord &entry, std::int64_t record, bool eraseDosFile);

// The directory part of a full DOS name ("D:\\FILES\\"), as DOS compares names.
std::string DirectoryOf(const std::string &name);

// The entry's DOS file into its target; placed: this call put it there,
// which UndoDosFileMove undoes. False, with nothing left behind, when it
// cannot be put there: the target's directory is missing, another file
// stands under its name, the source is gone (or, for a copy, is not the file
// planned), or a rename's two directories no longer lie on one filesystem;
// and, when fullAt is given, when the target's disk is full (fullAt the
// target's directory): during the copy or its rename (the partial copy
// erased), a rename's, or the flush of the target's directory once the copy
// took its name (the copy stays, whole, and placed says so). Without fullAt a
// full disk is the runtime error.
bool MoveDosFile(const PlannedEntry &entry, CopyShown shown, bool &placed,
                 std::string *fullAt = nullptr);
// The move of the entry's DOS file taken back, while its entry is not
// recorded: a renamed file gets its old name, a copy (whole or not) goes.
void UndoDosFileMove(const PlannedEntry &entry, bool placed);
// A copy's source, once its entry is recorded and flushed.
void FinishDosFileMove(const PlannedEntry &entry);
// A deletion's DOS file.
void EraseDeletedFile(const PlannedEntry &entry);
// The directories whose names the plan's steps changed, each once, to the
// disk. With fullAt, a full disk is no runtime error: false, fullAt the
// directory that could not be flushed.
bool FlushPlanDirectories(const Plan &plan, std::string *fullAt = nullptr);

// Blocked: what the take-back of a move meets — a namesake at the target,
// or the source gone before its file moved — so the move goes back there.
enum class FileState { ToDo, Done, Blocked, Unexplained };
// What the disk shows of the entry's DOS file against the plan.
FileState LookAtDosFile(const PlannedEntry &entry);
// True when the entry's names still reach the directories they reached at
// the check; otherwise problem says what the operator must look at.
bool PlacesAsPlanned(const PlannedEntry &entry, std::string &problem);
