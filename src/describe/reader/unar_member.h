// Inside the reader program: the description member of the DOS archives that
// libarchive does not read, ARJ, ARC (and PAK, its extension) and ZOO
// (describe/unar_kind.h, upload_kind.h), through The Unarchiver's programs (Debian's unar): the
// member is found by its index (ARJ's headers are walked here, arj_listing.h;
// lsar lists the others as JSON, read member by member as it comes), and unar
// writes that member to standard output, its bytes checked against the
// checksum the archive keeps. Archives inside archives are not opened.
//
// Both programs are started without a shell (fork and execve), in this
// process's box, session and bounds, with SIGKILL at this process's end, so
// that none outlives the reading; they reach the upload as /dev/fd/3, and
// GNUstep is given the reader's own configuration (config), so that nothing
// of any home directory is read or written and no lock there can stall them.
#pragma once

#include <string>

#include "describe/reader/reader_limits.h"
#include "describe/unar_kind.h"

// The member's first MemberBytes bytes into raw; false when there is none
// within Members, it does not read whole up to the limit, there is no
// configuration, or the upload does not open again by its name.
bool ReadUnarMember(const ReaderLimits &limits, bool arj, const std::string &config,
                    std::string &raw);
