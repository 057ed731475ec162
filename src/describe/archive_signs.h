// Inside the description reader: whether an upload may be an archive of a
// kind the reader's program reads, told from its first bytes before any child
// is made for it, as the reader itself tells which decoder reads an upload
// (reader/upload_kind.h). It errs only one way: every archive the reader could
// read passes (its own signature, The Unarchiver's kinds as unar_kind.h tells
// them, a self-extracting program "MZ" or ELF, a compressed stream that may
// hold a tar, a tar header whose checksum holds), and so may other files; a
// file that fails holds no archive the reader would find.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t ArchiveHeadBytes = 512;

// head: the first ArchiveHeadBytes of the file (fewer when it is shorter).
bool MayBeArchive(std::string_view head);
