// Descriptions from the files themselves, for the record editor's F2 key. Given
// an entry's DOS file (its FilePath followed by its DosName), ReadDescription
// gives the text that the file carries, or that its directory's lists hold for
// it:
//   1. the file is an archive (ZIP, LHA/LZH, RAR, 7-Zip, CAB, or tar, plain or
//      compressed with gzip, bzip2 or xz; ARJ, ARC/PAK or ZOO), its kind told
//      by its content, holding at its top level a member named FILE_ID.DIZ or
//      DESC.SDI (names compared case-blind): the text of the first such member;
//   2. else the file's directory holds FILES.BBS, then DESCRIPT.ION (names
//      case-blind), with an entry for the file's name: the name first on a
//      line, then its text, in the forms boards write (listed_description.h);
//   3. else false, and text is left as it was.
// The text is cleaned as CleanDescription (clean_text.h) does and is at most
// width characters; a source whose text cleans to nothing counts as none.
//
// Uploads are hostile input, so every reading is bounded (DescribeLimits): the
// archive is read in a child process with its own limits on memory, CPU time
// and output, which is killed at the deadline (archive_description.h,
// host/bounded_child.h); a damaged, truncated or crafted archive, a FIFO,
// device or directory named like an archive all give false or a text, and
// none of them can make the reading hang or the editor grow. Everything is
// opened through the DOS layer for reading only; nothing is written, created
// or extracted anywhere. As for every file the program has opened, a read
// error of the disk ends the program (runtime_error.h).
//
// What kept an archive from being read apart from what it holds is said in
// gap, when the caller asks: the reader's program is not where it is looked
// for (NoReader: no archive can be read), or the file is an ARJ, ARC or ZOO
// archive and The Unarchiver's programs are not installed (NoUnarchiver).
// The directory's lists are still read. DescribeGapText says it in a line.
//
// The wait for the child needs no terminal. A caller with a screen passes its
// end signals' wait (DescribeWait), which is let in throughout, while the
// child runs and between the blocks of the lists: an end asked for at any
// point kills the child if it runs and ends the program through it, and
// ReadDescription does not return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "describe/describe_limits.h"
#include "describe/listed_description.h"
#include "host/bounded_child.h"

using DescribeWait = ChildWait;

enum class DescribeGap : std::uint8_t { None, NoReader, NoUnarchiver };

bool ReadDescription(std::string_view dosName, std::size_t width, std::string &text,
                     const DescribeLimits &limits = {}, const DescribeWait &wait = {},
                     DescribeGap *gap = nullptr);
// The same for a file of a directory whose lists were read once for many of
// its files (ReadDirectoryLists): the same text, without reading them again.
bool ReadDescriptionWithLists(std::string_view dosName, const DirectoryLists &lists,
                              std::size_t width, std::string &text,
                              const DescribeLimits &limits = {}, const DescribeWait &wait = {},
                              DescribeGap *gap = nullptr);

// The gap as one sentence, the reader's program named by the place it was
// looked for; empty for None.
std::string DescribeGapText(DescribeGap gap);

#ifdef VFEDIT_FAULT_SEAM
// Tests play a machine without The Unarchiver: its programs are looked for
// below root instead (empty: where they are).
void LookForUnarchiverBelow(const std::string &root);
#endif
