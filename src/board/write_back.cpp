#include "board/write_back.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

#include "board/data_file.h"
#include "board/offline_lookups.h"
#include "board/record_digest.h"
#include "dos/locks.h"

namespace {

// A field of FileRecord as bytes: where it starts and how long it is.
struct FieldSpan {
    std::size_t Offset;
    std::size_t Size;
};

#define FIELD_SPAN(field) (FieldSpan{offsetof(FileRecord, field), sizeof(FileRecord::field)})
constexpr FieldSpan Fields[] = {
    FIELD_SPAN(Uploader),         FIELD_SPAN(UploadStamp), FIELD_SPAN(ValidationStamp),
    FIELD_SPAN(DosName),          FIELD_SPAN(Password),    FIELD_SPAN(FilePath),
    FIELD_SPAN(Points),           FIELD_SPAN(ByteSize),    FIELD_SPAN(Description),
    FIELD_SPAN(Downloads),        FIELD_SPAN(Reserved1),   FIELD_SPAN(Reserved2),
    FIELD_SPAN(FullName),         FIELD_SPAN(DiskNumber),  FIELD_SPAN(DiskCount),
    FIELD_SPAN(ValidationPoints), FIELD_SPAN(PrivateFor),
};
#undef FIELD_SPAN

constexpr bool FieldsCoverTheRecord() {
    std::size_t end = 0;
    for (const FieldSpan &f : Fields) {
        if (f.Offset != end) return false;
        end += f.Size;
    }
    return end == sizeof(FileRecord);
}
static_assert(FieldsCoverTheRecord(), "every byte of a record belongs to one field");

const unsigned char *BytesOf(const FileRecord &r, const FieldSpan &f) {
    return reinterpret_cast<const unsigned char *>(&r) + f.Offset;
}

bool SameField(const FileRecord &a, const FileRecord &b, const FieldSpan &f) {
    return std::memcmp(BytesOf(a, f), BytesOf(b, f), f.Size) == 0;
}

constexpr std::int64_t RecordBytes = sizeof(FileRecord);

// Records read at a time when the whole file is looked through.
constexpr std::int64_t ScanBlock = 512;

bool SameBytes(const FileRecord &a, const FileRecord &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Calls look(place, record) for every whole record of the file as it is now,
// in order; a file cut meanwhile ends the look where the read ends.
void LookThroughRecords(DosFile &file,
                        const std::function<void(std::int64_t, const FileRecord &)> &look) {
    const std::int64_t count = DosFileSize(file);
    std::vector<FileRecord> block(static_cast<std::size_t>(ScanBlock));
    for (std::int64_t first = 0; first < count; first += ScanBlock) {
        const std::int64_t n = std::min(ScanBlock, count - first);
        SeekDosFile(file, first);
        const std::size_t bytes =
            ReadDosBlock(file, block.data(), static_cast<std::size_t>(n) * sizeof(FileRecord));
        const std::size_t got = bytes / sizeof(FileRecord);
        for (std::size_t k = 0; k < got; ++k)
            look(first + static_cast<std::int64_t>(k), block[k]);
        if (got < static_cast<std::size_t>(n)) return;
    }
}

// The operator's fields put into now, the record as the file holds it;
// true when one of them replaced what another program wrote meanwhile.
bool PutEditInto(const FileRecord &now, const FileRecord &baseline, const FileRecord &edited,
                 FileRecord &written) {
    written = now;
    bool overOther = false;
    for (const FieldSpan &f : Fields) {
        if (SameField(edited, baseline, f)) continue;
        if (!SameField(now, baseline, f) && !SameField(now, edited, f)) overOther = true;
        std::memcpy(reinterpret_cast<unsigned char *>(&written) + f.Offset, BytesOf(edited, f),
                    f.Size);
    }
    return overOther;
}

// The record is written whole, at once: the file's bytes with the operator's
// fields put in. Nothing changed, nothing to write.
bool WriteEditAt(DosFile &file, std::int64_t record, const FileRecord &now,
                 const FileRecord &baseline, const FileRecord &edited, FileRecord &written) {
    const bool overOther = PutEditInto(now, baseline, edited, written);
    if (!SameBytes(written, now)) WriteFileRecord(file, record, written);
    return overOther;
}

// Where the entry stands in the file as it is now, or why it cannot be told.
struct EntryPlace {
    WriteBackResult Result; // Written (found), Changed or Ambiguous
    std::int64_t Record = -1;
    FileRecord Now{};
};

// The records alike the entry at its form's opening still stand where they
// stood, as they were: none of them has moved into the entry's place, and
// none of them is the entry.
bool AlikeStayed(DosFile &file, const LoadedEntry &loaded) {
    const std::int64_t count = DosFileSize(file);
    for (const AlikeRecord &a : loaded.Alike) {
        if (a.Record >= count) return false;
        FileRecord now;
        ReadFileRecord(file, a.Record, now);
        if (RecordDigest(now) != a.Digest) return false;
    }
    return true;
}

EntryPlace FindEntryPlace(DosFile &file, const LoadedEntry &loaded) {
    const std::int64_t home = loaded.Record;
    const bool stayed = AlikeStayed(file, loaded);
    const std::uint64_t digest = RecordDigest(loaded.Baseline);
    bool twin = false; // a record alike held the very bytes of the entry
    for (const AlikeRecord &a : loaded.Alike)
        twin = twin || a.Digest == digest;
    std::vector<std::int64_t> exact;     // records of the baseline's bytes
    std::vector<std::int64_t> rewritten; // records of its entry, other bytes
    FileRecord homeNow{};                // the record at its place, as it is now
    std::size_t next = 0;                // the next of loaded.Alike, passed over where they stayed
    LookThroughRecords(file, [&](std::int64_t r, const FileRecord &record) {
        if (r == home) homeNow = record;
        while (next < loaded.Alike.size() && loaded.Alike[next].Record < r)
            ++next;
        if (stayed && next < loaded.Alike.size() && loaded.Alike[next].Record == r) return;
        if (SameBytes(record, loaded.Baseline))
            exact.push_back(r);
        else if (IsSameEntry(record, loaded.Baseline))
            rewritten.push_back(r);
    });
    EntryPlace place{WriteBackResult::Changed};
    // The edit goes into the record found as it stands, never another's bytes.
    auto found = [&](std::int64_t r, const FileRecord &now) {
        place.Result = WriteBackResult::Written;
        place.Record = r;
        place.Now = now;
        return place;
    };
    const bool atHome = std::find(exact.begin(), exact.end(), home) != exact.end();
    if (stayed && atHome) return found(home, loaded.Baseline);
    // Its bytes elsewhere, once: a removal moved it. A record alike of the
    // same bytes that moved too could be either.
    if (exact.size() == 1 && (stayed || !twin)) return found(exact.front(), loaded.Baseline);
    if (!exact.empty()) return place.Result = WriteBackResult::Ambiguous, place;
    if (rewritten.empty()) return place;
    // Rewritten at its place, with no record alike that could stand there now.
    if (stayed && rewritten.size() == 1 && rewritten.front() == home) return found(home, homeNow);
    if (stayed && rewritten.size() == 1) return place; // moved and rewritten: Changed
    place.Result = WriteBackResult::Ambiguous;
    return place;
}

} // namespace

void FindAlikeRecords(DosFile &file, LoadedEntry &loaded) {
    loaded.Alike.clear();
    LookThroughRecords(file, [&](std::int64_t r, const FileRecord &record) {
        if (r != loaded.Record && IsSameEntry(record, loaded.Baseline))
            loaded.Alike.push_back({r, RecordDigest(record)});
    });
}

WriteBackResult WriteBackEntry(DosFile &file, const LoadedEntry &loaded, const FileRecord &edited,
                               FileRecord &written, std::int64_t &at) {
    const std::int64_t home = loaded.Record;
    HeldDosLock held;
    if (loaded.Alike.empty()) {
        // No record alike: the record at its place holding the baseline's
        // bytes is the entry, looked at under the lock over its 269 bytes.
        if (!LockDosFile(file, home * RecordBytes, RecordBytes, held.Lock))
            return WriteBackResult::InUse;
        FileRecord now;
        if (home < DosFileSize(file)) {
            ReadFileRecord(file, home, now);
            if (SameBytes(now, loaded.Baseline)) {
                at = home;
                WriteEditAt(file, home, now, loaded.Baseline, edited, written);
                return WriteBackResult::Written;
            }
        }
        held.Release();
    }
    // Otherwise the whole file is looked through, under a lock over all of it.
    if (!LockRecordsFrom(file, 0, held.Lock)) return WriteBackResult::InUse;
    const EntryPlace place = FindEntryPlace(file, loaded);
    if (place.Result != WriteBackResult::Written) return place.Result;
    at = place.Record;
    const bool overOther = WriteEditAt(file, at, place.Now, loaded.Baseline, edited, written);
    if (at != home) return WriteBackResult::Moved;
    return overOther ? WriteBackResult::WrittenOverOther : WriteBackResult::Written;
}

bool AppendEntryUnderLock(DosFile &file, const FileRecord &entry) {
    HeldDosLock held;
    if (!LockDosFile(file, DosFileSize(file) * RecordBytes, 0, held.Lock)) return false;
    AppendFileRecord(file, entry);
    return true;
}

NewEntryAppend AppendNewEntryUnderLock(DosFile &file, const FileRecord &entry) {
    HeldDosLock held;
    if (!LockFileEnd(file, held.Lock)) return NewEntryAppend::InUse;
    if (NameEnteredIn(file, entry.DosName.Text())) return NewEntryAppend::EnteredMeanwhile;
    AppendFileRecord(file, entry);
    return NewEntryAppend::Appended;
}
