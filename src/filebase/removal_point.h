// How far a removal of records (RemoveRecords) from a data file got, told from
// the file alone. The pass that removes them leaves, at every moment, the
// places below some w holding their final records and the places from w on
// the ones they held before (w itself may be half written); then it cuts the
// file. Given the record numbers removed and the digests (RecordDigest) of
// the records from the first of them to the end as they were before, the
// file's records show w, and RemoveRecordsFrom carries the pass on from there.
// A record that matches its final digest by coincidence is harmless: its
// bytes are the ones it ends with. Records behind the count it began with
// were appended meanwhile: the pass has not reached them yet, and carries
// them down behind the survivors (RemoveRecordsFrom). Records appended once
// the file was cut stand where the cut records stood: the file is told cut
// when it is shorter than it was, or when none of those places holds the
// entry it held before (IsSameEntry: a record the board rewrote there since
// is still the old one, and the plan stops as unexplained rather than take
// it for an append). An append of the very entry that stood there — its
// name, path and upload time — is taken for the old one likewise.
#pragma once

#include <cstdint>
#include <vector>

#include "dos/files.h"
#include "filebase/file_record.h"

// The digests of the file's records from first to its end (to record end,
// when it is given).
std::vector<std::uint64_t> RecordDigestsFrom(DosFile &file, std::int64_t first,
                                             std::int64_t end = -1);

// count: the file's whole records before the removal; records: ascending,
// from 0, all below count; removed: their records as they were, one for
// each; digests: count - records[0] of them. True, with
// written, when the file is as the removal leaves it at some moment (written
// is then the end state's record count when it is done but for the cut);
// done when it is cut already — every survivor in its place and the records
// the pass left behind them gone, so that what stands behind them now was
// appended since and stays. False when it holds what the removal cannot
// explain — some record neither what it was nor what it becomes, fewer
// records than the pass leaves — and the removal must not go on.
bool FindRemovalPoint(DosFile &file, std::int64_t count, const std::vector<std::int64_t> &records,
                      const std::vector<FileRecord> &removed,
                      const std::vector<std::uint64_t> &digests, std::int64_t &written,
                      bool &done);
