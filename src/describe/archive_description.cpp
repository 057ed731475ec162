#include "describe/archive_description.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "describe/unar_kind.h"
#include "dos/files.h"

namespace {

std::string UnarchiverRoot; // tests only: where its programs are looked for

bool UnarchiverInstalled() {
    for (const char *program : {UnarListProgram, UnarUnpackProgram})
        if (access((UnarchiverRoot + program).c_str(), X_OK) != 0) return false;
    return true;
}

// An ARJ, ARC or ZOO upload that the reader could not read here. Only looked
// at when The Unarchiver is missing, so that the reading is otherwise as it was.
bool NeedsMissingUnarchiver(int upload) {
    if (UnarchiverInstalled()) return false;
    std::string head(32, '\0');
    const ssize_t n = ::pread(upload, head.data(), head.size(), 0);
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return IsUnarArchive(head);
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
    static const std::string program = FindHelperProgram("vfedit-describe");
    DosFile upload;
    if (!OpenDosFileToRead(upload, dosName, 1)) return false;
    bool found = false;
    if (program.empty()) {
        gap = DescribeGap::NoReader;
    } else if (NeedsMissingUnarchiver(upload.Handle)) {
        gap = DescribeGap::NoUnarchiver;
    } else {
        ChildBounds bounds;
        bounds.Memory = limits.ChildMemory;
        bounds.CpuSeconds = limits.ChildCpuSeconds;
        bounds.OutputBytes = limits.OutputBytes;
        bounds.Deadline = deadline;
        const std::vector<std::string> args{std::to_string(limits.MemberBytes),
                                            std::to_string(limits.Members)};
        std::string output;
        found = RunServedChild(program, args, upload.Handle, bounds, wait, output);
        if (found) raw = std::move(output);
    }
    CloseDosFile(upload);
    return found;
}
