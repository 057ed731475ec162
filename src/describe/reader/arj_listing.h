// Inside the reader program: the description member of an ARJ archive found
// by walking its headers here, so that only unar has to start for it (lsar's
// listing costs a process start as long again). Each header is its mark
// (60 EA), its size, the basic header, its CRC-32, and extended headers until
// one of size 0; a file's header is followed by its packed bytes. The first
// header is the archive's own; a header of size 0 ends the archive.
#pragma once

#include <cstdint>

// The index of the first description member among the archive's entries (as
// lsar and unar number them) and the CRC-32 of its bytes; false when there is
// none within members entries or a header is damaged.
bool FindArjMember(int fd, int members, long long &index, std::uint32_t &crc);
