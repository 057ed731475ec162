/*
 * Turns a drive number or DOS path into a host directory and asks the filesystem there for its
 * free bytes, with -1 for any failure.
 */
#include "dos/disk.h"

#include <sys/statvfs.h>

#include <limits>
#include <string>

#include "dos/drives.h"
#include "host/host_call.h"

namespace {

std::int64_t FreeAt(const std::string &hostDir) {
#ifdef VFEDIT_FAULT_SEAM
    std::int64_t pretended;
    if (PretendedDiskFree(pretended)) return pretended;
#endif
    struct statvfs fs;
    if (::statvfs(hostDir.c_str(), &fs) != 0) return -1;
    const std::uint64_t most = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t blocks = fs.f_bavail;
    const std::uint64_t blockSize = fs.f_frsize;
    // Dividing first detects a product beyond 64 signed bits without computing it; such a size is
    // reported as the maximum.
    if (blockSize != 0 && blocks > most / blockSize)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(blocks * blockSize);
}

} // namespace

std::int64_t DiskFree(int drive) {
    std::string root;
    if (!DriveRoot(drive, root)) return -1;
    return FreeAt(root);
}

std::int64_t DirectoryFree(std::string_view dosPath) {
    // The last component of a name need not exist for it to resolve; every
    // directory before it must.
    std::string probe(dosPath);
    probe += 'X';
    std::string host;
    if (!ResolveDosPath(probe, host)) return -1;
    // The added X is one byte in the host name too, so dropping it leaves the directory:
    // C:\FILES\X resolves to a path ending in FILES/X, which becomes FILES/.
    host.pop_back();
    return FreeAt(host.empty() ? std::string(".") : host);
}
