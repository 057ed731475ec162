// The entry of the board writer's upload n (UP<n>.ZIP): its name, size,
// date and description tell it from every other, and every byte of it is
// known, so a test can check a data file byte for byte after the uploads.
#pragma once

#include <cstdio>
#include <string>

#include "board/file_record.h"
#include "mkboard/board.h"

inline FileRecord UploadEntry(long n) {
    char name[16];
    std::snprintf(name, sizeof name, "UP%05ld.ZIP", n % 100000);
    return MakeEntry({.DosName = name,
                      .FilePath = "C:\\FILES\\",
                      .Description = std::string("Uploaded while the editor works, ") + name,
                      .ByteSize = static_cast<std::int32_t>(1000 + n),
                      .UploadStamp = Stamp(1996, 5, 1 + static_cast<int>(n % 28)),
                      .ValidationStamp = Stamp(1996, 5, 1),
                      .Uploader = "A Caller",
                      .DiskNumber = 1,
                      .DiskCount = 1});
}
