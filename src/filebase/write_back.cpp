/*
 * Merges an operator's edit into a record that other programs may have rewritten meanwhile, and
 * appends new records. Both writers take a lock first and return without writing when it is
 * refused. The merge compares three copies field by field, through one table of byte spans: the
 * baseline, the edited entry and the record as read under the lock.
 */
#include "filebase/write_back.h"

#include <cstddef>
#include <cstring>

#include "dos/locks.h"
#include "filebase/data_file.h"
#include "filebase/record_digest.h"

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

// Each span must start where the one before it ended, and the last must end at the record's size.
// A field left out or out of order stops the build; otherwise the merge would silently drop edits
// to it.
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

} // namespace

// On InUse and Changed, written is left as the caller passed it.
WriteBackResult WriteBackEntry(DosFile &file, std::int64_t record, const FileRecord &baseline,
                               const FileRecord &edited, FileRecord &written) {
    HeldDosLock held;
    if (!LockDosFile(file, record * RecordBytes, RecordBytes, held.Lock))
        return WriteBackResult::InUse;
    if (record >= DosFileSize(file)) return WriteBackResult::Changed;
    FileRecord now;
    ReadFileRecord(file, record, now);
    if (!IsSameEntry(now, baseline)) return WriteBackResult::Changed;
    written = now;
    bool overOther = false;
    for (const FieldSpan &f : Fields) {
        if (SameField(edited, baseline, f)) continue;
        // With Downloads 5 in the baseline, 6 in the file and 9 edited, 9 is written and overOther
        // set; were the file already at 9, it would stay false.
        if (!SameField(now, baseline, f) && !SameField(now, edited, f)) overOther = true;
        std::memcpy(reinterpret_cast<unsigned char *>(&written) + f.Offset, BytesOf(edited, f),
                    f.Size);
    }
    // The record is written whole, at once: the file's bytes with the
    // operator's fields put in. Nothing changed, nothing to write.
    if (std::memcmp(&written, &now, sizeof now) != 0) WriteFileRecord(file, record, written);
    return overOther ? WriteBackResult::WrittenOverOther : WriteBackResult::Written;
}

// With 10 whole records the lock starts at byte 2690.
bool AppendEntryUnderLock(DosFile &file, const FileRecord &entry) {
    HeldDosLock held;
    if (!LockDosFile(file, DosFileSize(file) * RecordBytes, 0, held.Lock)) return false;
    AppendFileRecord(file, entry);
    return true;
}
