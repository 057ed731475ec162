// Moving the tagged files of the open file list (DataFile, FileTable,
// FileCount; SourceConference and SourceArea name it) to an area of DestAreas:
// each DOS file with its entry, whose FilePath becomes the destination's and
// nothing else changes. The destination choice runs MoveTaggedFiles; it
// refuses the source area itself — by number, or an area whose data file is
// the source's under another spelling (one host file) — and a destination
// FilePath of more than 50 characters, reads the tagged rows' records again
// (a row whose record another program changed stops the move as below),
// then checks the destination
// (CheckDestination) and moves (MoveTaggedRecords): it writes the move's plan
// (plan.h) and runs it (run_plan.h) — each file moved and its entry appended,
// then the moved entries out of the source. A move killed part-way is
// finished from its plan at the next start. Keys typed while it ran are
// dropped when it is done.
//
// A move never replaces a file: a copy is made under a temporary name and
// renamed to its own, a rename never replaces its target, and the check
// refuses a name that is in the destination or that two tagged files share. A
// target that appears after the check stops the move (before a copy with
// "MOVE ERROR!!!!!", during it or before a rename with the runtime error).
//
// A move that stops part-way — "MOVE ERROR!!!!!" or a runtime error — first
// takes back the file being moved, then shrinks its plan to the files already
// moved and finishes it: their entries leave the source, so every entry ends
// in exactly one data file and every DOS file whole in the directory its
// entry names. If the take-back fails too, the next start finishes the plan
// on the disk.
//
// Beside a running board: the source is locked from the first tagged row's
// record on and the destination from its end on, from the re-check of the
// tagged rows' records (RowsAsLoaded) until the moved entries are out of the
// source. A lock not granted gives DataFileInUseNote, a changed record
// DataFileChangedNote, another editor's operation at work (its plan lock
// held: plan.h) AnotherOperationNote; nothing moves, the outcome's Check says which
// (InUse for the last), and the destination choice ends.

#include <cstdint>
#include <vector>

#include "board/file_record.h"
#include "screens/transfer/move_outcome.h"

MoveOutcome MoveTaggedFiles(std::uint16_t destConference, std::uint16_t destArea);
// True when the destination directory is there (on a drive that is), no
// tagged file is already in it, no two tagged files go to one name there
// (DosNames equal as DOS compares them, UpCaseName; each such name has one
// line), and the filesystem of the destination directory (its drive root's,
// or another disk's mounted or linked there) has the space for the files to
// be copied (each file's size + 1; 64-bit, equal passes); the free space
// shown is that filesystem's. A source that does not open
// counts for neither. destFileExists tells the namesake refusal from the
// others. tagged: the tagged rows' records, read again (ReadRowsAsLoaded).
bool CheckDestination(std::uint16_t destArea, const std::vector<FileRecord> &tagged,
                      bool &destFileExists);
// Moves every tagged file, appends its entry to the destination data file
// (which it opens and leaves open for MoveTaggedFiles to close) and removes
// the moved entries from DataFile. Not done, with nothing moved and the
// destination data file closed, when another operation's plan stands, a
// lock (the plan lock too) is not granted or a tagged row's record changed
// (its Check says which).
MoveOutcome MoveTaggedRecords(std::uint16_t destConference, std::uint16_t destArea);
