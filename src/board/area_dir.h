// The area directory files ("areadir.1" .. "areadir.5" in the current
// directory) and the areas loaded from them. The program only reads these
// files: it never writes, creates, truncates or renames them. Areas are
// numbered from 1 by their place in the file; at most 50 are used.
//
// Areas/AreaCount/AreaTagged belong to the conference whose area list is open;
// DestAreas to the destination conference of a move. Each table's file is open
// only while the screen that loaded it runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/area_record.h"
#include "dos/files.h"

constexpr std::uint16_t MaxAreas = 50;

extern const std::string_view AreaDirNames[5]; // by conference - 1

using AreaTable = AreaRecord[MaxAreas + 1]; // indexed 1 to 50; element 0 unused

extern AreaTable Areas;
extern std::uint16_t AreaCount;
extern bool AreaTagged[MaxAreas + 1];
extern std::uint16_t SourceArea; // the area whose file list was last opened

extern AreaTable DestAreas;

extern DosFile AreaDirFile;
extern DosFile DestAreaDirFile;

// Opens the existing file for reading and writing with 310-byte records; false
// when it is missing or cannot be opened so (read-only, not a regular file).
bool OpenAreaDir(DosFile &file, std::string_view name);
// The same for reading only (the reports): read-only files open too.
bool OpenAreaDirToRead(DosFile &file, std::string_view name);

// Reads the records of an open directory file into table[1..], at most 50, and
// returns how many. A trailing partial record is not read. A length byte larger
// than its field is cut to the field, so no text is taken from outside it.
std::uint16_t LoadAreaDir(DosFile &file, AreaTable &table);

// The name of an area's data file: its DataPath followed by ".dir"; empty, so
// naming no file, when the DataPath is empty or ends in a separator or a drive
// colon, as the name would then have no base.
std::string DataFileName(const AreaRecord &area);

// False when the area's FilePath is longer than the 50 characters an entry's
// FilePath holds: its entries would name another directory. Such an area is
// neither a move's destination nor takes offline files.
bool FilePathFitsEntry(const AreaRecord &area);

// The drive of a FilePath: its first character upper-cased, less 64 (A = 1;
// "@" = 0, the current drive); -1 when the character lies below "@" or the path
// is empty.
int DriveOfPath(std::string_view filePath);
// The free space in bytes of the filesystem that holds the directory the path
// names (which need not be its drive root's: a second disk mounted or linked
// into the drive), the drive root's when that directory is not there; -1 when
// it names no drive there is.
std::int64_t FreeSpaceOfPath(std::string_view filePath);
