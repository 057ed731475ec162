// Inside the description reader: whether an upload may be an archive of a
// kind the reader's program reads, told from its first bytes and its end
// before any child is made for it. It errs only one way: every archive the
// reader could read passes (its own signature, The Unarchiver's kinds as
// unar_kind.h tells them, a self-extracting program "MZ" or ELF, a compressed
// stream that may hold a tar, a tar header whose checksum holds, a ZIP's end
// record in the last 16 KiB), and so may other files; a file that fails holds
// no archive the reader would find.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t ArchiveHeadBytes = 512;
constexpr std::size_t ArchiveTailBytes = 16 * 1024 + 22;

// head: the first ArchiveHeadBytes of the file (fewer when it is shorter);
// tail: its last ArchiveTailBytes.
bool MayBeArchive(std::string_view head, std::string_view tail);
