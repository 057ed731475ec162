// What the tests of `vfedit add` share: a board with the night's uploads, run
// with the test clock, and the entries `vfedit add` is to append.
//
// Conference 1: "New Uploads" (C:\FILES\NEW\, data file C:\DATA\NEW.dir with
// OLD.ZIP) holds OLD.ZIP, BIG.ISO (3 GiB, sparse), DIZ.ZIP (a FILE_ID.DIZ),
// LISTED.TXT and lower.zip (FILES.BBS describes them), NODIZ.ZIP (no DIZ, no
// line), the lists FILES.BBS and descript.ion, a directory SUBDIR and a move's
// partial copy; "Games" (D:\GAMES\, C:\DATA\GAMES.dir, empty) holds CAFÉ.ZIP,
// whose DIZ is in CP437. Conference 2 has the areas the offline import
// refuses: a FilePath of 52 characters, a missing data file, a drive that is
// not mapped, a directory that is not there. Every upload was written an
// hour ago (QuietUploads), so the quiet age lets them in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/add.h"
#include "commands/report_board.h"

struct UploadBoard : TestBoard {
    std::vector<FileRecord> Old; // of New Uploads
    UploadBoard();
};

// Every regular file below the board directory's folder below (not through
// links) made to look written secondsAgo ago, by its modification time.
void QuietUploads(const TestBoard &board, const std::string &below, int secondsAgo = 3600);

// The test clock's start (it moves 2 s at every reading of the time) and
// the stamp of its n-th reading, from 0.
std::uint32_t ClockStamp(int reading);

// RunAddCommand in a child with the test clock, the lock wait at 100 ms and
// the step hook set; before runs first in the child.
CommandRun RunAdd(const TestBoard &board, const AddOptions &options,
                  void (*hook)(AddStep, std::uint16_t, std::uint16_t) = nullptr,
                  const std::function<void()> &before = {}, bool errTerminal = false);

// The entry the offline import makes, with a description.
FileRecord AddedEntry(const std::string &name, const std::string &path, std::int64_t size,
                      std::uint32_t stamp, const std::string &description = "");

// The bytes of a data file that holds these entries.
std::string EntryBytes(const std::vector<FileRecord> &entries);

// Every entry below the board directory as BoardPicture gives it, but a file
// over 1 MiB by its size alone.
std::map<std::string, std::string> LightPicture(const TestBoard &board);
