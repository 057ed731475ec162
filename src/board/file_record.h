// FileRecord: one entry of an area's data file, 269 bytes exactly as the board's
// software reads it; numbers little-endian, text fields short strings. Copies
// keep every byte, Reserved1/Reserved2 and the bytes behind each text included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/little_endian.h"
#include "base/short_string.h"

struct FileRecord {
    ShortString<30> Uploader;
    LeU32 UploadStamp;     // packed date-time
    LeU32 ValidationStamp; // packed date-time
    ShortString<15> DosName;
    ShortString<15> Password;
    ShortString<50> FilePath; // ends with "\"; first character is the drive letter
    LeI16 Points;
    LeI32 ByteSize; // a file larger than it holds is entered with LargestByteSize
    ShortString<80> Description;
    LeI16 Downloads;
    std::uint8_t Reserved1;
    std::uint8_t Reserved2;
    ShortString<20> FullName;
    std::uint8_t DiskNumber;
    std::uint8_t DiskCount;
    LeI16 ValidationPoints;
    ShortString<30> PrivateFor;
};

static_assert(offsetof(FileRecord, Uploader) == 0);
static_assert(offsetof(FileRecord, UploadStamp) == 31);
static_assert(offsetof(FileRecord, ValidationStamp) == 35);
static_assert(offsetof(FileRecord, DosName) == 39);
static_assert(offsetof(FileRecord, Password) == 55);
static_assert(offsetof(FileRecord, FilePath) == 71);
static_assert(offsetof(FileRecord, Points) == 122);
static_assert(offsetof(FileRecord, ByteSize) == 124);
static_assert(offsetof(FileRecord, Description) == 128);
static_assert(offsetof(FileRecord, Downloads) == 209);
static_assert(offsetof(FileRecord, Reserved1) == 211);
static_assert(offsetof(FileRecord, Reserved2) == 212);
static_assert(offsetof(FileRecord, FullName) == 213);
static_assert(offsetof(FileRecord, DiskNumber) == 234);
static_assert(offsetof(FileRecord, DiskCount) == 235);
static_assert(offsetof(FileRecord, ValidationPoints) == 236);
static_assert(offsetof(FileRecord, PrivateFor) == 238);
static_assert(sizeof(FileRecord) == 269);

// The largest ByteSize, with which a file of more bytes is entered.
constexpr std::int64_t LargestByteSize = 2147483647;

// The full DOS name of an entry's file: its FilePath directly followed by its
// DosName, no separator put between them (a FilePath ends with "\"). The
// second form puts the name under another FilePath: where a move takes the
// file, or what an entry being made or edited names.
std::string FullDosName(const FileRecord &entry);
std::string FullDosName(std::string_view filePath, std::string_view dosName);
