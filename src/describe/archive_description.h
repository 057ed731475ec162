// Inside the description reader: the FILE_ID.DIZ or DESC.SDI of an archive,
// read by the reader's own program (vfedit-describe, src/describe/reader/) in
// a child process under the bounds of DescribeLimits (host/bounded_child.h):
// libarchive for ZIP, LHA/LZH, RAR, 7-Zip, CAB and tar (plain, gzip, bzip2,
// xz), The Unarchiver's lsar and unar for ARJ, ARC/PAK and ZOO, the kind told
// by content; a file whose first bytes show no archive of these kinds
// (archive_signs.h) gets no child at all. Only members at the top level count
// ("./" in front of a name is no folder), names compared case-blind, and only
// the first of them is read, up to MemberBytes; members are looked at up to
// the limit. The upload is opened here through the DOS layer for reading only
// and handed to the child; nothing is extracted or written anywhere.
#pragma once

#include <string>
#include <string_view>

#include "describe/describe.h"
#include "describe/describe_limits.h"
#include "dos/files.h"
#include "host/bounded_child.h"

// The member's raw bytes; false when the file does not open for reading, is
// no archive of a kind read, holds no such member within the limits, the
// member cannot be read whole up to the limit (damaged, encrypted), or the
// child passes a bound. A wait that asks the program to end ends it here.
// gap: what kept it from being read, as ReadDescription says (describe.h).
bool ReadArchiveDescription(std::string_view dosName, const DescribeLimits &limits,
                            DescribeDeadline deadline, const ChildWait &wait, std::string &raw,
                            DescribeGap &gap);
// The same of an upload already open for reading (left open, at its start
// when a child read it).
bool ReadArchiveDescriptionOf(DosFile &upload, const DescribeLimits &limits,
                              DescribeDeadline deadline, const ChildWait &wait, std::string &raw,
                              DescribeGap &gap);
