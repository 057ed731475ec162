// Inside the reader program: the description member of the DOS archives that
// libarchive does not read, ARJ, ARC (and PAK, its extension) and ZOO, through
// The Unarchiver's programs (Debian's unar): the member is found by its index
// (ARJ's headers are walked here, arj_listing.h; lsar lists the others as
// JSON, read member by member as it comes), and unar writes that member to
// standard output, its bytes checked against the checksum the archive keeps.
// Both programs run without a shell under the bounds the editor set for this
// program, the upload reached as /dev/fd/3; archives inside archives are not
// opened.
//
// The kind is told by content only (IsUnarArchive, describe/unar_kind.h).
#pragma once

#include <string>
#include <string_view>

#include "describe/reader/reader_limits.h"
#include "describe/unar_kind.h"

// The member's first MemberBytes bytes into raw; false when there is none
// within Members, or it does not read whole up to the limit.
// head: the upload's first bytes, as IsUnarArchive was given them.
bool ReadUnarMember(const ReaderLimits &limits, std::string_view head, std::string &raw);
