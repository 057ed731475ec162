/*
 * Turns a Plan into the bytes of the plan file and back, and locks, writes, replaces, reads and
 * erases that file. EncodePlan and DecodePlan walk the same fields in the same order and widths:
 * magic, kind, areas, data files, entries, removal digests, then a digest of all that precedes it.
 * A change to one needs its twin in the other and another last byte in Magic. PlanFilesWritten
 * turns off the lock, the writes and the erasures together, while the reads still go to the disk.
 */
#include "plan/plan.h"

#include <cstring>

#include "base/digest.h"
#include "dos/drives.h"
#include "dos/own_file.h"
#include "plan/plan_words.h"

bool PlanFilesWritten = true;

namespace {

// A plan an older build wrote (its files without their times, or its entry
// digests of name, path and upload time alone) is of another version: it is
// kept, and the start-up screen says so.
constexpr char Magic[8] = {'V', 'F', 'E', 'P', 'L', 'A', 'N', '4'};

// Fields go out without tags or padding, so the order of the calls is the whole layout.
struct PlanWriter {
    std::string Bytes;

    // Lowest byte first, whatever the host's order: 0x1234 in two bytes goes out as 34 12. Bits
    // above the given size are dropped silently, so the size must fit the field.
    void Number(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            Bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    void Text(const std::string &text) {
        Number(text.size(), 4);
        Bytes += text;
    }
    // Copies memory as it lies; a FileRecord written this way makes its layout in memory part of
    // the file format.
    void Raw(const void *data, std::size_t size) {
        Bytes.append(static_cast<const char *>(data), size);
    }
    void Identity(const HostIdentity &id) {
        Number(id.Device, 8);
        Number(id.Inode, 8);
    }
    void Stamp(const HostFileStamp &stamp) {
        Number(static_cast<std::uint64_t>(stamp.Bytes), 8);
        Number(static_cast<std::uint64_t>(stamp.Modified), 8);
        Number(static_cast<std::uint64_t>(stamp.Changed), 8);
    }
    void Area(const PlannedArea &area) {
        Number(area.Conference, 2);
        Number(area.Area, 2);
        Text(area.Name);
    }
    void DataFile(const PlannedDataFile &file) {
        Text(file.DosName);
        Text(file.HostPath);
        Identity(file.Identity);
        Number(static_cast<std::uint64_t>(file.StartBytes), 8);
    }
};

// Every read checks that the bytes hold it; one that does not spoils the read.
struct PlanReader {
    const std::string &Bytes;
    // Stays at or below Bytes.size(), or the subtractions in the checks below would wrap round to
    // a huge remainder.
    std::size_t At = 0;
    bool Good = true;

    // Builds the value from the highest byte down: 34 12 gives 0x12, then 0x12 << 8 | 0x34 =
    // 0x1234. A read past the end gives 0 and clears Good for the rest of the reading, so callers
    // may test it once at the end.
    std::uint64_t Number(int size) {
        if (!Good || Bytes.size() - At < static_cast<std::size_t>(size)) {
            Good = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i) {
            // Without the unsigned cast a byte of 0x80 or more could be sign-extended and
            // overwrite the higher bits.
            const auto byte = static_cast<unsigned char>(Bytes[At + static_cast<std::size_t>(i)]);
            value = value << 8 | byte;
        }
        At += static_cast<std::size_t>(size);
        return value;
    }
    std::int64_t Signed() { return static_cast<std::int64_t>(Number(8)); }
    std::string Text() {
        const std::uint64_t size = Number(4);
        if (!Good || Bytes.size() - At < size) {
            Good = false;
            return {};
        }
        std::string text = Bytes.substr(At, size);
        At += size;
        return text;
    }
    void Raw(void *data, std::size_t size) {
        if (!Good || Bytes.size() - At < size) {
            Good = false;
            return;
        }
        std::memcpy(data, Bytes.data() + At, size);
        At += size;
    }
    HostIdentity Identity() {
        HostIdentity id;
        id.Device = Number(8);
        id.Inode = Number(8);
        return id;
    }
    HostFileStamp Stamp() {
        HostFileStamp stamp;
        stamp.Bytes = Signed();
        stamp.Modified = Signed();
        stamp.Changed = Signed();
        return stamp;
    }
    PlannedArea Area() {
        PlannedArea area;
        area.Conference = static_cast<std::uint16_t>(Number(2));
        area.Area = static_cast<std::uint16_t>(Number(2));
        area.Name = Text();
        return area;
    }
    PlannedDataFile DataFile() {
        PlannedDataFile file;
        file.DosName = Text();
        file.HostPath = Text();
        file.Identity = Identity();
        file.StartBytes = Signed();
        return file;
    }
    // A count of items of at least minimum bytes each that the bytes can hold.
    std::size_t Count(std::size_t minimum) {
        // Checked before the caller resizes by it, so a wrong count can not ask for memory the
        // bytes could never fill: with 100 bytes left and a minimum of 16, 6 passes and 7 does
        // not. Dividing avoids the overflow that multiplying the count could bring.
        const std::uint64_t n = Number(4);
        if (Good && n > (Bytes.size() - At) / minimum) Good = false;
        return Good ? static_cast<std::size_t>(n) : 0;
    }
};

bool KnownKind(std::uint64_t kind) {
    // The bounds follow PlanKind; a kind added there is refused here until the upper one is
    // raised.
    return kind >= 1 && kind <= 4;
}

} // namespace

bool IsMove(const Plan &plan) {
    return plan.Kind == PlanKind::FileMove || plan.Kind == PlanKind::OfflineMove;
}

FileRecord RecordAfter(const Plan &plan, const PlannedEntry &entry) {
    FileRecord after = entry.Before;
    after.FilePath.Assign(plan.DestPath);
    return after;
}

// In the order of plan.Entries, as RemovedEntries is, so one index means the same entry in both
// lists.
std::vector<std::int64_t> RemovedRecords(const Plan &plan) {
    std::vector<std::int64_t> records;
    records.reserve(plan.Entries.size());
    for (const PlannedEntry &entry : plan.Entries)
        records.push_back(entry.Record);
    return records;
}

std::vector<FileRecord> RemovedEntries(const Plan &plan) {
    std::vector<FileRecord> entries;
    entries.reserve(plan.Entries.size());
    for (const PlannedEntry &entry : plan.Entries)
        entries.push_back(entry.Before);
    return entries;
}

// Puts the prefix behind the last separator: C:\A\F3.ZIP gives C:\A\.vfedit-part-F3.ZIP. A colon
// counts as one, so C:F3.ZIP keeps its drive; a name with no separator gets the prefix in front.
std::string TemporaryName(const PlannedEntry &entry) {
    const std::size_t cut = entry.Target.find_last_of("\\/:");
    const std::size_t base = cut == std::string::npos ? 0 : cut + 1;
    return entry.Target.substr(0, base) + ".vfedit-part-" + entry.Target.substr(base);
}

PlannedDataFile PlanDataFile(const std::string &dosName, DosFile &file) {
    // The length is in bytes, not records, so a partial record already at the file's end is
    // remembered too.
    return {dosName, file.HostPath, IdentityOfDosFile(file), DosFileBytes(file)};
}

std::string EncodePlan(const Plan &plan) {
    PlanWriter w;
    w.Raw(Magic, sizeof Magic);
    w.Number(static_cast<std::uint8_t>(plan.Kind), 1);
    w.Area(plan.From);
    w.Area(plan.To);
    w.Text(plan.DestPath);
    w.DataFile(plan.Source);
    w.DataFile(plan.Dest);
    w.Number(static_cast<std::uint64_t>(plan.SourceRecords), 8);
    w.Number(plan.Entries.size(), 4);
    for (const PlannedEntry &e : plan.Entries) {
        w.Number(static_cast<std::uint64_t>(e.Record), 8);
        w.Raw(&e.Before, sizeof e.Before);
        w.Number(static_cast<std::uint8_t>(e.Step), 1);
        w.Text(e.Source);
        w.Text(e.Target);
        w.Text(e.SourceHost);
        w.Text(e.TargetHost);
        w.Identity(e.Identity);
        w.Stamp(e.Stamp);
    }
    const RemovalDigests &digests = plan.Digests;
    w.Number(digests.Records.size(), 4);
    // Entries is read by the length of Records: the two must be equally long.
    for (std::size_t k = 0; k < digests.Records.size(); ++k) {
        w.Number(digests.Records[k], 8);
        w.Number(digests.Entries[k], 8);
    }
    // The digest is computed before Number appends it, so it covers everything but itself.
    w.Number(DigestOfBytes(w.Bytes.data(), w.Bytes.size()), 8);
    return w.Bytes;
}

// Fills a local plan and hands it over at the very end, so the caller's plan is untouched when the
// result is false.
bool DecodePlan(const std::string &bytes, Plan &plan) {
    // Magic and digest take 16 bytes; anything shorter would make the subtraction below wrap.
    if (bytes.size() < sizeof Magic + 8 || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        return false;
    const std::size_t body = bytes.size() - 8;
    PlanReader tail{bytes, body};
    if (tail.Number(8) != DigestOfBytes(bytes.data(), body)) return false;
    // The fields are read from a copy without the digest, so none of them can run into it.
    const std::string content = bytes.substr(0, body);
    PlanReader r{content, sizeof Magic};
    Plan p;
    const std::uint64_t kind = r.Number(1);
    if (!KnownKind(kind)) return false;
    p.Kind = static_cast<PlanKind>(kind);
    p.From = r.Area();
    p.To = r.Area();
    p.DestPath = r.Text();
    p.Source = r.DataFile();
    p.Dest = r.DataFile();
    p.SourceRecords = r.Signed();
    // An entry takes more bytes than its FileRecord alone, which makes that size a sound lower
    // bound for the count.
    p.Entries.resize(r.Count(sizeof(FileRecord)));
    for (PlannedEntry &e : p.Entries) {
        e.Record = r.Signed();
        r.Raw(&e.Before, sizeof e.Before);
        const std::uint64_t step = r.Number(1);
        // 3 is FileStep's last value; a step added there needs this bound raised.
        if (step > 3) return false;
        e.Step = static_cast<FileStep>(step);
        e.Source = r.Text();
        e.Target = r.Text();
        e.SourceHost = r.Text();
        e.TargetHost = r.Text();
        e.Identity = r.Identity();
        e.Stamp = r.Stamp();
    }
    // Two digests of 8 bytes each make 16 per item.
    const std::size_t digests = r.Count(16);
    p.Digests.Records.resize(digests);
    p.Digests.Entries.resize(digests);
    for (std::size_t k = 0; k < digests; ++k) {
        p.Digests.Records[k] = r.Number(8);
        p.Digests.Entries[k] = r.Number(8);
    }
    // Failed reads gave zeros and empty texts until here. Bytes left over are refused as well,
    // since they mean another layout than the one just read.
    if (!r.Good || r.At != content.size()) return false;
    plan = std::move(p);
    return true;
}

// Kind is overwritten for each name looked at, so it has a meaning for the caller only when the
// result is true.
bool StrayPlanFile(std::string &name, OwnFileKind &kind) {
    for (const std::string &own : PlanNames) {
        kind = KindOfOwnFile(own);
        if (kind != OwnFileKind::None && kind != OwnFileKind::Regular) {
            name = own;
            return true;
        }
    }
    return false;
}

bool TakePlanLock(OwnLock &lock) {
    // The lock is left as it was passed in; there is no plan file for it to guard.
    if (!PlanFilesWritten) return true;
    return TakeOwnLock(PlanLockName, lock);
}

bool PlanOnDisk() {
    return OwnFileOnDisk(PlanFileName);
}

bool WritePlan(const Plan &plan) {
    if (!PlanFilesWritten) return true;
    return WriteNewOwnFile(PlanFileName, EncodePlan(plan));
}

void ReplacePlan(const Plan &plan) {
    if (PlanFilesWritten) ReplaceOwnFile(PlanFileName, EncodePlan(plan));
}

std::string PlanDirectoryText() {
    std::string dosDir;
    return CurrentDosDirectory(dosDir) ? dosDir : "The Board Directory";
}

OwnFileReplaced ReplacePlanUnlessFull(const Plan &plan) {
    // Whole lets a caller go on as if the plan had been replaced.
    if (!PlanFilesWritten) return OwnFileReplaced::Whole;
    return ReplaceOwnFileUnlessFull(PlanFileName, EncodePlan(plan));
}

void ErasePlan() {
    if (PlanFilesWritten) EraseOwnFile(PlanFileName);
}

void ErasePlanUnlessFull() {
    // Its name's going not on the disk, a power cut may bring the plan back:
    // its steps all done, the next start finishes it again at no cost.
    if (PlanFilesWritten) EraseOwnFileUnlessFull(PlanFileName);
}

PlanFound ReadPlan(Plan &plan) {
    EraseUnfinishedOwnFile(PlanFileName);
    return ReadStandingPlan(plan);
}

PlanFound ReadStandingPlan(Plan &plan) {
    std::string bytes;
    if (!ReadOwnFile(PlanFileName, bytes)) return PlanFound::None;
    if (DecodePlan(bytes, plan)) return PlanFound::Whole;
    // The magic's last byte is the format's version.
    const bool otherVersion = bytes.size() >= sizeof Magic &&
                              std::memcmp(bytes.data(), Magic, sizeof Magic - 1) == 0 &&
                              bytes[sizeof Magic - 1] != Magic[sizeof Magic - 1];
    // A file too short for the magic, or one with this version's byte that DecodePlan refused,
    // counts as damaged.
    return otherVersion ? PlanFound::OtherVersion : PlanFound::Damaged;
}
