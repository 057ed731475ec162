// Boards for the offline screen's tests: conference 1 with one area whose
// DOS files lie in FILES (C:\FILES\) and whose data file is DATA/UTILS.dir.
#pragma once

#include <string>
#include <vector>

#include "support/test_board.h"

extern const char *const OfflineDataName; // "DATA/UTILS.dir"

// The area, and its data file unless entries is null.
void WriteOfflineArea(const TestBoard &board, const std::vector<FileRecord> *entries,
                      const std::string &filePath = "C:\\FILES\\");

// The host file's (or directory's) modification time, in local time.
void SetModified(const TestBoard &board, const std::string &below, int year, int month, int day,
                 int hour = 12, int minute = 0, int second = 0);

// The records' bytes as a data file holds them.
std::string RecordBytes(const std::vector<FileRecord> &records);
