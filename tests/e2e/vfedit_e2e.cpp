/*
 * Prepares boards for the end-to-end tests, reads the conference menu by text and colour, and
 * makes and checks big files. Sample boards come from running the separate mkboard program, and
 * its failures are handed back as text. Big files are written and verified from the same computed
 * pattern, so no reference copy is kept and a change to the pattern reaches both sides.
 */
#include "e2e/vfedit_e2e.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "mkboard/board.h"

std::string MkboardBinary() {
    const char *path = std::getenv("MKBOARD_BINARY");
    return path && *path ? path : MKBOARD_BUILT_BINARY;
}

bool WriteSampleBoardTo(const std::string &dir, std::string &problem) {
    int status = -1;
    std::string out;
    if (!RunCommand({MkboardBinary(), dir}, "", status, out, problem)) return false;
    // A message that RunCommand has already left is kept; the status is only the fallback.
    if (status != 0 && problem.empty()) problem = "mkboard ended with " + std::to_string(status);
    return status == 0;
}

bool WriteBareBoardTo(const std::string &dir) {
    return WriteHostFile(dir + "/areadir.1", "");
}

bool MenuShows(const PaneScreen &s) {
    return s.Has("Choose Conference") && s.Has("Conference Area 5.");
}

int HighlightedConference(const PaneScreen &s) {
    int found = 0;
    for (int n = 1; n <= 5; ++n)
        if (s.At(18, 8 + n).Foreground == PaneLightGreen) found = found ? -1 : n;
    return found;
}

bool MenuHighlights(const PaneScreen &s, int conference) {
    return MenuShows(s) && HighlightedConference(s) == conference;
}

namespace {

constexpr std::size_t Marked = 1u << 20;

std::string Pattern(std::size_t offset) {
    std::string bytes(Marked, '\0');
    for (std::size_t k = 0; k < Marked; ++k)
        bytes[k] = static_cast<char>((offset + k) * 131 % 251);
    return bytes;
}

} // namespace

bool WriteBigFile(const std::string &path, std::size_t size) {
    if (!WriteHostFileOfSize(path, size)) return false;
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return false;
    const std::string head = Pattern(0), tail = Pattern(size - Marked);
    const bool ok = pwrite(fd, head.data(), Marked, 0) == static_cast<ssize_t>(Marked) &&
                    pwrite(fd, tail.data(), Marked, static_cast<off_t>(size - Marked)) ==
                        static_cast<ssize_t>(Marked);
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    return close(fd) == 0 && ok;
}

::testing::AssertionResult WholeBigFile(const std::string &path, std::size_t size) {
    const std::string bytes = ReadHostFile(path);
    if (bytes.size() != size)
        return ::testing::AssertionFailure() << path << " holds " << bytes.size() << " bytes";
    // The first nonzero byte behind the head must be where the tail starts. This needs size -
    // Marked not to be a multiple of 251, where the pattern has a zero.
    if (bytes.compare(0, Marked, Pattern(0)) != 0 ||
        bytes.compare(size - Marked, Marked, Pattern(size - Marked)) != 0 ||
        bytes.find_first_not_of('\0', Marked) != size - Marked)
        return ::testing::AssertionFailure() << path << " differs from the original";
    return ::testing::AssertionSuccess();
}

off_t HostFileSize(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}
