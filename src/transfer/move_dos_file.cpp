#include "transfer/move_dos_file.h"

#include <cstddef>
#include <cstdint>

#include "dos/files.h"
#include "ui/screen_helpers.h"

namespace {

constexpr std::size_t CopyBlock = 8192;
// Blocks the host copies in one call: fewer calls than blocks, and the bytes
// never pass through the program.
constexpr std::size_t CopyRun = 128 * CopyBlock;

// Where the file being moved stands; each stage names what undoing it takes.
enum class Stage {
    Untouched, // nothing to undo
    Renamed,   // now under the target name
    Copying,   // a partial copy stands at the target
    Copied,    // a whole copy stands at the target; the source is still there
};

struct FileMove {
    Stage At = Stage::Untouched;
    std::string Source;
    std::string Target;
};

FileMove Current;

bool SameDrive(const std::string &a, const std::string &b) {
    return !a.empty() && !b.empty() && a[0] == b[0];
}

void ShowMoving(const std::string &displayName) {
    std::string name = displayName;
    if (name.size() < 12) name.resize(12, ' ');
    std::string text = "Moving File: ";
    text += name;
    text += " [";
    WriteAt(12, 10, Blanks(59));
    WriteAt(12, 10, text);
}

// The operator sees the copy in 8192-byte blocks, the last one short or
// empty, with the kilobytes rewritten after each; the host copies a run of
// blocks at a time, and the texts of the blocks in it follow once it is done.
void CopyBlocks(DosFile &from, DosFile &to) {
    std::int64_t blocks = 0;
    std::size_t got;
    do {
        got = CopyDosBlock(from, to, CopyRun);
        const std::int64_t ended = got == CopyRun ? CopyRun / CopyBlock : got / CopyBlock + 1;
        for (std::int64_t k = 0; k < ended; ++k) {
            ++blocks;
            std::string shown = std::to_string(8 * blocks);
            shown += "k]";
            WriteAt(39, 10, shown);
        }
    } while (got == CopyRun);
}

} // namespace

bool MoveDosFile(const std::string &source, const std::string &target,
                 const std::string &displayName) {
    Current = FileMove{Stage::Untouched, source, target};
    DosFile from;
    if (!OpenDosFile(from, source, 1)) return true;
    ShowMoving(displayName);
    if (SameDrive(source, target)) {
        WriteAt(39, 10, "FAT Move]");
        CloseDosFile(from);
        RenameDosFile(source, target);
        Current.At = Stage::Renamed;
        return true;
    }
    DosFile to;
    // Made exclusively: a file that took the name after the check stays whole.
    if (!CreateNewDosFile(to, target)) {
        CloseDosFile(from);
        return false;
    }
    Current.At = Stage::Copying;
    CopyBlocks(from, to);
    // On the disk before the entry that names it is written and the source goes.
    FlushDosFile(to);
    CloseDosFile(to);
    CloseDosFile(from);
    Current.At = Stage::Copied;
    return true;
}

void FinishDosFileMove() {
    const bool copied = Current.At == Stage::Copied;
    // Taken out first: from here on the copy is the file, whatever the erase does.
    Current.At = Stage::Untouched;
    if (copied) EraseDosFile(Current.Source);
}

void UndoDosFileMove() {
    const Stage at = Current.At;
    Current.At = Stage::Untouched;
    switch (at) {
    case Stage::Renamed:
        RenameDosFile(Current.Target, Current.Source);
        break;
    case Stage::Copying:
    case Stage::Copied:
        EraseDosFile(Current.Target);
        break;
    case Stage::Untouched:
        break;
    }
}
