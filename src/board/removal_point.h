// How far a removal of records (RemoveRecords) from a data file got, told from
// the file alone, after the process that ran it was killed. The pass that
// removes them leaves, at every moment, the places below some w holding their
// final records and the places from w on the ones they held before (w itself
// may be half written: the first bytes of its final record over the rest of
// its old one); then it cuts the file. Given the record numbers removed,
// their records, and the digests of the records from the first of them to
// the end as they were before, the file's records show w, and
// CarryOnRemoval carries the pass on from there. A pass that runs in the
// process that planned it knows w at every step and never looks here.
//
// A place is told by its record's bytes first: one holding exactly the record
// the plan gives it before, or exactly its final one, is that. The board
// rewrites a record's counters meanwhile (a download raises Downloads), so a
// place whose bytes are neither is told by the entry it holds (EntryDigest:
// every byte but the counters): a rewrite of the record that stood there
// before, or of its final one; any other record is another entry. Entries
// alike (equal but for the counters) are told apart by their bytes and their
// places alone; where the file admits two readings that would end in other
// records, nothing is decided (TwoReadings) — so too where every place behind
// the survivors holds its old entry but not its old bytes, which is either its
// record rewritten before the cut or an entry alike appended after it.
//
// A survivor the pass copied to its final place still stands at its old place
// until the pass reaches it. If the board rewrote it there since, that copy
// is the board's and is carried to its final place before the pass goes on;
// if it rewrote the final copy, that one stays; if it rewrote both
// differently, nothing is decided (ChangedTwice). The last place written may
// have been cut short with its final entry complete: it is written again
// unless its bytes show a rewrite and cannot be a write cut short. A place
// holding another entry altogether, or a file shorter than the pass leaves,
// is what the removal cannot explain.
//
// Records behind the count it began with were appended meanwhile: the pass
// has not reached them yet, and carries them down behind the survivors
// (RemoveRecordsFrom). Records appended once the file was cut stand where
// the cut records stood: the file is told cut when it is shorter than it
// was, or when none of those places holds the record or entry it held
// before.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "board/data_file.h"
#include "board/file_record.h"
#include "dos/files.h"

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

enum class RemovalFound {
    Found,        // the point below says where the pass stands
    Unexplained,  // the file holds what the removal cannot explain
    TwoReadings,  // entries alike leave two places the pass may stand at, ending apart
    ChangedTwice, // a survivor rewritten both at its old place and at its final one
};

struct RemovalPoint {
    std::int64_t Written = 0; // where the pass goes on
    bool Done = false;        // cut already: what stands behind the survivors was appended since
    // Final places written again, before the pass goes on, from the old place
    // beside each: (final place, old place).
    std::vector<std::pair<std::int64_t, std::int64_t>> Carried;
    std::int64_t Seen = -1; // TwoReadings, ChangedTwice: the place that shows it
};

// count: the file's whole records before the removal; records: ascending,
// from 0, all below count; removed: their records as they were, one for
// each; before: count - records[0] of each.
RemovalFound FindRemovalPoint(DosFile &file, std::int64_t count,
                              const std::vector<std::int64_t> &records,
                              const std::vector<FileRecord> &removed, const RemovalDigests &before,
                              RemovalPoint &point);
// The pass carried on from the point found (a point not Done): the places
// Carried written first, then RemoveRecordsFrom, which says how it ended.
RemovalEnd CarryOnRemoval(DosFile &file, const std::vector<std::int64_t> &records,
                          const RemovalPoint &point, std::int64_t count,
                          const RecordsAppended &appended, bool giveUpWhenFull = false);
