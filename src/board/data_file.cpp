#include "board/data_file.h"

#include <algorithm>

#include "dos/date_time.h"
#include "dos/runtime_error.h"

DosFile DataFile;
DosFile DestDataFile;
std::int16_t FileCount = 0;
bool RecordsGuarded = true;

namespace {

// Records moved per read and per write of a removal.
constexpr std::int64_t RemovalBlock = 512;

} // namespace

bool OpenDataFile(DosFile &file, std::string_view name) {
    return OpenDosFile(file, name, sizeof(FileRecord));
}

bool OpenDataFileToRead(DosFile &file, std::string_view name) {
    return OpenDosFileToRead(file, name, sizeof(FileRecord));
}

bool LockRecordsFrom(DosFile &file, std::int64_t first, DosLock &lock) {
    if (!RecordsGuarded) return true;
    return LockDosFile(file, first * static_cast<std::int64_t>(sizeof(FileRecord)), 0, lock);
}

// Taken from the end as it was before the lock: what is appended meanwhile
// lies behind that place and is covered all the same.
bool LockFileEnd(DosFile &file, DosLock &lock) {
    return LockRecordsFrom(file, DosFileSize(file), lock);
}

void ReadFileRecord(DosFile &file, std::int64_t record, FileRecord &entry) {
    SeekDosFile(file, record);
    ReadDosRecord(file, &entry);
}

void ReadFileRecords(DosFile &file, FileRecord *entries, std::size_t count) {
    const std::size_t bytes = count * sizeof(FileRecord);
    if (ReadDosBlock(file, entries, bytes) != bytes) RuntimeError(ErrDiskRead);
}

void WriteFileRecord(DosFile &file, std::int64_t record, const FileRecord &entry) {
    SeekDosFile(file, record);
    WriteDosRecord(file, &entry);
}

bool WriteFileRecords(DosFile &file, std::int64_t record, const FileRecord *entries,
                      std::size_t count, bool giveUpWhenFull) {
    SeekDosFile(file, record);
    if (!giveUpWhenFull) {
        WriteDosBlock(file, entries, count * sizeof(FileRecord));
        return true;
    }
    std::size_t landed = 0;
    if (WriteDosBlockUnlessFull(file, entries, count * sizeof(FileRecord), landed)) return true;
    const std::size_t whole = landed / sizeof(FileRecord);
    if (landed % sizeof(FileRecord) != 0) {
        SeekDosFile(file, record + static_cast<std::int64_t>(whole));
        WriteDosBlockUnlessFull(file, entries + whole, sizeof(FileRecord), landed);
    }
    return false;
}

void AppendFileRecord(DosFile &file, const FileRecord &entry) {
    AppendDosRecord(file, &entry);
}

bool AppendFileRecordUnlessFull(DosFile &file, const FileRecord &entry) {
    return AppendDosRecordUnlessFull(file, &entry);
}

void AppendFileRecords(DosFile &file, const std::vector<FileRecord> &entries) {
    AppendDosRecords(file, entries.data(), entries.size());
}

bool IsSameDataFile(const DosFile &file, std::string_view name) {
    HostIdentity other;
    return IdentityOfDosName(name, other) && other == IdentityOfDosFile(file);
}

// Survivors are read a block at a time ahead of where they are written, and
// written back with one write per block. A write carries its records in
// ascending order, each to a place at or before its own, so whatever part of
// it lands has only covered places whose records were removed or are already
// copied nearer the start.
void RemoveRecords(DosFile &file, const std::vector<std::int64_t> &records) {
    auto first = records.begin();
    while (first != records.end() && *first < 0)
        ++first;
    const std::int64_t count = DosFileSize(file);
    if (first == records.end() || *first >= count) return;
    RemoveRecordsFrom(file, records, *first, count);
}

RemovalEnd RemoveRecordsFrom(DosFile &file, const std::vector<std::int64_t> &records,
                             std::int64_t written, std::int64_t count,
                             const RecordsAppended &appended, bool giveUpWhenFull) {
    // Only records the file held when the removal began go; the numbers past
    // them name nothing, and records appended later stay.
    const std::size_t last = static_cast<std::size_t>(
        std::lower_bound(records.begin(), records.end(), count) - records.begin());
    // The record that ends at written starts behind it by the removed records
    // up to its own place.
    std::size_t next = 0; // the next record number to remove
    while (next < last && records[next] < 0)
        ++next;
    std::int64_t read = written;
    while (next < last && records[next] <= read) {
        ++next;
        ++read;
    }

    std::vector<FileRecord> block(static_cast<std::size_t>(RemovalBlock));
    std::int64_t write = written;
    for (;;) {
        while (read < count) {
            const std::int64_t n = std::min(RemovalBlock, count - read);
            SeekDosFile(file, read);
            ReadFileRecords(file, block.data(), static_cast<std::size_t>(n));
            std::size_t kept = 0;
            for (std::int64_t k = 0; k < n; ++k) {
                if (next < last && records[next] == read + k) {
                    ++next;
                    continue;
                }
                if (kept != static_cast<std::size_t>(k))
                    block[kept] = block[static_cast<std::size_t>(k)];
                ++kept;
            }
            if (kept > 0) {
                if (!WriteFileRecords(file, write, block.data(), kept, giveUpWhenFull))
                    return RemovalEnd::DiskFull;
                write += static_cast<std::int64_t>(kept);
            }
            read += n;
        }
        // A writer that ignores the lock may have appended meanwhile: its
        // records follow the survivors rather than fall to the cut. The
        // length is looked at once, last, right before the cut, so that no
        // other operation falls between.
        SeekDosFile(file, write);
        const std::int64_t bytes = DosFileBytes(file);
        const std::int64_t now = bytes / static_cast<std::int64_t>(sizeof(FileRecord));
        if (now > count) {
            if (appended && !appended(count, now)) return RemovalEnd::Stopped;
            count = now;
            continue;
        }
        if (bytes != write * static_cast<std::int64_t>(sizeof(FileRecord))) TruncateDosFile(file);
        return RemovalEnd::Done;
    }
}

void DeleteRecord(std::uint16_t r) {
    if (r >= 1) RemoveRecords(DataFile, {static_cast<std::int64_t>(r) - 1});
}

namespace {

// "00" .. "99": two digits at a time, for listings of many dates.
constexpr struct TwoDigits {
    char Text[200];
    constexpr TwoDigits() : Text() {
        for (int n = 0; n < 100; ++n) {
            Text[2 * n] = static_cast<char>('0' + n / 10);
            Text[2 * n + 1] = static_cast<char>('0' + n % 10);
        }
    }
} Digits;

char *PutTwo(char *out, int value) {
    out[0] = Digits.Text[2 * value];
    out[1] = Digits.Text[2 * value + 1];
    return out + 2;
}

} // namespace

char *PutDateText(char *out, std::uint32_t stamp) {
    DateTime dt;
    UnpackTime(stamp, dt);
    out = PutTwo(out, dt.Month % 100);
    *out++ = '/';
    out = PutTwo(out, dt.Day % 100);
    *out++ = '/';
    const int year = dt.Year % 10000;
    return PutTwo(PutTwo(out, year / 100), year % 100);
}

std::string DateText(std::uint32_t stamp) {
    char text[10];
    return std::string(text, PutDateText(text, stamp));
}
