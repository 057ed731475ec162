/*
 * Does a plan's work on the records of the open data files: appends moved entries to the
 * destination, tells from the files how far an earlier run got, and removes the entries from the
 * source. CountRecorded matches the destination's tail against the plan, and LookAtSource finds
 * the removal point from the plan's digests. CarryRewritesToDest reads source records that the
 * removal takes away, so it has to run before RemoveFromSource.
 */
#include "plan/record_steps.h"

#include "board/data_file.h"
#include "board/record_digest.h"

// Matches the records behind the old end with the plan's entries in plan order, skipping foreign
// ones. With 10 records at the start and then A, X, B, a plan of A and B gives recorded 2 and
// places 10 and 12; places[k] belongs to Entries[k]. An entry standing ahead of its predecessor is
// not counted.
bool CountRecorded(DosFile &dest, const Plan &plan, std::size_t &recorded,
                   std::vector<std::int64_t> &places) {
    // The division drops a partial record, so the search starts where the first whole record could
    // have been appended.
    const std::int64_t start = plan.Dest.StartBytes / static_cast<std::int64_t>(sizeof(FileRecord));
    const std::int64_t length = DosFileSize(dest);
    recorded = 0;
    places.clear();
    // A destination shorter than at the start has lost records, which no step of the plan
    // explains.
    if (length < start) return false;
    for (std::int64_t r = start; r < length && recorded < plan.Entries.size(); ++r) {
        FileRecord there;
        ReadFileRecord(dest, r, there);
        // The entry, whatever the board rewrote in it since (a download).
        if (IsSameEntry(there, RecordAfter(plan, plan.Entries[recorded]))) {
            ++recorded;
            places.push_back(r);
        }
    }
    const std::int64_t bytes = DosFileBytes(dest);
    const bool partial = bytes != length * static_cast<std::int64_t>(sizeof(FileRecord));
    // A partial record at the end is accepted just when it was there before: no entry recorded and
    // the length in bytes unchanged.
    return !partial || (recorded == 0 && bytes == plan.Dest.StartBytes);
}

bool RecordEntry(DosFile &source, DosFile &dest, const Plan &plan, const PlannedEntry &entry,
                 bool giveUpWhenFull) {
    FileRecord now;
    ReadFileRecord(source, entry.Record, now);
    // The source record as it is now is preferred, so what the board rewrote since the plan goes
    // along. If another entry stands at that place, the planned bytes are used.
    FileRecord after = IsSameEntry(now, entry.Before) ? now : entry.Before;
    after.FilePath.Assign(plan.DestPath);
    if (giveUpWhenFull) return AppendFileRecordUnlessFull(dest, after);
    AppendFileRecord(dest, after);
    return true;
}

void CutPartialRecord(DosFile &file) {
    const std::int64_t whole = DosFileSize(file);
    if (DosFileBytes(file) == whole * static_cast<std::int64_t>(sizeof(FileRecord))) return;
    // The seek sets the place where the truncation cuts: right behind the last whole record.
    SeekDosFile(file, whole);
    TruncateDosFile(file);
}

namespace {

// Carry: the source was rewritten and the destination still holds what was planned. Twice: both
// were rewritten, differently, and neither may overwrite the other. None: there is nothing to
// bring over.
enum class DestCarry { None, Carry, Twice };

// A moved entry recorded at place in the destination, its source record
// still standing: whether the board's rewrite of the source record goes to
// the destination (carried, with the destination's FilePath, into after).
DestCarry DestCarryOf(DosFile &source, DosFile &dest, const Plan &plan, const PlannedEntry &entry,
                      std::int64_t place, FileRecord &after) {
    FileRecord now, there;
    ReadFileRecord(source, entry.Record, now);
    // Here after is still blank; it is filled only when the source holds a rewrite of this same
    // entry.
    if (RecordDigest(now) == RecordDigest(entry.Before) || !IsSameEntry(now, entry.Before))
        return DestCarry::None;
    after = now;
    after.FilePath.Assign(plan.DestPath);
    ReadFileRecord(dest, place, there);
    const std::uint64_t landed = RecordDigest(there);
    if (landed == RecordDigest(RecordAfter(plan, entry))) return DestCarry::Carry;
    // With P planned and the source now Q, a destination holding P gives Carry, Q gives None as
    // the rewrite has already landed, and any third state gives Twice.
    return landed == RecordDigest(after) ? DestCarry::None : DestCarry::Twice;
}

// The entries standing in both data files: those recorded whose source
// record lies at or behind the place the removal goes on from.
template <typename Each>
bool ForEachStandingTwice(DosFile &source, DosFile &dest, const Plan &plan,
                          const RemovalPoint &point, Each each) {
    // False means the destination could not be explained; a walk that each stops early by
    // returning false still ends in true.
    std::size_t recorded = 0;
    std::vector<std::int64_t> places;
    if (!CountRecorded(dest, plan, recorded, places)) return false;
    if (point.Done) return true;
    for (std::size_t k = 0; k < recorded; ++k) {
        const PlannedEntry &entry = plan.Entries[k];
        // The removal has already passed these. With entries at 3, 7 and 9 and Written at 7, 3 is
        // skipped and 7 and 9 are visited.
        if (entry.Record < point.Written) continue;
        FileRecord after;
        if (!each(entry, places[k], DestCarryOf(source, dest, plan, entry, places[k], after),
                  after))
            return true;
    }
    return true;
}

std::string NameAt(DosFile &source, std::int64_t place) {
    FileRecord entry;
    ReadFileRecord(source, place, entry);
    return entry.DosName.Text();
}

} // namespace

void LookAtSource(DosFile &source, DosFile &dest, const Plan &plan, SourceLook &look) {
    look = SourceLook{};
    look.Found = FindRemovalPoint(source, plan.SourceRecords, RemovedRecords(plan),
                                  RemovedEntries(plan), plan.Digests, look.Point);
    const std::string &file = plan.Source.DosName;
    switch (look.Found) {
    case RemovalFound::Found:
        break;
    case RemovalFound::Unexplained:
        look.Problem = "Data File Changed: " + file;
        return;
    case RemovalFound::TwoReadings:
        look.Problem = "Entries Alike: " + NameAt(source, look.Point.Seen) + " in " + file;
        return;
    case RemovalFound::ChangedTwice:
        look.Problem = "Changed in Two Places: " + NameAt(source, look.Point.Seen);
        return;
    }
    // A deletion has no destination to read.
    if (!IsMove(plan)) return;
    ForEachStandingTwice(
        source, dest, plan, look.Point,
        [&look](const PlannedEntry &entry, std::int64_t, DestCarry carry, const FileRecord &) {
            if (carry != DestCarry::Twice) return true;
            // Turns a source that was explained by itself into a refusal, because finishing would
            // lose one of the two rewrites.
            look.Found = RemovalFound::ChangedTwice;
            look.Problem = "Changed in Two Places: " + entry.Before.DosName.Text();
            return false;
        });
}

bool RemovalNotBegun(DosFile &source, const Plan &plan, RemovalPoint &point) {
    point = RemovalPoint{};
    // The removal would start at the first entry's record; with no entries it is put at the end,
    // where nothing is left to do.
    point.Written = plan.Entries.empty() ? plan.SourceRecords : plan.Entries.front().Record;
    // A longer source is accepted, as the board may have appended records; a shorter one is not.
    if (DosFileSize(source) < plan.SourceRecords) return false;
    if (!IsMove(plan) || plan.Entries.empty()) return true;
    // A move's files took their time: each place is looked at again, by
    // place, for the entry it held.
    const RemovalDigests now = RemovalDigestsFrom(source, point.Written, plan.SourceRecords);
    // Entry digests are compared, not record digests: what counts is which entry stands at each
    // place, not whether its bytes are the same.
    return now.Entries == plan.Digests.Entries;
}

bool CarryRewritesToDest(DosFile &source, DosFile &dest, const Plan &plan,
                         const RemovalPoint &point, bool giveUpWhenFull) {
    bool written = false, full = false;
    ForEachStandingTwice(
        source, dest, plan, point,
        [&](const PlannedEntry &, std::int64_t place, DestCarry carry, const FileRecord &after) {
            if (carry != DestCarry::Carry) return true;
            // Set before the write is tried, but a full disk returns ahead of the flush below.
            // Entries carried before that read as None on a later pass, so repeating the call is
            // harmless.
            written = true;
            full = !WriteFileRecords(dest, place, &after, 1, giveUpWhenFull);
            return !full;
        });
    if (full) return false;
    if (!written) return true;
    // Flushed before the caller goes on to the source, whose records are until then the other copy
    // of these rewrites.
    if (giveUpWhenFull) return FlushDosFileUnlessFull(dest);
    FlushDosFile(dest);
    return true;
}

RemovalEnd RemoveFromSource(DosFile &source, Plan &plan, const RemovalPoint &point,
                            bool giveUpWhenFull) {
    if (plan.Entries.empty() || point.Done) return RemovalEnd::Done;
    // Takes records appended since into the plan before the removal moves them. If SourceRecords
    // is 100 and the source now has 103, the digests of records 100 to 102 are added and
    // SourceRecords becomes 103. False stops the removal for a full disk.
    const auto joinPlan = [&source, &plan, giveUpWhenFull](std::int64_t count, std::int64_t now) {
        const RemovalDigests more = RemovalDigestsFrom(source, count, now);
        RemovalDigests &digests = plan.Digests;
        const std::size_t had = digests.Records.size();
        digests.Records.insert(digests.Records.end(), more.Records.begin(), more.Records.end());
        digests.Entries.insert(digests.Entries.end(), more.Entries.begin(), more.Entries.end());
        plan.SourceRecords = now;
        if (!giveUpWhenFull) {
            ReplacePlan(plan);
            return true;
        }
        const OwnFileReplaced replaced = ReplacePlanUnlessFull(plan);
        if (replaced == OwnFileReplaced::Whole) return true;
        // Once the new plan stands it is the one the next start reads.
        if (replaced == OwnFileReplaced::FullAfterRename) return false;
        // The old plan still stands on the disk, so the one in memory goes back to match it: the
        // added digests are dropped and the old count returns.
        digests.Records.resize(had);
        digests.Entries.resize(had);
        plan.SourceRecords = count;
        return false;
    };
    return CarryOnRemoval(source, RemovedRecords(plan), point, plan.SourceRecords, joinPlan,
                          giveUpWhenFull);
}
