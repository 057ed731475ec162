#include "plan/file_steps.h"

#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace {

constexpr std::size_t CopyBlock = 8192;
// Blocks the host copies in one call: fewer calls than blocks, and the bytes
// never pass through the program.
constexpr std::size_t CopyRun = 128 * CopyBlock;

// The operator sees the copy in 8192-byte blocks, the last one short or
// empty; the host copies a run of blocks at a time, and the blocks in it are
// shown once it is done.
// False when the disk filled up (and full was asked for: otherwise that is
// the runtime error).
bool CopyBlocks(DosFile &from, DosFile &to, CopyShown shown, bool full) {
    std::int64_t blocks = 0;
    std::size_t got = 0;
    do {
        if (!full)
            got = CopyDosBlock(from, to, CopyRun);
        else if (!CopyDosBlockUnlessFull(from, to, CopyRun, got))
            return false;
        const std::int64_t ended = got == CopyRun ? CopyRun / CopyBlock : got / CopyBlock + 1;
        for (std::int64_t k = 0; k < ended; ++k)
            if (shown) shown(++blocks);
    } while (got == CopyRun);
    return true;
}

// The name reaches the file the plan recorded as the entry's source: its
// identity, size and times. A rename of it (renamed) changes its inode's
// time, never its bytes'.
bool IsPlannedFile(const std::string &name, const PlannedEntry &entry, bool renamed = false) {
    HostIdentity identity;
    HostFileStamp stamp;
    if (!StampOfDosName(name, identity, stamp) || identity != entry.Identity) return false;
    if (renamed) stamp.Changed = entry.Stamp.Changed;
    return stamp == entry.Stamp;
}

bool SameBytes(const std::string &a, const std::string &b) {
    DosFile fa, fb;
    if (!OpenDosFileToRead(fa, a, 1)) return false;
    if (!OpenDosFileToRead(fb, b, 1)) {
        CloseDosFile(fa);
        return false;
    }
    static char ba[1 << 16], bb[1 << 16];
    bool same = true;
    for (;;) {
        const std::size_t na = ReadDosBlock(fa, ba, sizeof ba);
        const std::size_t nb = ReadDosBlock(fb, bb, sizeof bb);
        if (na != nb || std::memcmp(ba, bb, na) != 0) same = false;
        if (!same || na == 0) break;
    }
    CloseDosFile(fb);
    CloseDosFile(fa);
    return same;
}

// What stands under a copy's name is the copy: its size, and its bytes are
// the source's while the source is there.
bool IsWholeCopy(const PlannedEntry &entry) {
    DosFile copy;
    if (!OpenDosFileToRead(copy, entry.Target, 1)) return false;
    const bool sized = DosFileBytes(copy) == entry.Stamp.Bytes;
    CloseDosFile(copy);
    if (!sized) return false;
    if (!DosNameExists(entry.Source)) return true;
    return IsPlannedFile(entry.Source, entry) && SameBytes(entry.Source, entry.Target);
}

void EraseIfPlanned(const std::string &name, const PlannedEntry &entry) {
    if (IsPlannedFile(name, entry)) EraseDosFile(name);
}

// The target's directory full, when the caller gives up then (fullAt).
bool GiveUpFull(const PlannedEntry &entry, std::string *fullAt) {
    *fullAt = DirectoryOf(entry.Target);
    return false;
}

bool Rename(const PlannedEntry &entry, bool &placed, std::string *fullAt) {
    const bool source = DosNameExists(entry.Source);
    if (!source && IsPlannedFile(entry.Target, entry, true)) return true;
    // A namesake, or the source gone: the move is taken back.
    if (!source || DosNameExists(entry.Target)) return false;
    // Another disk mounted over the target directory since the plan: no rename reaches it.
    if (!DirectoriesOnOneFilesystem(entry.Source, entry.Target)) return false;
    if (!fullAt)
        RenameDosFile(entry.Source, entry.Target);
    else if (!RenameDosFileUnlessFull(entry.Source, entry.Target))
        return GiveUpFull(entry, fullAt);
    placed = true;
    return true;
}

bool Copy(const PlannedEntry &entry, CopyShown shown, bool &placed, std::string *fullAt) {
    if (DosNameExists(entry.Target)) return IsWholeCopy(entry);
    const std::string temporary = TemporaryName(entry);
    // A copy cut short: it goes, and the copy starts again.
    if (DosNameExists(temporary)) EraseDosFile(temporary);
    DosFile from, to;
    if (!OpenDosFile(from, entry.Source, 1)) return false;
    // Only the file planned is copied: another under its name is not the entry's.
    const bool planned =
        IdentityOfDosFile(from) == entry.Identity && StampOfDosFile(from) == entry.Stamp;
    if (!planned || !CreateNewDosFile(to, temporary)) {
        CloseDosFile(from);
        return false;
    }
    // On the disk before it takes its name, and the name before the source goes.
    bool whole = CopyBlocks(from, to, shown, fullAt != nullptr);
    if (whole && fullAt)
        whole = FlushDosFileUnlessFull(to);
    else if (whole)
        FlushDosFile(to);
    CloseDosFile(to);
    CloseDosFile(from);
    if (whole && fullAt) whole = RenameDosFileUnlessFull(temporary, entry.Target);
    if (!whole) {
        // The disk is full: the partial copy goes, so that it takes no room.
        EraseDosFile(temporary);
        return GiveUpFull(entry, fullAt);
    }
    if (!fullAt) {
        RenameDosFile(temporary, entry.Target);
        placed = true;
        FlushDosDirectoryOf(entry.Target);
        return true;
    }
    placed = true;
    return FlushDosDirectoryOfUnlessFull(entry.Target) || GiveUpFull(entry, fullAt);
}

std::string HostDirectoryOf(const std::string &host) {
    const std::size_t slash = host.rfind('/');
    return slash == std::string::npos ? std::string() : host.substr(0, slash);
}

bool ReachesAsPlanned(const std::string &name, const std::string &plannedHost,
                      std::string &problem) {
    std::string host;
    if (ResolveDosPath(name, host) && HostDirectoryOf(host) == HostDirectoryOf(plannedHost))
        return true;
    const bool lettered = name.size() >= 2 && name[1] == ':';
    const auto letter =
        lettered ? static_cast<char>(UpCaseCp437(static_cast<std::uint8_t>(name[0]))) : '\0';
    if (lettered && letter >= 'A' && letter <= 'Z' && !DriveExists(letter - 'A' + 1))
        problem = std::string("Drive Not Mapped: ") + letter + ":";
    else
        problem = "Path Not As Before: " + DirectoryOf(name);
    return false;
}

// The source's size and identity as it opens for reading and writing now.
bool TakeSource(PlannedEntry &planned) {
    DosFile file;
    if (!OpenDosFile(file, planned.Source, 1)) return false;
    planned.Identity = IdentityOfDosFile(file);
    planned.Stamp = StampOfDosFile(file);
    CloseDosFile(file);
    ResolveDosPath(planned.Source, planned.SourceHost);
    return true;
}

} // namespace

std::string DirectoryOf(const std::string &name) {
    const std::size_t cut = name.find_last_of("\\/:");
    return UpCaseName(name.substr(0, cut == std::string::npos ? 0 : cut + 1));
}

bool MovesByRename(const std::string &source, const std::string &target) {
    return !source.empty() && !target.empty() && source[0] == target[0] &&
           DirectoriesOnOneFilesystem(source, target);
}

PlannedEntry PlanEntryMove(const FileRecord &entry, std::int64_t record,
                           const std::string &destPath) {
    PlannedEntry planned;
    planned.Record = record;
    planned.Before = entry;
    planned.Source = FullDosName(entry);
    planned.Target = FullDosName(destPath, entry.DosName.Text());
    if (!TakeSource(planned)) return planned;
    planned.Step =
        MovesByRename(planned.Source, planned.Target) ? FileStep::Rename : FileStep::Copy;
    ResolveDosPath(planned.Target, planned.TargetHost);
    return planned;
}

PlannedEntry PlanEntryDeletion(const FileRecord &entry, std::int64_t record, bool eraseDosFile) {
    PlannedEntry planned;
    planned.Record = record;
    planned.Before = entry;
    planned.Source = FullDosName(entry);
    if (eraseDosFile && TakeSource(planned)) planned.Step = FileStep::Erase;
    return planned;
}

bool MoveDosFile(const PlannedEntry &entry, CopyShown shown, bool &placed, std::string *fullAt) {
    placed = false;
    switch (entry.Step) {
    case FileStep::Rename:
        return Rename(entry, placed, fullAt);
    case FileStep::Copy:
        return Copy(entry, shown, placed, fullAt);
    case FileStep::None:
    case FileStep::Erase:
        break;
    }
    return true;
}

void UndoDosFileMove(const PlannedEntry &entry, bool placed) {
    if (entry.Step == FileStep::Rename) {
        if (placed) RenameDosFile(entry.Target, entry.Source);
        return;
    }
    if (entry.Step != FileStep::Copy) return;
    const std::string temporary = TemporaryName(entry);
    if (DosNameExists(temporary)) EraseDosFile(temporary);
    if (placed) EraseDosFile(entry.Target);
}

void FinishDosFileMove(const PlannedEntry &entry) {
    if (entry.Step == FileStep::Copy) EraseIfPlanned(entry.Source, entry);
}

void EraseDeletedFile(const PlannedEntry &entry) {
    if (entry.Step == FileStep::Erase) EraseIfPlanned(entry.Source, entry);
}

bool FlushPlanDirectories(const Plan &plan, std::string *fullAt) {
    std::set<std::string> flushed;
    auto flush = [&flushed, fullAt](const std::string &name) {
        if (!flushed.insert(DirectoryOf(name)).second) return true;
        if (!fullAt) {
            FlushDosDirectoryOf(name);
            return true;
        }
        if (FlushDosDirectoryOfUnlessFull(name)) return true;
        *fullAt = DirectoryOf(name);
        return false;
    };
    for (const PlannedEntry &entry : plan.Entries) {
        if (entry.Step == FileStep::None) continue;
        if (!flush(entry.Source)) return false;
        // A copy's directory was flushed when the copy took its name.
        if (entry.Step == FileStep::Rename && !flush(entry.Target)) return false;
    }
    return true;
}

FileState LookAtDosFile(const PlannedEntry &entry) {
    const bool source = DosNameExists(entry.Source);
    switch (entry.Step) {
    case FileStep::None:
        return FileState::Done;
    case FileStep::Erase:
        if (!source) return FileState::Done;
        return IsPlannedFile(entry.Source, entry) ? FileState::ToDo : FileState::Unexplained;
    case FileStep::Rename:
        if (!source && IsPlannedFile(entry.Target, entry, true)) return FileState::Done;
        if (!source) return FileState::Blocked;
        if (!IsPlannedFile(entry.Source, entry)) return FileState::Unexplained;
        return DosNameExists(entry.Target) ? FileState::Blocked : FileState::ToDo;
    case FileStep::Copy:
        if (DosNameExists(entry.Target)) {
            if (IsWholeCopy(entry)) return source ? FileState::ToDo : FileState::Done;
            return source && IsPlannedFile(entry.Source, entry) ? FileState::Blocked
                                                                : FileState::Unexplained;
        }
        if (!source) return FileState::Blocked;
        return IsPlannedFile(entry.Source, entry) ? FileState::ToDo : FileState::Unexplained;
    }
    return FileState::Unexplained;
}

bool PlacesAsPlanned(const PlannedEntry &entry, std::string &problem) {
    if (entry.Step == FileStep::None) return true;
    if (!ReachesAsPlanned(entry.Source, entry.SourceHost, problem)) return false;
    return entry.Step == FileStep::Erase ||
           ReachesAsPlanned(entry.Target, entry.TargetHost, problem);
}
