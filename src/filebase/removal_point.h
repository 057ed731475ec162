// How far a removal of records (RemoveRecords) from a data file got, told from
// the file alone. The pass that removes them leaves, at every moment, the
// places below some w holding their final records and the places from w on
// the ones they held before (w itself may be half written: the first bytes
// of its final record over the rest of its old one); then it cuts the file.
// Given the record numbers removed, their records, and the digests of the
// records from the first of them to the end as they were before, the file's
// records show w, and RemoveRecordsFrom carries the pass on from there.
//
// The board rewrites records meanwhile (a download raises Downloads), so a
// place is told by the entry it holds (EntryDigest), not by its bytes: a
// place holding the entry it ends with is written, one holding the entry it
// held before is not, whatever else changed in it; the pass then moves the
// records as they are, and a rewrite is kept wherever it falls — at a
// record's old place not yet moved, it is moved with it; at its final place
// already written, it stays. The last place written is the one that may have
// been cut short with its final entry complete: it is written again unless
// its bytes show a rewrite and cannot be a write cut short, and also when the
// record it was copied from was rewritten since (which then reaches its final
// place too). A place holding another entry altogether, or a file shorter
// than the pass leaves, is what the removal cannot explain.
//
// Records behind the count it began with were appended meanwhile: the pass
// has not reached them yet, and carries them down behind the survivors
// (RemoveRecordsFrom). Records appended once the file was cut stand where
// the cut records stood: the file is told cut when it is shorter than it
// was, or when none of those places holds the entry it held before. An
// append of the very entry that stood there — its name, path and upload
// time — is taken for the old one likewise.
#pragma once

#include <cstdint>
#include <vector>

#include "dos/files.h"
#include "filebase/file_record.h"

// Of a run of a data file's records, one of each per record: the digest of
// its bytes (RecordDigest) and of its entry (EntryDigest).
struct RemovalDigests {
    std::vector<std::uint64_t> Records;
    std::vector<std::uint64_t> Entries;
};

// The digests of the file's records from first to its end (to record end,
// when it is given).
RemovalDigests RemovalDigestsFrom(DosFile &file, std::int64_t first, std::int64_t end = -1);
// The same of records read already, added behind those of digests.
void AddRemovalDigests(RemovalDigests &digests, const FileRecord &entry);

// count: the file's whole records before the removal; records: ascending,
// from 0, all below count; removed: their records as they were, one for
// each; before: count - records[0] of each. True, with written, when the
// file is as the removal leaves it at some moment (written is then where
// the pass goes on, the end state's record count when it is done but for
// the cut); done when it is cut already — every survivor in its place and
// the records the pass left behind them gone, so that what stands behind
// them now was appended since and stays. False when it holds what the
// removal cannot explain, and the removal must not go on.
bool FindRemovalPoint(DosFile &file, std::int64_t count, const std::vector<std::int64_t> &records,
                      const std::vector<FileRecord> &removed, const RemovalDigests &before,
                      std::int64_t &written, bool &done);
