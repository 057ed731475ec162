// The description reader's fuzz entry: one input is an upload, written as
// C:\FILES\UPLOAD.ZIP and as the lists beside it (FILES.BBS, DESCRIPT.ION),
// and read as the record editor reads it (ReadDescription: the archive in the
// reader's bounded child, with the limits the program uses), by each list's
// reader and by CleanDescription. Nothing here may end the program or write
// anything but the files the entry writes, and the reading must keep to its
// bounds: an input that takes longer than the time bound and a margin, or
// that makes this process grow by more than the child's memory limit, aborts
// (the fuzzer's own limits, seconds and GBs, are far looser).
//
// The reader program runs outside this process, so the fuzzer sees the
// coverage of the editor's side only; what it proves is the bounds.
//
// Built with clang's libFuzzer by `make fuzz` (describe_fuzz_main.cpp gives
// it the fuzzer's name; describe_seeds writes the crafted uploads into its
// corpus first); built with g++ into test_robust, whose replay tests run it
// over every file kept in tests/fuzz/describe_corpus and over the crafted
// uploads (mkboard/hostile_uploads.h).
#include <sys/resource.h>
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

// The reading's time bound with room for a loaded machine and the sanitizers.
constexpr std::chrono::milliseconds Margin{1500};

// This process's peak resident size, in bytes. The child's own is held by its
// address-space limit; the host's count of it cannot be read apart from what
// it shared of this process until its execve.
std::uint64_t PeakResident() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

} // namespace

int FuzzDescription(const std::uint8_t *data, std::size_t size) {
    static const bool ready = PrepareDrive();
    if (!ready) std::abort();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    for (const char *name : {"FILES/UPLOAD.ZIP", "FILES/FILES.BBS", "FILES/DESCRIPT.ION"})
        if (!WriteHostFile(DriveDir + "/" + name, input)) std::abort();
    const DescribeLimits limits;
    std::string text;
    const std::uint64_t peak = PeakResident();
    const auto start = std::chrono::steady_clock::now();
    Checksum += ReadDescription("C:\\FILES\\UPLOAD.ZIP", 80, text, limits) ? text.size() : 0;
    if (std::chrono::steady_clock::now() - start > limits.Time + Margin) std::abort();
    // Reading is the child's: the editor's side grows by no more than the
    // child's own limit, however the upload is made.
    if (PeakResident() - peak > limits.ChildMemory) std::abort();
    const DescribeDeadline deadline = std::chrono::steady_clock::now() + limits.Time;
    for (const FileList list : {FileList::FilesBbs, FileList::DescriptIon})
        Checksum += ReadListedDescription("C:\\FILES\\UPLOAD.ZIP", list, limits, deadline, text)
                        ? text.size()
                        : 0;
    Checksum += CleanDescription(input, 80).size();
    return 0;
}
