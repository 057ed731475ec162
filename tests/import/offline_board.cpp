/*
 * Sets up a board with one area whose data file may be absent, gives files a chosen local time,
 * and turns records into raw bytes.
 */
#include "offline_board.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <stdexcept>

const char *const OfflineDataName = "DATA/UTILS.dir";

void WriteOfflineArea(const TestBoard &board, const std::vector<FileRecord> *entries,
                      const std::string &filePath) {
    board.WriteAreas(1, {MakeArea("Utilities", filePath, "C:\\DATA\\UTILS")});
    // Null leaves the data file unwritten though the area still names it; an empty vector is still
    // passed on.
    if (entries) board.WriteEntries(OfflineDataName, *entries);
}

void SetModified(const TestBoard &board, const std::string &below, int year, int month, int day,
                 int hour, int minute, int second) {
    std::tm local{};
    // tm counts years from 1900 and months from 0: March 1996 is 96 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Negative makes mktime work out whether summer time held on that date.
    local.tm_isdst = -1;
    std::time_t when = std::mktime(&local);
    timespec times[2] = {{when, 0}, {when, 0}};
    if (::utimensat(AT_FDCWD, board.Path(below).c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + below);
}

std::string RecordBytes(const std::vector<FileRecord> &records) {
    return std::string(reinterpret_cast<const char *>(records.data()),
                       records.size() * sizeof(FileRecord));
}
