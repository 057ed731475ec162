// Writing boards: the area directory files, data files, DOS files and drive map
// that vfedit works on, for the mkboard tool, the tests and the benchmarks.
// Paths here are host paths; records are built field by field so every byte
// of them is known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/area_record.h"
#include "board/file_record.h"

AreaRecord MakeArea(std::string_view name, std::string_view filePath, std::string_view dataPath);

struct EntryFields {
    std::string DosName{};
    std::string FilePath{};
    std::string Description{};
    std::int32_t ByteSize = 0;
    std::uint32_t UploadStamp = 0;
    std::uint32_t ValidationStamp = 0;
    std::string Uploader{};
    std::string Password{};
    std::string FullName{};
    std::string PrivateFor{};
    std::int16_t Points = 0;
    std::int16_t Downloads = 0;
    std::int16_t ValidationPoints = 0;
    std::uint8_t DiskNumber = 0;
    std::uint8_t DiskCount = 0;
    std::uint8_t Reserved1 = 0;
    std::uint8_t Reserved2 = 0;
};

// Every byte behind the texts' lengths is zero.
FileRecord MakeEntry(const EntryFields &fields);

// Packed date-time of a calendar date and time.
std::uint32_t Stamp(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Each returns false when the host refuses; directories on the way are made.
bool WriteAreaDir(const std::string &path, const std::vector<AreaRecord> &areas);
bool WriteDataFile(const std::string &path, const std::vector<FileRecord> &entries);
bool WriteHostFile(const std::string &path, std::string_view content);
bool WriteHostFileOfSize(const std::string &path, std::uint64_t size);
bool MakeHostDir(const std::string &path); // with the directories on the way
// dosdevices/<letter>: in boardDir, a symbolic link to target (relative to
// dosdevices/); the target directory is made when it is missing.
bool MapDrive(const std::string &boardDir, char letter, const std::string &target);

std::string ReadHostFile(const std::string &path);             // empty when unreadable
std::vector<FileRecord> ReadDataFile(const std::string &path); // whole records only

// The sample board of `make demo`: conferences 1 to 3 with their areas on
// drives C: (the board directory itself) and D:, entries of every kind, DOS
// files present and missing, files without entries (among them, in conference
// 3's New Uploads, a ZIP with a FILE_ID.DIZ and one that FILES.BBS describes).
// Every area's directory is there but D:\OFFLINE\ (the "Offline Archive"), so a
// move into that area is refused. Conferences 4 and 5 have no area directory
// file.
bool WriteSampleBoard(const std::string &dir, std::string &problem);
