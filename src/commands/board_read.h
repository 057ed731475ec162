// The board's files as the reports read them: every file opened for reading
// only, so that read-only files are read too and nothing is ever written. The
// records come as stored, length bytes not cut, so that a report can tell a
// length byte beyond its field (ShortString::Text still cuts it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/area_record.h"
#include "board/file_record.h"
#include "dos/files.h"

struct AreaDirContents {
    bool Exists = false;           // something has the name areadir.N
    bool Opened = false;           // and it opened for reading
    bool OpensToWrite = false;     // and the editor would open it (for reading and writing)
    std::int64_t Records = 0;      // whole records in the file
    std::int64_t PartialBytes = 0; // behind the last whole record
    std::vector<AreaRecord> Areas; // the first 50 records: the areas the editor uses
};

// Conference 1..5. A read error of an opened file ends the program through the
// runtime error.
void ReadConferenceAreas(std::uint16_t conference, AreaDirContents &contents);

// A data file read from its start, a block of records at a time. One reading
// may serve one data file after another.
struct DataFileReading {
    DosFile File;
    std::int64_t Records = 0;      // whole records in the file
    std::int64_t PartialBytes = 0; // behind the last whole record
    std::int64_t Next = 0;         // the number of the first record of the next block
    std::vector<FileRecord> Block;
};

// The host files of the data files of every area of the board (areadir.1 ..
// areadir.5), as far as they resolve; AddDataFilesOf adds those of one
// conference already read.
std::vector<HostIdentity> BoardDataFiles();
void AddDataFilesOf(const AreaDirContents &contents, std::vector<HostIdentity> &files);

// The user the command runs as, by name: what it may open is what the
// reports find.
std::string CommandUser();

// Why an area's data file gave nothing to read, as check names it and list
// says it: Problem is the short word ("no-data-file", "cannot-open",
// "data-file-missing"), File the data file (or the DataPath where it names
// none), Message the sentence.
struct DataFileMiss {
    std::string Problem;
    std::string File;
    std::string Message;
};
DataFileMiss WhyNoDataFile(const AreaRecord &area);

// name is an area's DataFileName; false when it is empty or the file does not
// open for reading.
bool OpenDataFileReading(const std::string &name, DataFileReading &reading);
// The next records into reading.Block (count of them); false at the end.
bool ReadNextRecords(DataFileReading &reading, std::size_t &count);
void CloseDataFileReading(DataFileReading &reading);
