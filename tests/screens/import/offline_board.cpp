/*
 * Sets up one utilities area with or without its data file, dates host files by local clock time,
 * and turns records into raw bytes so that a whole data file can be compared at once.
 */
#include "offline_board.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <stdexcept>

#include "dos/clock.h"

const char *const OfflineDataName = "DATA/UTILS.dir";

void WriteOfflineArea(const TestBoard &board, const std::vector<FileRecord> *entries,
                      const std::string &filePath) {
    board.WriteAreas(1, {MakeArea("Utilities", filePath, "C:\\DATA\\UTILS")});
    if (entries) board.WriteEntries(OfflineDataName, *entries);
}

void SetModified(const TestBoard &board, const std::string &below, int year, int month, int day,
                 int hour, int minute, int second) {
    const std::time_t when = LocalMoment(year, month, day, hour, minute, second);
    // Access and modification time both get this moment, with no fraction of a second.
    timespec times[2] = {{when, 0}, {when, 0}};
    if (::utimensat(AT_FDCWD, board.Path(below).c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + below);
}

std::string RecordBytes(const std::vector<FileRecord> &records) {
    return std::string(reinterpret_cast<const char *>(records.data()),
                       records.size() * sizeof(FileRecord));
}
