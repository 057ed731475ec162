#include "dos/disk.h"

#include <sys/statvfs.h>

#include <limits>
#include <string>

#include "dos/drives.h"
#include "dos/host_call.h"

std::int64_t DiskFree(int drive) {
    std::string root;
    if (!DriveRoot(drive, root)) return -1;
#ifdef VFEDIT_FAULT_SEAM
    std::int64_t pretended;
    if (PretendedDiskFree(pretended)) return pretended;
#endif
    struct statvfs fs;
    if (::statvfs(root.c_str(), &fs) != 0) return -1;
    const std::uint64_t most = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t blocks = fs.f_bavail;
    const std::uint64_t blockSize = fs.f_frsize;
    if (blockSize != 0 && blocks > most / blockSize)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(blocks * blockSize);
}
