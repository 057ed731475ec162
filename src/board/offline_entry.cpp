/*
 * Makes a record for a file that has no entry yet and, as a separate step, fills its Description
 * from a reading of the file. Both describing functions collect the text in a local string first,
 * so the entry changes only after a successful read.
 */
#include "board/offline_entry.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "describe/describe.h"

FileRecord MakeOfflineEntry(std::string_view dosName, std::string_view filePath, std::int64_t size,
                            std::uint32_t stamp) {
    FileRecord entry;
    // This also clears the reserved bytes and the unused tail of each text, which would otherwise
    // carry leftover memory into the data file.
    std::memset(&entry, 0, sizeof entry);
    entry.DosName.Assign(dosName);
    entry.FilePath.Assign(filePath);
    constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
    // A size of 3000000000 becomes 2147483647; without the clamp the cast would make it negative.
    entry.ByteSize.Set(static_cast<std::int32_t>(std::clamp<std::int64_t>(size, 0, Largest)));
    entry.UploadStamp.Set(stamp);
    entry.ValidationStamp.Set(stamp);
    return entry;
}

bool DescribeOfflineEntry(FileRecord &entry, DescribeGap &gap) {
    std::string text;
    if (!ReadDescription(FullDosName(entry), decltype(entry.Description)::Capacity, text, {}, {},
                         &gap))
        return false;
    entry.Description.Assign(text);
    return true;
}

bool DescribeOfflineEntryWithLists(FileRecord &entry, const DirectoryLists &lists,
                                   DescribeGap &gap) {
    std::string text;
    if (!ReadDescriptionWithLists(FullDosName(entry), lists, decltype(entry.Description)::Capacity,
                                  text, {}, {}, &gap))
        return false;
    entry.Description.Assign(text);
    return true;
}
