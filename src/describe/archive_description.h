// Inside the description reader: the FILE_ID.DIZ or DESC.SDI of an archive,
// read by libarchive from the DOS file opened for reading. A ZIP is read by
// its central directory where it has one, so a member at the end of a large
// archive is reached by seeking, not by reading the archive through; a ZIP
// without one (a truncated upload) is read from its start. Only members at the
// top level count ("./" in front of a name is no folder), names compared
// case-blind, and only the first of them is read. Members are looked at up to
// the limit, the member's text is read up to the limit, and the reading gives
// up at the deadline; decoders that would start another program are never
// used. Nothing is extracted: the member's bytes go into memory only.
#pragma once

#include <string>
#include <string_view>

#include "describe/describe_limits.h"

// The member's raw bytes; false when the file does not open for reading, is
// no archive of a kind read, holds no such member within the limits, or the
// member cannot be read whole up to the limit (damaged, encrypted).
bool ReadArchiveDescription(std::string_view dosName, const DescribeLimits &limits,
                            DescribeDeadline deadline, std::string &raw);
