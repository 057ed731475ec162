// Inside the DOS layer: a resolved path kept as its drive root and the host
// names below it, so that the directory search can tell a drive root and reach
// the parent, and the host directory reading and the DOS names that resolution,
// search and listing share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ResolvedPath {
    std::string Root;               // host directory of the drive root (absolute)
    std::vector<std::string> Parts; // host names below Root, never ".."
};

// The rules of ResolveDosPath (drives.h).
bool ResolveDosParts(std::string_view dosPath, ResolvedPath &path);
// Root joined with the first depth parts.
std::string HostPathOf(const ResolvedPath &path, std::size_t depth);

// The names in a host directory, "." and ".." left out; false when it cannot be read.
bool ReadHostNames(const std::string &dir, std::vector<std::string> &names);

// An upper-case CP437 name that DOS could hold, as the directory search lists
// them: base of 1..8 bytes, then optionally "." and 1..3 bytes of extension.
bool IsDosName(std::string_view name);
