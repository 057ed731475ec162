// Inside the reader program: the description member of an archive that
// libarchive reads (ZIP, LHA/LZH, RAR and RAR5, 7-Zip, CAB, tar plain or
// compressed with gzip, bzip2 or xz), from the upload's descriptor. The ZIP
// readers are used only when the caller has told a ZIP by its first bytes
// (upload_kind.h): a ZIP is read by its central directory where it has one, so
// a member at the end of a large archive is reached by seeking, not by reading
// the archive through; a ZIP without one (a truncated upload) is read from its
// start. Decoders that would start another program are never used.
#pragma once

#include <string>

#include "describe/reader/reader_limits.h"

enum class ArchiveReading {
    Found,   // raw holds the member's first MemberBytes bytes
    None,    // an archive of a kind read, without a member that reads whole
    NotOurs, // libarchive tells no archive of these kinds (damaged at its start too)
};

ArchiveReading ReadLibarchiveMember(int fd, const ReaderLimits &limits, bool zip, std::string &raw);
