// The description reader's fuzz entry: one input is an upload, written as
// C:\FILES\UPLOAD.ZIP and as the lists beside it (FILES.BBS, DESCRIPT.ION),
// and read as the record editor reads it (ReadDescription), by each list's
// reader and by CleanDescription, with the limits the program uses. Nothing
// here may end the program, write anything but the files the entry writes,
// or take longer than the reader's time bound: an input that does is a fault.
//
// Built with clang's libFuzzer by `make fuzz` (describe_fuzz_main.cpp gives
// it the fuzzer's name); built with g++ into test_robust, whose replay test
// runs it over every file kept in tests/fuzz/describe_corpus, seeded with the
// small archives that tests/describe writes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "describe/clean_text.h"
#include "describe/describe.h"
#include "describe/listed_description.h"
#include "fuzz_dir.h"
#include "mkboard/board.h"

namespace {

std::string DriveDir;

// A drive C: of its own in a temporary directory, the current one from here on.
bool PrepareDrive() {
    DriveDir = MakeFuzzDirectory("vfedit-describe-fuzz");
    return !DriveDir.empty() && MapDrive(DriveDir, 'c', "..") && chdir(DriveDir.c_str()) == 0;
}

// The sum keeps the compiler from dropping the work whose results go unused.
std::size_t Checksum = 0;

} // namespace

int FuzzDescription(const std::uint8_t *data, std::size_t size) {
    static const bool ready = PrepareDrive();
    if (!ready) std::abort();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    for (const char *name : {"FILES/UPLOAD.ZIP", "FILES/FILES.BBS", "FILES/DESCRIPT.ION"})
        if (!WriteHostFile(DriveDir + "/" + name, input)) std::abort();
    const DescribeLimits limits;
    std::string text;
    Checksum += ReadDescription("C:\\FILES\\UPLOAD.ZIP", 80, text, limits) ? text.size() : 0;
    const DescribeDeadline deadline = std::chrono::steady_clock::now() + limits.Time;
    for (const FileList list : {FileList::FilesBbs, FileList::DescriptIon})
        Checksum += ReadListedDescription("C:\\FILES\\UPLOAD.ZIP", list, limits, deadline, text)
                        ? text.size()
                        : 0;
    Checksum += CleanDescription(input, 80).size();
    return 0;
}
