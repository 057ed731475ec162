// vfedit add on the board of the night's uploads: the records it appends,
// byte for byte, its text and JSON said whole, a second run, a dry run and a
// run without descriptions, and its refusals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "commands/upload_board.h"
#include "support/seam_skip.h"

#ifdef VFEDIT_FAULT_SEAM
#include "host/fault_seam.h"
#endif

namespace {

using Json = nlohmann::json;

constexpr std::int64_t BigSize = std::int64_t(3) << 30;

struct Sizes {
    std::int64_t Diz, NoDiz, Cafe;
};

Sizes SizesOf(const TestBoard &board) {
    namespace fs = std::filesystem;
    return {static_cast<std::int64_t>(fs::file_size(board.Path("FILES/NEW/DIZ.ZIP"))),
            static_cast<std::int64_t>(fs::file_size(board.Path("FILES/NEW/NODIZ.ZIP"))),
            static_cast<std::int64_t>(fs::file_size(board.Path("DRIVE_D/GAMES/CAF\u00c9.ZIP")))};
}

// What the run appends to New Uploads and to Games, with descriptions or not.
std::vector<FileRecord> NewUploads(const UploadBoard &board, bool described) {
    const Sizes sizes = SizesOf(board);
    const std::string path = "C:\\FILES\\NEW\\";
    const std::uint32_t stamp = ClockStamp(0);
    auto text = [&](const char *t) { return described ? std::string(t) : std::string(); };
    std::vector<FileRecord> entries = board.Old;
    entries.push_back(AddedEntry("BIG.ISO", path, BigSize, stamp));
    entries.push_back(
        AddedEntry("DIZ.ZIP", path, sizes.Diz, stamp, text("Doom v1.9 shareware id Software")));
    entries.push_back(AddedEntry("LISTED.TXT", path, 6, stamp, text("A text from the list")));
    entries.push_back(AddedEntry("LOWER.ZIP", path, 14, stamp, text("Lower case on the host")));
    entries.push_back(AddedEntry("NODIZ.ZIP", path, sizes.NoDiz, stamp));
    return entries;
}

std::vector<FileRecord> NewGames(const UploadBoard &board, bool described) {
    return {AddedEntry("CAF\x90.ZIP", "D:\\GAMES\\", SizesOf(board).Cafe, ClockStamp(1),
                       described ? "Caf\x82 games" : "")};
}

std::string ExpectedText(const UploadBoard &board, const char *added, const char *summary) {
    const Sizes sizes = SizesOf(board);
    const std::string n = std::string(added) + ": conference 1, area 1 (New Uploads): ";
    return n + "BIG.ISO, 3221225472 bytes: (no description)\n" + n + "DIZ.ZIP, " +
           std::to_string(sizes.Diz) + " bytes: Doom v1.9 shareware id Software\n" + n +
           "LISTED.TXT, 6 bytes: A text from the list\n" + n +
           "LOWER.ZIP, 14 bytes: Lower case on the host\n" + n + "NODIZ.ZIP, " +
           std::to_string(sizes.NoDiz) + " bytes: (no description)\n" + added +
           ": conference 1, area 2 (Games): CAFÉ.ZIP, " + std::to_string(sizes.Cafe) +
           " bytes: Café games\n"
           "skipped: conference 2, area 1 (Long Path): FilePath "
           "C:\\FILES\\A_LONG_DIRECTORY\\ANOTHER_LONG_ONE\\AND_MORE\\ is 52 characters, more "
           "than the 50 of an entry's FilePath\n"
           "skipped: conference 2, area 2 (No Data File): data file C:\\DATA\\NODATA.dir is "
           "missing\n"
           "skipped: conference 2, area 3 (Drive E): FilePath E:\\FILES\\ names drive E:, which "
           "is not mapped\n"
           "skipped: conference 2, area 4 (Gone): FilePath C:\\FILES\\GONE\\ names a directory "
           "that is not there\n" +
           summary;
}

// Nothing is made, and only data files are opened for writing.
void ExpectWritesOnlyDataFiles(const CommandRun &run) {
#ifdef VFEDIT_FAULT_SEAM
    EXPECT_FALSE(run.Opens.empty());
#endif
    for (const auto &[path, flags] : run.Opens) {
        EXPECT_EQ(flags & (O_CREAT | O_TRUNC), 0) << path;
        if ((flags & O_ACCMODE) != O_RDONLY) {
            EXPECT_EQ(path.substr(path.size() - 4), ".dir") << path;
        }
    }
}

TEST(Add, AppendsTheRecordsOfTheOfflineImportAndSaysSo) {
    UploadBoard board;
    const CommandRun run = RunAdd(board, {});
    EXPECT_EQ(run.Status, 1) << run.Err; // areas were skipped
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, ExpectedText(board, "added",
                                    "Summary: 6 entries added in 2 areas, 4 areas skipped, "
                                    "0 files left\n"));
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(NewUploads(board, true)));
    EXPECT_EQ(board.ReadBytes("DATA/GAMES.dir"), EntryBytes(NewGames(board, true)));
    for (const char *name : {"DATA/LONG.dir", "DATA/DRIVEE.dir", "DATA/GONE.dir"})
        EXPECT_EQ(board.ReadBytes(name), "") << name;
    ExpectWritesOnlyDataFiles(run);

    // Now that every file has its entry, a run of the conference adds nothing.
    const auto before = LightPicture(board);
    AddOptions first;
    first.Conference = 1;
    const CommandRun again = RunAdd(board, first);
    EXPECT_EQ(again.Status, 0) << again.Err;
    EXPECT_EQ(again.Out, "Summary: 0 entries added in 0 areas, 0 areas skipped, 0 files left\n");
    EXPECT_EQ(LightPicture(board), before);
}

TEST(Add, JsonSaysTheSameAsOneObject) {
    UploadBoard board;
    AddOptions options;
    options.Json = true;
    const CommandRun run = RunAdd(board, options);
    EXPECT_EQ(run.Status, 1) << run.Err;
    const Sizes sizes = SizesOf(board);
    Json expected = Json::parse(R"json({
      "dry_run": false,
      "added": [
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 1, "dos_name": "BIG.ISO",
         "file": "C:\\FILES\\NEW\\BIG.ISO", "size": 3221225472, "byte_size": 2147483647,
         "description": ""},
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 2, "dos_name": "DIZ.ZIP",
         "file": "C:\\FILES\\NEW\\DIZ.ZIP", "description": "Doom v1.9 shareware id Software"},
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 3,
         "dos_name": "LISTED.TXT", "file": "C:\\FILES\\NEW\\LISTED.TXT", "size": 6, "byte_size": 6,
         "description": "A text from the list"},
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 4, "dos_name": "LOWER.ZIP",
         "file": "C:\\FILES\\NEW\\LOWER.ZIP", "size": 14, "byte_size": 14,
         "description": "Lower case on the host"},
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 5, "dos_name": "NODIZ.ZIP",
         "file": "C:\\FILES\\NEW\\NODIZ.ZIP", "description": ""},
        {"conference": 1, "area": 2, "area_name": "Games", "record": 0, "dos_name": "CAFÉ.ZIP",
         "file": "D:\\GAMES\\CAFÉ.ZIP", "description": "Café games"}
      ],
      "skipped": [
        {"conference": 2, "area": 1, "area_name": "Long Path", "problem": "longer-than-50",
         "message": "FilePath C:\\FILES\\A_LONG_DIRECTORY\\ANOTHER_LONG_ONE\\AND_MORE\\ is 52 characters, more than the 50 of an entry's FilePath"},
        {"conference": 2, "area": 2, "area_name": "No Data File", "problem": "data-file-missing",
         "message": "data file C:\\DATA\\NODATA.dir is missing"},
        {"conference": 2, "area": 3, "area_name": "Drive E", "problem": "no-drive",
         "message": "FilePath E:\\FILES\\ names drive E:, which is not mapped"},
        {"conference": 2, "area": 4, "area_name": "Gone", "problem": "no-directory",
         "message": "FilePath C:\\FILES\\GONE\\ names a directory that is not there"}
      ],
      "left": [],
      "notes": [],
      "summary": {"added": 6, "areas": 2, "skipped": 4, "left": 0}
    })json");
    // The sizes of the archives libarchive wrote, in the order of the keys.
    auto sized = [](Json &item, std::int64_t size) {
        Json ordered;
        for (auto &[key, value] : item.items()) {
            if (key == "description") ordered["size"] = size, ordered["byte_size"] = size;
            ordered[key] = value;
        }
        item = ordered;
    };
    sized(expected["added"][1], sizes.Diz);
    sized(expected["added"][4], sizes.NoDiz);
    sized(expected["added"][5], sizes.Cafe);
    EXPECT_EQ(Json::parse(run.Out), expected) << run.Out;
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(NewUploads(board, true)));
}

TEST(Add, ADryRunSaysWhatItWouldAddAndChangesNothing) {
    UploadBoard board;
    const auto before = LightPicture(board);
    AddOptions options;
    options.DryRun = true;
    const CommandRun run = RunAdd(board, options);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(run.Out, ExpectedText(board, "would add",
                                    "Summary (dry run, nothing changed): 6 entries to add in 2 "
                                    "areas, 4 areas skipped, 0 files left\n"));
    EXPECT_EQ(LightPicture(board), before);
    ExpectWritesOnlyDataFiles(run);
}

TEST(Add, WithoutDescriptionsEveryDescriptionIsEmpty) {
    UploadBoard board;
    AddOptions options;
    options.Describe = false;
    const CommandRun run = RunAdd(board, options);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(NewUploads(board, false)));
    EXPECT_EQ(board.ReadBytes("DATA/GAMES.dir"), EntryBytes(NewGames(board, false)));
    EXPECT_EQ(run.Out.find("Doom"), std::string::npos) << run.Out;
}

TEST(Add, OneAreaAsCp437WithItsProgressOnATerminal) {
    UploadBoard board;
    AddOptions options;
    options.Conference = 1;
    options.Area = 2;
    options.Cp437 = true;
    const CommandRun run = RunAdd(board, options, nullptr, {}, true);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "added: conference 1, area 2 (Games): CAF\x90.ZIP, " +
                           std::to_string(SizesOf(board).Cafe) +
                           " bytes: Caf\x82 games\n"
                           "Summary: 1 entry added in 1 area, 0 areas skipped, 0 files left\n");
    // To the terminal É (0x90) is a control, DCS, and goes out as "?".
    EXPECT_NE(run.Err.find("\rvfedit add: conference 1, area 2: CAF?.ZIP (1 of 1)"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Err.substr(run.Err.size() - 2), " \r") << run.Err; // wiped at the end
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(board.Old));
}

TEST(Add, NoDataFileGrowsPastTheEntriesTheBoardCounts) {
    UploadBoard board;
    std::vector<FileRecord> full(32766, board.Old[0]);
    board.WriteEntries("DATA/NEW.dir", full);
    AddOptions options;
    options.Conference = 1;
    options.Area = 1;
    options.Describe = false;
    const CommandRun run = RunAdd(board, options);
    EXPECT_EQ(run.Status, 1) << run.Err;
    const std::string left = "left: conference 1, area 1 (New Uploads): ";
    const std::string why =
        ": the data file holds 32767 entries, the most the board counts; left\n";
    EXPECT_EQ(run.Out.substr(run.Out.find('\n') + 1),
              left + "DIZ.ZIP" + why + left + "LISTED.TXT" + why + left + "LOWER.ZIP" + why + left +
                  "NODIZ.ZIP" + why +
                  "note: conference 1, area 1 (New Uploads): the data file now holds 32767 "
                  "entries, and the file list shows the first 2000: the 1 new entry from record "
                  "32766 (BIG.ISO) on is not shown there\n"
                  "Summary: 1 entry added in 1 area, 0 areas skipped, 4 files left\n");
    full.push_back(AddedEntry("BIG.ISO", "C:\\FILES\\NEW\\", std::int64_t(3) << 30, ClockStamp(0)));
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(full));
}

TEST(Add, AReportThatCannotBeWrittenStopsTheRunOnceTheAreaIsWhole) {
    UploadBoard board;
    AddOptions options;
    options.Describe = false;
    const CommandRun run = RunAdd(board, options, nullptr, [] {
        const int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, 1) < 0) std::abort();
    });
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "vfedit add: cannot write the report: No space left on device\n");
    // The first entry could not be said; the rest of its area went in all the
    // same, and no other area was begun.
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(NewUploads(board, false)));
    EXPECT_EQ(board.ReadBytes("DATA/GAMES.dir"), "");
}

#ifdef VFEDIT_FAULT_SEAM
// The disk fills up in the middle of New Uploads' second entry.
void DiskFullOnTheSecondEntry(AddStep step, std::uint16_t, std::uint16_t) {
    if (step == AddStep::Described) ArmFaultOn(HostOperation::Write, 2, ENOSPC, 100);
}
#endif

TEST(Add, ARuntimeErrorIsALineAndLeavesWholeRecordsAndWhatWasSaid) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    UploadBoard board;
    AddOptions options;
    options.Describe = false;
    const CommandRun run = RunAdd(board, options, DiskFullOnTheSecondEntry);
    EXPECT_EQ(run.Status, 101);
    EXPECT_EQ(run.Err, "vfedit add: Runtime error 101\n");
    EXPECT_EQ(run.Out, "added: conference 1, area 1 (New Uploads): BIG.ISO, 3221225472 bytes: (no "
                       "description)\n");
    std::vector<FileRecord> entries = NewUploads(board, false);
    entries.resize(2);
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(entries));
#endif
}

} // namespace
