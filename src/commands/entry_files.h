// Where an entry's DOS file stands, and why an offline one is offline (by the
// rule of board/entry_file.h: EntryFileOpens of the Facts found). Found
// without opening the file: each directory is read once (dos/listing.h), the
// area's own directory first, others as entries name them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "board/file_record.h"
#include "dos/listing.h"

enum class FileStand : std::uint8_t {
    Opens,       // online
    Missing,     // nothing of that name
    NoDrive,     // the path's drive is not mapped
    NoDirectory, // the directory it names is not there
    Unreadable,  // the directory it names is there but cannot be read
    NotAFile,    // a directory or a special file
    ReadOnly,    // a read-only file (no write bit)
    Refused,     // the host will not open it for reading and writing
};

// Words for each, as the reports write them: "is missing", "is in a
// directory that cannot be read" ...; a drive not mapped says why, where its
// entry in dosdevices/ leads nowhere. dosName: a full DOS name of the stand.
std::string FileStandText(FileStand stand, std::string_view dosName);
// "drive D:, which is not mapped" and why, for a DOS path that names a drive.
std::string UnmappedDriveWords(std::string_view dosPath);

struct EntryFile {
    FileStand Stand = FileStand::Missing;
    DosFileFacts Facts;
};

struct EntryFiles {
    std::string HomeText; // the area's FilePath
    bool HomeRead = false;
    DosDirectory Home;
    // Other directories that entries name, by the text that names them.
    std::unordered_map<std::string, DosDirectory> Others;
    std::unordered_map<std::string, FileStand> Unreadable; // directories that are not there
    std::size_t OtherNames = 0;
};

// Starts an area: the directory its FilePath names is read, as the offline
// import searches it, and the others are forgotten. False when that directory
// cannot be read (stand gives why) or the FilePath is empty.
bool StartAreaFiles(EntryFiles &files, std::string_view filePath, FileStand &stand);
// The area's directory as read (HomeRead true).
DosDirectory &AreaDirectory(EntryFiles &files);

EntryFile LookUpEntryFile(EntryFiles &files, const FileRecord &entry);
// The entry's file is a regular file, whatever the host would grant of it:
// there for a caller to fetch. The host is not asked for the access.
bool EntryFileIsThere(EntryFiles &files, const FileRecord &entry);
