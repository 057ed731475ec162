/*
 * Fetches the description stored inside an archive by running a separate reader program on the
 * open upload. The cheap checks come first and the child process last: the program has to be
 * found, the upload's first bytes have to look like an archive, and a kind that needs The
 * Unarchiver has to find it installed. The upload's file position is shared by these steps, so
 * each one that passes leaves it at the start for the child.
 */
#include "describe/archive_description.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "describe/archive_signs.h"
#include "describe/reader_config.h"
#include "describe/unar_kind.h"
#include "dos/files.h"

namespace {

std::string UnarchiverRoot; // tests only: where its programs are looked for

bool UnarchiverInstalled() {
    // Both programs have to be executable; one without the other counts as not installed.
    for (const char *program : {UnarListProgram, UnarUnpackProgram})
        if (access((UnarchiverRoot + program).c_str(), X_OK) != 0) return false;
    return true;
}

// An ARJ, ARC or ZOO upload that the reader could not read here. Only looked
// at when The Unarchiver is missing, so that the reading is otherwise as it was.
bool NeedsMissingUnarchiver(int upload) {
    if (UnarchiverInstalled()) return false;
    std::string head(32, '\0');
    // pread leaves the file position alone, so the rewind done by UploadMayBeArchive still holds
    // when the child gets the handle.
    const ssize_t n = ::pread(upload, head.data(), head.size(), 0);
    // A read error (-1) is treated like an empty file: head becomes empty.
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return IsUnarArchive(head);
}

// The upload's first bytes, to tell whether a child is worth making; the
// upload is at its start again when it may be one.
bool UploadMayBeArchive(DosFile &upload) {
    // A 100-byte upload gets a 100-byte buffer, a larger one 512 bytes; the resize below then cuts
    // it to what was really read.
    std::string head(
        static_cast<std::size_t>(std::min<std::int64_t>(DosFileBytes(upload), ArchiveHeadBytes)),
        '\0');
    head.resize(ReadDosBlock(upload, head.data(), head.size()));
    if (!MayBeArchive(head)) return false;
    SeekDosFile(upload, 0);
    return true;
}

} // namespace

#ifdef VFEDIT_FAULT_SEAM
void LookForUnarchiverBelow(const std::string &root) {
    UnarchiverRoot = root;
}
#endif

std::string DescribeGapText(DescribeGap gap) {
    switch (gap) {
    case DescribeGap::None:
        break;
    case DescribeGap::NoReader:
        return "the description reader " + HelperProgramPlace("vfedit-describe") +
               " is missing, so no archive is read for its description";
    case DescribeGap::NoUnarchiver:
        return "ARJ, ARC and ZOO archives need The Unarchiver to be read for their "
               "descriptions: apt-get install unar";
    }
    return "";
}

bool ReadArchiveDescription(std::string_view dosName, const DescribeLimits &limits,
                            DescribeDeadline deadline, const ChildWait &wait, std::string &raw,
                            DescribeGap &gap) {
    DosFile upload;
    if (!OpenDosFileToRead(upload, dosName, 1)) return false;
    const bool found = ReadArchiveDescriptionOf(upload, limits, deadline, wait, raw, gap);
    CloseDosFile(upload);
    return found;
}

// gap is written only where something is missing and is not reset here, so the caller has to pass
// it in as None.
bool ReadArchiveDescriptionOf(DosFile &upload, const DescribeLimits &limits,
                              DescribeDeadline deadline, const ChildWait &wait, std::string &raw,
                              DescribeGap &gap) {
    // Looked up once per process: a program installed later is not noticed until a restart.
    static const std::string program = FindHelperProgram("vfedit-describe");
    if (program.empty()) {
        gap = DescribeGap::NoReader;
        return false;
    }
    if (!UploadMayBeArchive(upload)) return false;
    if (NeedsMissingUnarchiver(upload.Handle)) {
        gap = DescribeGap::NoUnarchiver;
        return false;
    }
    ChildBounds bounds;
    bounds.Memory = limits.ChildMemory;
    bounds.CpuSeconds = limits.ChildCpuSeconds;
    bounds.OutputBytes = limits.OutputBytes;
    bounds.Deadline = deadline;
    static const std::string config = FindReaderConfig(program);
    bounds.KeptFile = config;
    // The order is fixed: bytes per member, then number of members; the default limits give
    // "65536" and "4096".
    const std::vector<std::string> args{std::to_string(limits.MemberBytes),
                                        std::to_string(limits.Members)};
    std::string output;
    const bool found = RunServedChild(program, args, upload.Handle, bounds, wait, output);
    // raw changes only on success, so output from a failed child does not reach the caller.
    if (found) raw = std::move(output);
    return found;
}
