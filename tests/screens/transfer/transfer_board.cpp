/*
 * Builds the state a transfer flow expects by filling the program's own globals through its
 * loading routines, and reads back what the flow left on disk. OpenTaggedList takes the area
 * directory first, because the chosen area's entry there names the data file whose records become
 * table rows. SameRecords, FilesIn and NamesIn serve the checks afterwards.
 */
#include "transfer_board.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "dos/string_table.h"

FileRecord WithFilePath(FileRecord entry, const std::string &filePath) {
    entry.FilePath.Assign(filePath);
    return entry;
}

::testing::AssertionResult SameRecords(const std::vector<FileRecord> &actual,
                                       const std::vector<FileRecord> &expected) {
    // Checked first, since the loop indexes expected by actual's count.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " records, not " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const auto *a = reinterpret_cast<const unsigned char *>(&actual[i]);
        const auto *e = reinterpret_cast<const unsigned char *>(&expected[i]);
        for (std::size_t k = 0; k < sizeof(FileRecord); ++k)
            if (a[k] != e[k])
                return ::testing::AssertionFailure()
                       << "record " << i << " (" << actual[i].DosName.Text() << ") differs at byte "
                       << k << ": " << int(a[k]) << ", not " << int(e[k]);
    }
    return ::testing::AssertionSuccess();
}

void OpenTaggedList(std::uint16_t conference, std::uint16_t area, std::string_view tags) {
    std::vector<std::string> texts;
    // "TFT" becomes "TRUE", "FALSE", "TRUE" for rows 1 to 3.
    for (char c : tags)
        texts.push_back(c == 'T' ? "TRUE" : "FALSE");
    OpenTaggedList(conference, area, texts);
}

void OpenTaggedList(std::uint16_t conference, std::uint16_t area,
                    const std::vector<std::string> &tagTexts) {
    InitStringTables();
    // Conferences count from 1, the name array from 0. The exit codes 121, 122 and 123 tell which
    // open failed.
    if (!OpenAreaDir(AreaDirFile, AreaDirNames[conference - 1])) std::exit(121);
    AreaCount = LoadAreaDir(AreaDirFile, Areas);
    CloseDosFile(AreaDirFile);
    SourceConference = conference;
    SourceArea = area;
    if (!OpenDataFile(DataFile, DataFileName(Areas[area]))) std::exit(122);
    CreateFileTable();
    FileCount = 0;
    FileRecord entry;
    // Stops at the table's capacity even when the file holds more. FileCount goes up before the
    // row is set, so the first record lands in row 1. DataFile stays open on return.
    while (!DosFileAtEnd(DataFile) && FileCount < static_cast<std::int16_t>(FileTableRows)) {
        ReadDosRecord(DataFile, &entry);
        ++FileCount;
        SetFileRow(static_cast<std::uint16_t>(FileCount), entry);
    }
    // Tags beyond the last loaded row are ignored.
    for (std::size_t r = 1; r <= tagTexts.size() && r <= static_cast<std::size_t>(FileCount); ++r)
        SetTableText(FileTable, static_cast<std::uint16_t>(r), FileColumnTag, tagTexts[r - 1]);
}

void LoadDestAreas(std::uint16_t conference) {
    // A local handle, so AreaDirFile is left alone.
    DosFile file;
    if (!OpenAreaDir(file, AreaDirNames[conference - 1])) std::exit(123);
    LoadAreaDir(file, DestAreas);
    CloseDosFile(file);
}

std::vector<std::string> FilesIn(const TestBoard &board, const std::string &below) {
    std::vector<std::string> names;
    // With the error code, a directory that cannot be opened gives an empty list, not an
    // exception.
    std::error_code error;
    for (const auto &item : std::filesystem::directory_iterator(board.Path(below), error))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> NamesIn(const TestBoard &board, const std::string &below) {
    std::vector<std::string> names;
    for (const FileRecord &entry : board.ReadEntries(below))
        names.push_back(entry.DosName.Text());
    return names;
}
