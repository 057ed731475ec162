/*
 * Reads the area directories and data files for the reports, and words the reason when a data file
 * gives nothing. ReadConferenceAreas fills the contents of one conference, from which
 * AddDataFilesOf and BoardDataFiles gather host identities. A data file goes through
 * OpenDataFileReading, then ReadNextRecords until that returns false, then CloseDataFileReading;
 * the caller's DataFileReading carries the position from call to call.
 */
#include "commands/board_read.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "dos/listing.h"
#include "dos/runtime_error.h"

namespace {

// Records per read: one read per record would cost more than the records.
constexpr std::int64_t ReadBlock = 512;

} // namespace

void ReadConferenceAreas(std::uint16_t conference, AreaDirContents &contents) {
    contents = AreaDirContents{};
    // Conferences count from 1 and the table from 0, so a conference of 0 would index before its
    // start.
    const std::string_view name = AreaDirNames[conference - 1];
    contents.Exists = DosNameExists(name);
    DosFile file;
    if (!contents.Exists || !OpenAreaDirToRead(file, name)) return;
    contents.Opened = true;
    contents.OpensToWrite = DosFileFactsOf(name).OpensToWrite;
    contents.Records = DosFileSize(file);
    contents.PartialBytes = DosFileBytes(file) % static_cast<std::int64_t>(sizeof(AreaRecord));
    // Records keeps the full count while Areas is capped: 53 records leave Records at 53 and Areas
    // at 50, from which CheckConference works out the 3 unused ones.
    contents.Areas.resize(
        static_cast<std::size_t>(std::min<std::int64_t>(contents.Records, MaxAreas)));
    if (!contents.Areas.empty()) {
        SeekDosFile(file, 0);
        const std::size_t bytes = contents.Areas.size() * sizeof(AreaRecord);
        if (ReadDosBlock(file, contents.Areas.data(), bytes) != bytes) RuntimeError(ErrDiskRead);
    }
    CloseDosFile(file);
}

// An area without a data file, or whose name does not resolve, adds nothing, and duplicates stay;
// positions in files therefore do not match area numbers.
void AddDataFilesOf(const AreaDirContents &contents, std::vector<HostIdentity> &files) {
    for (const AreaRecord &area : contents.Areas) {
        HostIdentity identity;
        const std::string name = DataFileName(area);
        if (!name.empty() && IdentityOfDosName(name, identity)) files.push_back(identity);
    }
}

std::vector<HostIdentity> BoardDataFiles() {
    std::vector<HostIdentity> files;
    for (std::uint16_t conference = 1; conference <= ConferenceCount; ++conference) {
        AreaDirContents contents;
        ReadConferenceAreas(conference, contents);
        AddDataFilesOf(contents, files);
    }
    return files;
}

bool OpenDataFileReading(const std::string &name, DataFileReading &reading) {
    // Cleared before the open, so that after a failure ReadNextRecords returns false at once
    // instead of going on with the previous file's numbers.
    reading.Records = reading.PartialBytes = reading.Next = 0;
    if (name.empty() || !OpenDataFileToRead(reading.File, name)) return false;
    reading.Records = DosFileSize(reading.File);
    reading.PartialBytes =
        DosFileBytes(reading.File) % static_cast<std::int64_t>(sizeof(FileRecord));
    // Kept from file to file when the reading is used again.
    if (reading.Block.size() < static_cast<std::size_t>(ReadBlock))
        reading.Block.resize(static_cast<std::size_t>(ReadBlock));
    return true;
}

bool ReadNextRecords(DataFileReading &reading, std::size_t &count) {
    if (reading.Next >= reading.Records) return false;
    // 1100 records come as blocks of 512, 512 and 76. After the short one, Block still holds older
    // records behind count, so callers must stop at count.
    count = static_cast<std::size_t>(std::min(ReadBlock, reading.Records - reading.Next));
    SeekDosFile(reading.File, reading.Next);
    ReadFileRecords(reading.File, reading.Block.data(), count);
    reading.Next += static_cast<std::int64_t>(count);
    return true;
}

void CloseDataFileReading(DataFileReading &reading) {
    if (DosFileIsOpen(reading.File)) CloseDosFile(reading.File);
}

std::string CommandUser() {
    const passwd *user = ::getpwuid(::geteuid());
    // A user id without a passwd entry is given as its number.
    return user && user->pw_name ? std::string(user->pw_name) : std::to_string(::geteuid());
}

// Meant for after a failed open: it does not try to open the file itself, so a name that exists is
// put down as one that cannot be opened.
DataFileMiss WhyNoDataFile(const AreaRecord &area) {
    const std::string name = DataFileName(area);
    const std::string dataPath = area.DataPath.Text();
    if (name.empty())
        return {"no-data-file", dataPath, "DataPath " + dataPath + " names no data file"};
    if (DosNameExists(name))
        return {"cannot-open", name,
                "The data file " + name + " cannot be opened for reading by user " + CommandUser()};
    return {"data-file-missing", name,
            "DataPath " + dataPath + ": its data file " + name + " is missing"};
}
