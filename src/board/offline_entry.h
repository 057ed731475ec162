// The entry that adding offline files makes for a file of an area's directory
// that has none: one way for the "Add Offline Files" screen and for
// `vfedit add`, so that both enter a file alike.
//
// The entry names its file by the area's FilePath followed by its DosName;
// ByteSize holds 32 bits, so a file over 2 GiB gets the largest size it can
// hold; both stamps are the one given; every other byte is 0. Its Description
// is left empty: the screen's record editor fills it on F2, the command
// through DescribeOfflineEntry, by one reading of the file (describe.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "board/area_record.h"
#include "board/file_record.h"
#include "describe/describe.h"

FileRecord MakeOfflineEntry(std::string_view dosName, std::string_view filePath, std::int64_t size,
                            std::uint32_t stamp);

// The Description the entry's file carries, or that its directory's lists
// hold for it, as F2 takes it; false, the entry as it was, when there is none.
// gap: what kept an archive from being read (describe.h).
bool DescribeOfflineEntry(FileRecord &entry, DescribeGap &gap);
// The same with the lists of the entry's directory read once before, for
// many entries of one area (describe/listed_description.h).
bool DescribeOfflineEntryWithLists(FileRecord &entry, const DirectoryLists &lists,
                                   DescribeGap &gap);
