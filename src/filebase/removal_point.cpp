#include "filebase/removal_point.h"

#include <algorithm>
#include <cstring>

#include "filebase/data_file.h"
#include "filebase/record_digest.h"

namespace {

constexpr std::int64_t LookBlock = 512;

} // namespace

void AddRemovalDigests(RemovalDigests &digests, const FileRecord &entry) {
    digests.Records.push_back(RecordDigest(entry));
    digests.Entries.push_back(EntryDigest(entry));
}

RemovalDigests RemovalDigestsFrom(DosFile &file, std::int64_t first, std::int64_t end) {
    const std::int64_t whole = DosFileSize(file);
    const std::int64_t count = end < 0 ? whole : std::min(end, whole);
    RemovalDigests digests;
    if (first >= count) return digests;
    digests.Records.reserve(static_cast<std::size_t>(count - first));
    digests.Entries.reserve(static_cast<std::size_t>(count - first));
    std::vector<FileRecord> block(static_cast<std::size_t>(LookBlock));
    SeekDosFile(file, first);
    for (std::int64_t done = first; done < count;) {
        const std::int64_t n = std::min(LookBlock, count - done);
        ReadFileRecords(file, block.data(), static_cast<std::size_t>(n));
        for (std::int64_t k = 0; k < n; ++k)
            AddRemovalDigests(digests, block[static_cast<std::size_t>(k)]);
        done += n;
    }
    return digests;
}

namespace {

// Whether now may be what a write of written over before leaves when it is
// cut short: its first bytes written's, the rest before's — every byte of
// it, or (entryOnly) the bytes its entry is told by.
bool MayBeCutShort(const FileRecord &now, const FileRecord &written, const FileRecord &before,
                   bool entryOnly) {
    FileRecord part = before;
    auto *to = reinterpret_cast<unsigned char *>(&part);
    const auto *from = reinterpret_cast<const unsigned char *>(&written);
    for (std::size_t k = 0;; ++k) {
        if (entryOnly ? IsSameEntry(now, part) : std::memcmp(&now, &part, sizeof part) == 0)
            return true;
        if (k == sizeof part) return false;
        to[k] = from[k];
    }
}

// A removal as its plan has it beside the file as it is now, place by place
// from the first record removed on.
struct Removal {
    DosFile &File;
    const std::vector<std::int64_t> &Records;
    const std::vector<FileRecord> &Removed;
    const RemovalDigests &Before;
    std::int64_t First = 0, Count = 0, End = 0;
    std::vector<std::int64_t> From; // by final place: the place its record held before
    RemovalDigests Now;             // up to Count, or to the file's end before it

    std::size_t At(std::int64_t place) const { return static_cast<std::size_t>(place - First); }
    std::int64_t Source(std::int64_t place) const { return From[At(place)]; }
    bool HoldsOldEntry(std::int64_t place) const {
        return Now.Entries[At(place)] == Before.Entries[At(place)];
    }
    bool HoldsOldBytes(std::int64_t place) const {
        return Now.Records[At(place)] == Before.Records[At(place)];
    }
    bool HoldsFinalEntry(std::int64_t place) const {
        return Now.Entries[At(place)] == Before.Entries[At(Source(place))];
    }
    bool HoldsFinalBytes(std::int64_t place) const {
        return Now.Records[At(place)] == Before.Records[At(Source(place))];
    }

    // The record that stood at place: a removed one from the plan, a
    // survivor from its final place below. False when those are no longer
    // its bytes exactly (a survivor rewritten since: its entry still).
    bool OldRecord(std::int64_t place, FileRecord &old) const {
        const auto gone = std::lower_bound(Records.begin(), Records.end(), place);
        const std::int64_t below = gone - Records.begin();
        if (gone != Records.end() && *gone == place)
            old = Removed[static_cast<std::size_t>(below)];
        else
            ReadFileRecord(File, place - below, old);
        return RecordDigest(old) == Before.Records[At(place)];
    }

    // Place, not yet holding its final entry, holds what a write of it cut
    // short may leave, as far as its entry shows.
    bool MayBeHalfWritten(std::int64_t place) const {
        FileRecord now, copied, old;
        ReadFileRecord(File, place, now);
        ReadFileRecord(File, Source(place), copied);
        OldRecord(place, old);
        return MayBeCutShort(now, copied, old, true);
    }

    // Whether the pass writes place, the last one it wrote, again: it may
    // have been cut short with its final entry complete, or the record it
    // was copied from may have been rewritten since.
    bool WritesAgain(std::int64_t place) const {
        const std::int64_t source = Source(place);
        // That record is read again, so it must be whole: not the next
        // place when the pass may have begun writing that one.
        if (source == place + 1 && source < End && !HoldsOldBytes(source)) return false;
        FileRecord now, copied, old;
        ReadFileRecord(File, source, copied);
        const bool copiedAsPlanned = RecordDigest(copied) == Before.Records[At(source)];
        if (HoldsFinalBytes(place)) return !copiedAsPlanned;
        // In doubt it is written again: at most the board's rewrite of this
        // one place is lost, never a record cut short kept.
        if (!copiedAsPlanned || !OldRecord(place, old)) return true;
        ReadFileRecord(File, place, now);
        return MayBeCutShort(now, copied, old, false);
    }
};

// With every survivor's entry in its place, whether the file is cut already:
// shorter than it was, or no place behind the survivors holding the entry it
// held before. A place that holds its old entry, rewritten or not, is still
// to be cut.
bool CutAlready(const Removal &removal, std::int64_t length) {
    if (length < removal.Count) return true;
    for (std::int64_t p = removal.End; p < removal.Count; ++p)
        if (removal.HoldsOldEntry(p)) return false;
    return true;
}

} // namespace

bool FindRemovalPoint(DosFile &file, std::int64_t count, const std::vector<std::int64_t> &records,
                      const std::vector<FileRecord> &removed, const RemovalDigests &before,
                      std::int64_t &written, bool &done) {
    done = false;
    if (records.empty()) {
        written = count;
        done = DosFileSize(file) >= count;
        return done;
    }
    const std::int64_t first = records.front();
    if (first < 0 || first >= count || removed.size() != records.size() ||
        std::ssize(before.Records) != count - first ||
        before.Entries.size() != before.Records.size())
        return false;
    Removal removal{file, records, removed, before, first, count, 0, {}, {}};
    std::size_t next = 0;
    for (std::int64_t p = first; p < count; ++p) {
        if (next < records.size() && records[next] == p)
            ++next;
        else
            removal.From.push_back(p);
    }
    if (next != records.size()) return false;
    const std::int64_t end = first + std::ssize(removal.From);
    removal.End = end;
    const std::int64_t length = DosFileSize(file);
    if (length < first) return false;
    // What lies behind count was appended meanwhile and is not the pass's.
    removal.Now = RemovalDigestsFrom(file, first, count);
    const std::int64_t seen = std::min({length, count, end});

    std::int64_t w = first;
    while (w < seen && removal.HoldsFinalEntry(w))
        ++w;
    // Every survivor in its place, and the records the pass left behind them
    // gone: whatever stands there now was appended since.
    if (w == end && CutAlready(removal, length)) {
        written = end;
        done = true;
        return true;
    }
    // Before the cut the file keeps its length, and from w on every place
    // holds the entry it held before — but w itself, which the pass may have
    // half written, unless it is the end state's end, which it never writes.
    if (length < count) return false;
    for (std::int64_t p = w == end ? w : w + 1; p < count; ++p)
        if (!removal.HoldsOldEntry(p)) return false;
    if (w < end && !removal.HoldsOldEntry(w) && !removal.MayBeHalfWritten(w)) return false;
    // The place below w holds its final entry; its bytes may still be a
    // write cut short.
    written = w > first && removal.WritesAgain(w - 1) ? w - 1 : w;
    return true;
}
