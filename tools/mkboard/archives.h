// Archives for tests, benchmarks and fuzz seeds, written by libarchive: ZIP
// (deflated, or stored as is), 7-Zip, tar, and tar compressed with gzip,
// bzip2 or xz. A
// member is a name ("SUB/FILE_ID.DIZ" for one in a folder) and its bytes, or,
// when Filler is set, that many pseudo-random bytes made as they are written,
// so that a member of a GiB costs no memory. Members go in the order given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ArchiveKind { Zip, ZipStored, SevenZip, Tar, TarGz, TarBz2, TarXz };

struct ArchiveMember {
    std::string Name;
    std::string Bytes{};
    std::uint64_t Filler = 0;
};

// False when the host or the library refuses; directories on the way are made.
bool WriteArchive(const std::string &path, ArchiveKind kind,
                  const std::vector<ArchiveMember> &members);
