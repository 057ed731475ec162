/*
 * Hands the opened upload's descriptor to a helper program and takes the description from its
 * output, so the archive is not decoded in this process.
 */
#include "describe/archive_description.h"

#include <string>
#include <vector>

#include "dos/files.h"

bool ReadArchiveDescription(std::string_view dosName, const DescribeLimits &limits,
                            DescribeDeadline deadline, const ChildWait &wait, std::string &raw) {
    // Looked up on the first call only; an empty result is kept as well, and later calls then
    // return false at once.
    static const std::string program = FindHelperProgram("vfedit-describe");
    if (program.empty()) return false;
    DosFile upload;
    if (!OpenDosFileToRead(upload, dosName, 1)) return false;
    ChildBounds bounds;
    bounds.Memory = limits.ChildMemory;
    bounds.CpuSeconds = limits.ChildCpuSeconds;
    bounds.OutputBytes = limits.OutputBytes;
    bounds.Deadline = deadline;
    const std::vector<std::string> args{std::to_string(limits.MemberBytes),
                                        std::to_string(limits.Members)};
    std::string output;
    const bool found = RunServedChild(program, args, upload.Handle, bounds, wait, output);
    CloseDosFile(upload);
    // raw changes only on success.
    if (found) raw = std::move(output);
    return found;
}
