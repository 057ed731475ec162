// A board in a temporary directory for one test: C: is the board directory
// itself (so "areadir.N" lie in C:\) and D: is its DRIVE_D folder. Paths given
// to the helpers are host paths below the board directory.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mkboard/board.h"
#include "support/temp_dir.h"

struct TestBoard {
    TempDir Dir;

    TestBoard();
    std::string Path(const std::string &below) const { return Dir.Path + "/" + below; }
    bool Exists(const std::string &below) const;

    void WriteAreas(int conference, const std::vector<AreaRecord> &areas) const;
    void WriteEntries(const std::string &below, const std::vector<FileRecord> &entries) const;
    void WriteFile(const std::string &below, std::size_t size) const;
    std::vector<FileRecord> ReadEntries(const std::string &below) const;
    std::string ReadBytes(const std::string &below) const;

    // below (a directory below the board, not there yet, its parent there)
    // made a link to a fresh directory on another filesystem than the board's,
    // a tmpfs under /dev/shm, which goes with the board; false, with nothing
    // made, when there is no such filesystem here.
    bool LinkToOtherFilesystem(const std::string &below) const;
    mutable std::vector<std::unique_ptr<TempDir>> Elsewhere;
};

// Every entry below the board directory: a file by its bytes, a link by its
// target, a directory or a special file by its kind; to compare byte for byte
// before and after.
std::map<std::string, std::string> BoardPicture(const TestBoard &board);

// The file at host path rewritten in place from its start with bytes (no more
// than it holds), as a program that takes no lock may: its inode and size
// kept, its times those of a clock that has moved on since they were last
// set (the host's clock for them is coarse), or, timePutBack, its
// modification time set back to what it was. False when it could not be done.
bool RewriteInPlace(const std::string &path, const std::string &bytes, bool timePutBack = false);

// Running as root, a test's child takes the user nobody (65534), so that the
// host's permissions hold for it; the board must then belong to nobody
// (GiveBoardToNobody). Neither does anything for a user who is not root.
void BecomeNobody();
void GiveBoardToNobody(const TestBoard &board);

// n areas named "Area 1" .. "Area n", each with its data file DATA\An.dir (not written).
std::vector<AreaRecord> NumberedAreas(int n);

// Fills the bytes behind a text's length, so a record written back shows any
// byte it failed to keep.
template <std::size_t N> void FillBehind(ShortString<N> &text, std::uint8_t byte) {
    for (std::size_t k = text.Size(); k < N; ++k)
        text.Chars[k] = byte;
}
// The same for every text of an entry, with first, first + 1 ... in field order.
void FillBehindTexts(FileRecord &entry, std::uint8_t first);

// The fields of a full entry: every one set, the texts, stamps, counters,
// disks and reserved bytes alike for every such entry but for its name, path
// and size; a test changes the fields its cases are about.
EntryFields FullFields(const std::string &name, const std::string &filePath = "C:\\FILES\\",
                       std::int32_t size = 100);
// An entry of these fields with every byte behind its texts' lengths filled
// too (FillBehindTexts from 0xB1), so that a record written back or moved
// shows any byte it failed to keep.
FileRecord FullEntry(const EntryFields &fields);
FileRecord FullEntry(const std::string &name, const std::string &filePath = "C:\\FILES\\",
                     std::int32_t size = 100);

// A plain entry of DOS file name in C:\FILES\ with the given size and upload date.
FileRecord PlainEntry(const std::string &name, std::int32_t size = 1000,
                      std::uint32_t uploaded = 0);
