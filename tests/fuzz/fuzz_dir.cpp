/*
 * Makes uniquely named temporary directories and remembers them in one process-wide list, which a
 * single exit handler walks to remove them with their contents.
 */
#include "fuzz_dir.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

std::vector<std::string> Made;

void RemoveMade() {
    std::error_code ignored;
    for (const std::string &dir : Made)
        std::filesystem::remove_all(dir, ignored);
}

} // namespace

std::string MakeFuzzDirectory(const char *stem) {
    const char *base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
    if (!mkdtemp(dir.data())) return {};
    // Registered with the first directory only; one run removes them all.
    if (Made.empty()) std::atexit(RemoveMade);
    Made.push_back(dir);
    return dir;
}
