/*
 * Carries out and checks a plan's steps on the data files. What has been done is read from the
 * files themselves, by comparing records behind the destination's old length and by finding the
 * removal point in the source, so a step can be taken up again after a stop. Only the removal may
 * alter the plan, when the source has grown meanwhile.
 */
#include "transfer/record_steps.h"

#include "filebase/data_file.h"
#include "filebase/record_digest.h"
#include "filebase/removal_point.h"

bool CountRecorded(DosFile &dest, const Plan &plan, std::size_t &recorded) {
    const std::int64_t start = plan.Dest.StartBytes / static_cast<std::int64_t>(sizeof(FileRecord));
    const std::int64_t length = DosFileSize(dest);
    recorded = 0;
    if (length < start) return false;
    // One pass matches the entries in order. For planned A, B and appended A, X, B the count goes
    // to 1, stays there at X and reaches 2 at B.
    for (std::int64_t r = start; r < length && recorded < plan.Entries.size(); ++r) {
        FileRecord there;
        ReadFileRecord(dest, r, there);
        // The entry, whatever the board rewrote in it since (a download).
        if (IsSameEntry(there, RecordAfter(plan, plan.Entries[recorded]))) ++recorded;
    }
    return true;
}

void RecordEntry(DosFile &dest, const Plan &plan, const PlannedEntry &entry) {
    AppendFileRecord(dest, RecordAfter(plan, entry));
}

// DosFileSize counts whole records and DosFileBytes bytes, so a difference is the tail of an
// unfinished record, and the cut is made right behind the last whole one.
void CutPartialRecord(DosFile &file) {
    const std::int64_t whole = DosFileSize(file);
    if (DosFileBytes(file) == whole * static_cast<std::int64_t>(sizeof(FileRecord))) return;
    SeekDosFile(file, whole);
    TruncateDosFile(file);
}

bool RemoveFromSource(DosFile &source, Plan &plan) {
    if (plan.Entries.empty()) return true;
    const std::vector<std::int64_t> records = RemovedRecords(plan);
    std::int64_t written = 0;
    bool done = false;
    if (!FindRemovalPoint(source, plan.SourceRecords, records, RemovedEntries(plan), plan.Digests,
                          written, done))
        return false;
    if (done) return true;
    // Extends the plan in memory and then on the disk; digests and count must grow together, as
    // FindRemovalPoint is given both.
    const auto joinPlan = [&source, &plan](std::int64_t count, std::int64_t now) {
        const RemovalDigests more = RemovalDigestsFrom(source, count, now);
        RemovalDigests &digests = plan.Digests;
        digests.Records.insert(digests.Records.end(), more.Records.begin(), more.Records.end());
        digests.Entries.insert(digests.Entries.end(), more.Entries.begin(), more.Entries.end());
        plan.SourceRecords = now;
        ReplacePlan(plan);
    };
    RemoveRecordsFrom(source, records, written, plan.SourceRecords, joinPlan);
    return true;
}

// The same search as in RemoveFromSource, without the writing; the position found is not passed
// on.
bool LookAtSource(DosFile &source, const Plan &plan, bool &done) {
    std::int64_t written = 0;
    return FindRemovalPoint(source, plan.SourceRecords, RemovedRecords(plan), RemovedEntries(plan),
                            plan.Digests, written, done);
}
