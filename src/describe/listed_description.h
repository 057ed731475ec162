// Inside the description reader: the lists a directory of files keeps beside
// them. FILES.BBS has a line per file, its name first, then blanks, then its
// description; DESCRIPT.ION the same, where a name in double quotes may hold
// blanks and the description ends at a Ctrl+D (behind which a program keeps
// data of its own). Lines end at CR or LF, the list at its end or at a Ctrl+Z;
// a line longer than the limit is cut and the rest of it skipped, and a line
// that starts with a blank names no file.
#pragma once

#include <string>
#include <string_view>

#include "describe/describe_limits.h"
#include "host/bounded_child.h"

enum class FileList { FilesBbs, DescriptIon };

// The raw text of the first line of the list in dosName's directory that names
// dosName's file; false when there is no such list (names case-blind), no such
// line, or the deadline passes. The end signals come in through wait before
// each block of the list, as during an archive's reading (bounded_child.h): an
// end asked for ends the program through wait.End, or gives false without one.
bool ReadListedDescription(std::string_view dosName, FileList list, const DescribeLimits &limits,
                           DescribeDeadline deadline, std::string &raw, const ChildWait &wait = {});
