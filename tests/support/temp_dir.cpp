/*
 * Makes a directory with a name of its own on construction and removes its whole tree on
 * destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

std::string TmpDir() {
    const char *base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

} // namespace

TempDir::TempDir() : TempDir(TmpDir()) {}

TempDir::TempDir(const std::string &base) {
    std::string pattern = base + "/vfedit-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    // mkdtemp has replaced the six X in place, so the pattern is now the real name.
    Path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests make files read-only on purpose; removal needs the directories writable.
    for (auto it = std::filesystem::recursive_directory_iterator(Path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Links are passed over because permissions follows them and would change a target outside
        // this directory.
        if (!it->is_symlink() && it->is_directory(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(Path, ignored);
}
