// Boards and program state for the transfer tests: records compared byte for
// byte and as a move leaves them, the state the file list leaves when Ins or
// Del is pressed (for flows run in a scenario's child without the screens
// before them), and the files and names a board holds afterwards. Their
// entries are full ones (support/test_board.h), every byte known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "board/file_record.h"
#include "support/scenario.h"
#include "support/screen_finders.h"
#include "support/test_board.h"

// The record as a move leaves it: FilePath set, every other byte kept.
FileRecord WithFilePath(FileRecord entry, const std::string &filePath);
::testing::AssertionResult SameRecords(const std::vector<FileRecord> &actual,
                                       const std::vector<FileRecord> &expected);

// In a scenario's child. Loads conference's areas into Areas, opens area's data
// file as DataFile and fills FileTable from it, row r tagged with tags[r - 1]
// ('T' gives "TRUE", anything else "FALSE"); FileCount, SourceConference and
// SourceArea as the file list leaves them.
void OpenTaggedList(std::uint16_t conference, std::uint16_t area, std::string_view tags);
// The same with the tag texts given whole.
void OpenTaggedList(std::uint16_t conference, std::uint16_t area,
                    const std::vector<std::string> &tagTexts);
void LoadDestAreas(std::uint16_t conference);

// The file names of a host directory below the board, sorted.
std::vector<std::string> FilesIn(const TestBoard &board, const std::string &below);
// The DosNames of a data file's entries, in file order.
std::vector<std::string> NamesIn(const TestBoard &board, const std::string &below);
