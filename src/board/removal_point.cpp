#include "board/removal_point.h"

#include <algorithm>
#include <cstring>

#include "board/record_digest.h"

namespace {

constexpr std::int64_t LookBlock = 512;
// Beyond this many places the pass may stand at, their endings are not
// compared: the plan is kept.
constexpr std::size_t MostReadings = 1024;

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

bool SameBytes(const FileRecord &a, const FileRecord &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One place the pass may stand at, and what carrying it on from there does
// below it.
struct Reading {
    std::int64_t At = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> Carried;
    std::int64_t Twice = -1; // a survivor rewritten in both its places
};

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
    bool HoldsOldBytes(std::int64_t place) const {
        return Now.Records[At(place)] == Before.Records[At(place)];
    }
    bool HoldsFinalBytes(std::int64_t place) const {
        return place < End && Now.Records[At(place)] == Before.Records[At(Source(place))];
    }
    // Its final record, or (its bytes neither that nor its old one) a
    // rewrite of the final entry.
    bool MayHoldFinal(std::int64_t place) const {
        if (place >= End) return false;
        if (HoldsFinalBytes(place)) return true;
        return !HoldsOldBytes(place) && Now.Entries[At(place)] == Before.Entries[At(Source(place))];
    }
    // The same of the record it held before.
    bool MayHoldOld(std::int64_t place) const {
        if (HoldsOldBytes(place)) return true;
        return !HoldsFinalBytes(place) && Now.Entries[At(place)] == Before.Entries[At(place)];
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

    // Whether place may hold a write of its final record cut short over its
    // old one: as far as its entry shows (entryOnly), or by every byte —
    // then also, in doubt, when its old record is not known exactly.
    bool MayBeCutShortAt(std::int64_t place, bool entryOnly) const {
        FileRecord now, copied, old;
        if (!OldRecord(place, old) && !entryOnly) return true;
        ReadFileRecord(File, place, now);
        ReadFileRecord(File, Source(place), copied);
        return MayBeCutShort(now, copied, old, entryOnly);
    }

    // The survivor at final place q, its old place still standing behind w:
    // false when both are rewritten, else whether q is written again from
    // the old place (the board's rewrite there, or q the last place written,
    // which may be cut short).
    bool WritesAgain(std::int64_t q, std::int64_t w, bool &twice) const {
        const std::int64_t source = Source(q);
        FileRecord now, copied, old;
        ReadFileRecord(File, q, now);
        ReadFileRecord(File, source, copied);
        const std::uint64_t planned = Before.Records[At(source)];
        const bool nowAsPlanned = RecordDigest(now) == planned;
        const bool last = q == w - 1;
        if (RecordDigest(copied) == planned) {
            if (nowAsPlanned || !last) return false;
            // In doubt it is written again: at most the board's rewrite of
            // this one place is lost, never a record cut short kept.
            return !OldRecord(q, old) || MayBeCutShort(now, copied, old, false);
        }
        if (nowAsPlanned) return true;
        if (SameBytes(now, copied)) return false;
        if (last && OldRecord(q, old) && MayBeCutShort(now, copied, old, false)) return true;
        twice = true;
        return false;
    }

    Reading ReadingAt(std::int64_t w) const {
        Reading reading;
        reading.At = w;
        for (std::int64_t q = w - 1; q >= First && Source(q) >= w; --q) {
            // The old place is the one the pass may have begun writing: not
            // a whole record to go by.
            if (Source(q) == w && w < End && !HoldsOldBytes(w) && MayBeCutShortAt(w, false))
                continue;
            bool twice = false;
            if (WritesAgain(q, w, twice)) reading.Carried.emplace_back(q, Source(q));
            if (twice) reading.Twice = q;
        }
        return reading;
    }

    // The digest a place ends with, carried on from reading.
    std::uint64_t Ending(const Reading &reading, std::int64_t place) const {
        if (place >= reading.At) return Now.Records[At(Source(place))];
        for (const auto &[to, from] : reading.Carried)
            if (to == place) return Now.Records[At(from)];
        return Now.Records[At(place)];
    }
};

enum class Cut { Made, NotMade, Either };

// With every survivor's entry in its place, whether the file is cut already:
// shorter than it was, or no place behind the survivors holding what it held
// before. A place that holds its old bytes is still to be cut. One that holds
// only its old entry (other counters) may be its record rewritten before the
// cut or an entry alike appended after it: Either, seen the first such place.
Cut CutAlready(const Removal &removal, std::int64_t length, std::int64_t &seen) {
    if (length < removal.Count) return Cut::Made;
    seen = -1;
    for (std::int64_t p = removal.End; p < removal.Count; ++p) {
        if (removal.HoldsOldBytes(p)) return Cut::NotMade;
        if (seen < 0 && removal.MayHoldOld(p)) seen = p;
    }
    return seen < 0 ? Cut::Made : Cut::Either;
}

// Of the readings, one whose ending is every other's; TwoReadings otherwise.
RemovalFound ChooseReading(const Removal &removal, const std::vector<Reading> &readings,
                           RemovalPoint &point) {
    const Reading &chosen = readings.back();
    const auto show = [&point](RemovalFound found, std::int64_t place) {
        point.Seen = place;
        return found;
    };
    if (readings.size() == 1)
        return chosen.Twice < 0 ? RemovalFound::Found
                                : show(RemovalFound::ChangedTwice, chosen.Twice);
    if (readings.size() > MostReadings) return show(RemovalFound::TwoReadings, chosen.At);
    // Below the lowest place carried from, and from the highest reading on,
    // every reading ends alike.
    std::int64_t low = readings.front().At;
    while (low > removal.First && removal.Source(low - 1) >= readings.front().At)
        --low;
    for (const Reading &reading : readings) {
        if (reading.Twice >= 0) return show(RemovalFound::TwoReadings, reading.Twice);
        for (std::int64_t p = low; p < chosen.At; ++p)
            if (removal.Ending(reading, p) != removal.Ending(chosen, p))
                return show(RemovalFound::TwoReadings, p);
    }
    return RemovalFound::Found;
}

} // namespace

RemovalFound FindRemovalPoint(DosFile &file, std::int64_t count,
                              const std::vector<std::int64_t> &records,
                              const std::vector<FileRecord> &removed, const RemovalDigests &before,
                              RemovalPoint &point) {
    point = RemovalPoint{};
    if (records.empty()) {
        point.Written = count;
        point.Done = DosFileSize(file) >= count;
        return point.Done ? RemovalFound::Found : RemovalFound::Unexplained;
    }
    const std::int64_t first = records.front();
    if (first < 0 || first >= count || removed.size() != records.size() ||
        std::ssize(before.Records) != count - first ||
        before.Entries.size() != before.Records.size())
        return RemovalFound::Unexplained;
    Removal removal{file, records, removed, before, first, count, 0, {}, {}};
    std::size_t next = 0;
    for (std::int64_t p = first; p < count; ++p) {
        if (next < records.size() && records[next] == p)
            ++next;
        else
            removal.From.push_back(p);
    }
    if (next != records.size()) return RemovalFound::Unexplained;
    const std::int64_t end = first + std::ssize(removal.From);
    removal.End = end;
    const std::int64_t length = DosFileSize(file);
    if (length < first) return RemovalFound::Unexplained;
    // What lies behind count was appended meanwhile and is not the pass's.
    removal.Now = RemovalDigestsFrom(file, first, count);
    const std::int64_t seen = std::min(length, count);

    // Below highest every place may hold its final record.
    std::int64_t highest = first;
    while (highest < std::min(seen, end) && removal.MayHoldFinal(highest))
        ++highest;
    // Every survivor in its place, and the records the pass left behind them
    // gone: whatever stands there now was appended since.
    std::int64_t alike = -1;
    const Cut cut = highest == end ? CutAlready(removal, length, alike) : Cut::NotMade;
    const auto done = [&point, end] {
        point.Written = end;
        point.Done = true;
        return RemovalFound::Found;
    };
    if (cut == Cut::Made) return done();
    // Before the cut the file keeps its length, and from w on every place
    // holds what it held before — but w itself, which the pass may have half
    // written, unless it is the end state's end, which it never writes.
    if (length < count) return RemovalFound::Unexplained;
    std::int64_t lowest = count;
    while (lowest > first && removal.MayHoldOld(lowest - 1))
        --lowest;
    std::vector<Reading> readings;
    for (std::int64_t w = std::max(first, lowest - 1); w <= highest; ++w) {
        // A place that may hold its final entry is written already (and
        // maybe written again, ReadingAt), not half written.
        const bool explained = w >= lowest || (w < end && !removal.MayHoldFinal(w) &&
                                               removal.MayBeCutShortAt(w, true));
        if (explained) readings.push_back(removal.ReadingAt(w));
        if (readings.size() > MostReadings) break;
    }
    if (readings.empty()) return cut == Cut::Either ? done() : RemovalFound::Unexplained;
    // Cut, the place holds an entry alike appended since; not, its record
    // rewritten: the one keeps it, the other cuts it.
    if (cut == Cut::Either) {
        point.Seen = alike;
        return RemovalFound::TwoReadings;
    }
    const RemovalFound found = ChooseReading(removal, readings, point);
    if (found != RemovalFound::Found) return found;
    point.Written = readings.back().At;
    point.Carried = readings.back().Carried;
    return found;
}

RemovalEnd CarryOnRemoval(DosFile &file, const std::vector<std::int64_t> &records,
                          const RemovalPoint &point, std::int64_t count,
                          const RecordsAppended &appended, bool giveUpWhenFull) {
    for (const auto &[to, from] : point.Carried) {
        FileRecord entry;
        ReadFileRecord(file, from, entry);
        if (!WriteFileRecords(file, to, &entry, 1, giveUpWhenFull)) return RemovalEnd::DiskFull;
    }
    return RemoveRecordsFrom(file, records, point.Written, count, appended, giveUpWhenFull);
}
