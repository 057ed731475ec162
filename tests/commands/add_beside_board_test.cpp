// vfedit add beside a running board and other editors: a data file another
// program keeps locked, a plan that stands, the board writing while the run
// is at work, and hostile uploads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "board_writer/upload_entry.h"
#include "commands/upload_board.h"
#include "mkboard/archives.h"
#include "support/running_board.h"
#include "support/seam_skip.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t BigSize = std::int64_t(3) << 30;
const std::string NewPath = "C:\\FILES\\NEW\\";

std::int64_t SizeOf(const TestBoard &board, const std::string &below) {
    return static_cast<std::int64_t>(fs::file_size(board.Path(below)));
}

TEST(AddBesideBoard, ADataFileInUseIsSkippedWithNothingWritten) {
    UploadBoard board;
    AddOptions options;
    options.Conference = 1;
    const CommandRun run =
        RunAdd(board, options, nullptr, [] { HoldLockAsBoard("C:\\DATA\\NEW.dir"); });
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(run.Out,
              "skipped: conference 1, area 1 (New Uploads): data file C:\\DATA\\NEW.dir is in use "
              "by another program; nothing added\n"
              "added: conference 1, area 2 (Games): CAFÉ.ZIP, " +
                  std::to_string(SizeOf(board, "DRIVE_D/GAMES/CAF\u00c9.ZIP")) +
                  " bytes: Café games\n"
                  "Summary: 1 entry added in 1 area, 1 area skipped, 0 files left\n");
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(board.Old));
}

TEST(AddBesideBoard, NothingIsAddedWhileAPlanStands) {
    for (const char *name : {".vfedit-plan", ".vfedit-plan.new"}) {
        for (const bool dryRun : {false, true}) {
            SCOPED_TRACE(std::string(name) + (dryRun ? " dry run" : ""));
            UploadBoard board;
            ASSERT_TRUE(WriteHostFile(board.Path(name), "a plan"));
            const auto before = LightPicture(board);
            std::vector<std::string> args = {"add"};
            if (dryRun) args.push_back("--dry-run");
            const CommandRun run = RunVfedit(board, args);
            EXPECT_EQ(run.Status, 2);
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(run.Err,
                      "vfedit add: the plan of a move or a deletion stands in .vfedit-plan (an "
                      "operation not finished); nothing was added; start vfedit in the board "
                      "directory to finish it, then run add again\n");
            EXPECT_EQ(LightPicture(board), before);
        }
    }
}

// Something other than a plan under a plan's name: whether a plan stands
// cannot be told, so nothing is added, in the start-up screen's words, and
// nothing under the name is followed.
TEST(AddBesideBoard, NothingIsAddedWhileAPlansNameHoldsSomethingElse) {
    UploadBoard board;
    ASSERT_TRUE(WriteHostFile(board.Path("elsewhere"), "a plan"));
    std::filesystem::create_symlink("elsewhere", board.Path(".vfedit-plan"));
    const auto before = LightPicture(board);
    const CommandRun run = RunVfedit(board, {"add"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "vfedit add: A File of the Editor Is Not Its Own: .vfedit-plan Is a Link. "
                       "Nothing Was Followed or Changed; Please Remove It. Nothing was added.\n");
    EXPECT_EQ(LightPicture(board), before);
    EXPECT_EQ(board.ReadBytes("elsewhere"), "a plan");
    EXPECT_TRUE(std::filesystem::is_symlink(board.Path(".vfedit-plan")));
}

// A move that another editor starts, and is killed in, while the run
// describes the files of Games.
void PlanDuringGames(AddStep step, std::uint16_t conference, std::uint16_t area) {
    if (step == AddStep::Described && conference == 1 && area == 2)
        WriteHostFile(".vfedit-plan", "a plan");
}

TEST(AddBesideBoard, APlanThatAppearsStopsTheRunBeforeTheNextArea) {
#ifndef VFEDIT_FAULT_SEAM
    // The run takes the add's step hook.
    GTEST_SKIP() << WithoutFaultSeam;
#endif
    UploadBoard board;
    const CommandRun run = RunAdd(board, {}, PlanDuringGames);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 6) << run.Out;
    EXPECT_NE(run.Out.find("Summary: 5 entries added in 1 area, 0 areas skipped"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Err.find("nothing more was added"), std::string::npos) << run.Err;
    EXPECT_EQ(board.ReadEntries("DATA/NEW.dir").size(), 6u);
    EXPECT_EQ(board.ReadBytes("DATA/GAMES.dir"), "");
}

// vfedit add on New Uploads alone, with hook at its steps.
CommandRun AddToNewUploads(const UploadBoard &board,
                           void (*hook)(AddStep, std::uint16_t, std::uint16_t)) {
    AddOptions options;
    options.Conference = 1;
    options.Area = 1;
    return RunAdd(board, options, hook);
}

// The board at work on New Uploads between the search and the lock: DIZ.ZIP
// entered by it, a download counted on OLD.ZIP, NODIZ.ZIP still growing,
// LISTED.TXT deleted, lower.zip uploaded again.
FileRecord BoardsDizEntry() {
    return MakeEntry({.DosName = "DIZ.ZIP",
                      .FilePath = NewPath,
                      .Description = "Entered by the board",
                      .ByteSize = 1,
                      .UploadStamp = BoardStamp,
                      .ValidationStamp = BoardStamp,
                      .Uploader = "A Caller"});
}

void BoardAtWork(AddStep step, std::uint16_t conference, std::uint16_t area) {
    if (step != AddStep::Described || conference != 1 || area != 1) return;
    AppendAsBoard("C:\\DATA\\NEW.dir", BoardsDizEntry());
    RewriteAsBoard("C:\\DATA\\NEW.dir", 0, [](FileRecord &entry) { entry.Downloads.Set(7); });
    const int grown = open("FILES/NEW/NODIZ.ZIP", O_WRONLY | O_APPEND);
    if (grown < 0 || write(grown, "more", 4) != 4 || close(grown) != 0) std::abort();
    fs::remove("FILES/NEW/LISTED.TXT");
    fs::remove("FILES/NEW/lower.zip");
    WriteHostFile("FILES/NEW/lower.zip", "not an archive");
}

TEST(AddBesideBoard, WhatTheBoardDidMeanwhileIsKeptAndNotEnteredTwice) {
#ifndef VFEDIT_FAULT_SEAM
    // The run takes the add's step hook.
    GTEST_SKIP() << WithoutFaultSeam;
#endif
    UploadBoard board;
    const CommandRun run = AddToNewUploads(board, BoardAtWork);
    EXPECT_EQ(run.Status, 1) << run.Err;
    const std::string lead = "conference 1, area 1 (New Uploads): ";
    EXPECT_EQ(
        run.Out,
        "added: " + lead + "BIG.ISO, 3221225472 bytes: (no description)\n" + "left: " + lead +
            "DIZ.ZIP was entered meanwhile by another program; not entered twice\n" +
            "left: " + lead + "LISTED.TXT went after it was found; left for the next run\n" +
            "left: " + lead + "LOWER.ZIP changed after it was found; left for the next run\n" +
            "left: " + lead + "NODIZ.ZIP changed after it was found; left for the next run\n" +
            "Summary: 1 entry added in 1 area, 0 areas skipped, 4 files left\n");
    std::vector<FileRecord> expected = board.Old;
    expected[0].Downloads.Set(7);
    expected.push_back(BoardsDizEntry());
    expected.push_back(AddedEntry("BIG.ISO", NewPath, BigSize, ClockStamp(0)));
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(expected));
}

// BIG.ISO rewritten in place after it was found (its inode and its size
// kept, only its time another): not the file found, so it is left for the
// next run, and nothing is entered.
void RewriteBigIso(AddStep step, std::uint16_t conference, std::uint16_t area) {
    if (step != AddStep::Described || conference != 1 || area != 1) return;
    if (!RewriteInPlace("FILES/NEW/BIG.ISO", "changed")) std::abort();
}

TEST(AddBesideBoard, AFileRewrittenInPlaceAfterItWasFoundIsLeft) {
#ifndef VFEDIT_FAULT_SEAM
    // The run takes the add's step hook.
    GTEST_SKIP() << WithoutFaultSeam;
#endif
    UploadBoard board;
    const CommandRun run = AddToNewUploads(board, RewriteBigIso);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Out.find("left: conference 1, area 1 (New Uploads): BIG.ISO changed after it "
                           "was found; left for the next run\n"),
              std::string::npos)
        << run.Out;
    for (const FileRecord &entry : board.ReadEntries("DATA/NEW.dir"))
        EXPECT_NE(entry.DosName.Text(), "BIG.ISO");
}

#ifdef VFEDIT_FAULT_SEAM
// The board writer appending uploads, under its locks, from the moment the
// files of New Uploads are described until it has made them all.
pid_t Writer = -1;

void StartBoardWriter(AddStep step, std::uint16_t conference, std::uint16_t area) {
    if (step != AddStep::Described || conference != 1 || area != 1) return;
    int out[2];
    if (pipe(out) != 0) std::abort();
    Writer = fork();
    if (Writer == 0) {
        dup2(out[1], 1);
        execl(BOARD_WRITER_BUILT_BINARY, "board_writer", "append", "DATA/NEW.dir", "60", "1",
              nullptr);
        _exit(127);
    }
    close(out[1]);
    char c = 0; // its first line: the uploads are under way
    while (read(out[0], &c, 1) == 1 && c != '\n') {
    }
    close(out[0]);
}
#endif

TEST(AddBesideBoard, TheBoardsUploadsMeanwhileAreAllKept) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    UploadBoard board;
    const CommandRun run = RunInChild(board.Dir.Path, [] {
        AddStepHook = StartBoardWriter;
        AddOptions options;
        options.Conference = 1;
        options.Area = 1;
        options.Describe = false;
        const int status = RunAddCommand(options);
        int raw = 0;
        if (Writer < 0 || waitpid(Writer, &raw, 0) != Writer || raw != 0) return 99;
        return status;
    });
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_EQ(fs::file_size(board.Path("DATA/NEW.dir")) % sizeof(FileRecord), 0u);
    const std::vector<FileRecord> entries = board.ReadEntries("DATA/NEW.dir");
    ASSERT_EQ(entries.size(), 1u + 60u + 5u);
    std::map<std::string, int> seen;
    long upload = 0;
    for (const FileRecord &entry : entries) {
        ++seen[entry.DosName.Text()];
        // The board's in its order, each as it wrote it.
        if (entry.DosName.Text().starts_with("UP")) {
            const FileRecord wanted = UploadEntry(++upload);
            EXPECT_EQ(std::memcmp(&entry, &wanted, sizeof entry), 0) << entry.DosName.Text();
        }
    }
    EXPECT_EQ(upload, 60);
    for (const char *name :
         {"OLD.ZIP", "BIG.ISO", "DIZ.ZIP", "LISTED.TXT", "LOWER.ZIP", "NODIZ.ZIP"})
        EXPECT_EQ(seen[name], 1) << name;
#endif
}

// A regular file at the search that is a FIFO by the time it is described.
void SwapInAFifo(AddStep step, std::uint16_t, std::uint16_t) {
    if (step != AddStep::Found) return;
    fs::remove("FILES/UP/SWAPPED.ZIP");
    if (mkfifo("FILES/UP/SWAPPED.ZIP", 0666) != 0) std::abort();
}

TEST(AddBesideBoard, HostileUploadsAreEnteredWithoutADescriptionAndTheRunGoesOn) {
#ifndef VFEDIT_FAULT_SEAM
    // The run takes the add's step hook.
    GTEST_SKIP() << WithoutFaultSeam;
#endif
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Uploads", "C:\\FILES\\UP\\", "C:\\DATA\\UP")});
    board.WriteEntries("DATA/UP.dir", {});
    const ArchiveMember diz{"FILE_ID.DIZ", "Doom v1.9 shareware\r\nid Software\r\n"};
    ASSERT_TRUE(WriteArchive(board.Path("whole.zip"), ArchiveKind::ZipStored,
                             {{"DOOM.WAD", "", 1 << 20}, diz}));
    const std::string whole = board.ReadBytes("whole.zip");
    fs::remove(board.Path("whole.zip"));
    std::string garbage = "PK\x03\x04";
    for (int i = 0; i < 4000; ++i)
        garbage += static_cast<char>(i * 7919 % 251);
    std::vector<ArchiveMember> many;
    for (int i = 0; i < 4100; ++i)
        many.push_back({"PART" + std::to_string(i) + ".TXT", "part"});
    many.push_back(diz);
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/UP/CUT.ZIP"), whole.substr(0, whole.size() / 2)));
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/UP/GARBAGE.ZIP"), garbage));
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/UP/EMPTY.ZIP"), ""));
    ASSERT_TRUE(WriteArchive(board.Path("FILES/UP/NODIZ.ZIP"), ArchiveKind::Zip, {{"A.TXT", "a"}}));
    ASSERT_TRUE(WriteArchive(board.Path("FILES/UP/DEEP.ZIP"), ArchiveKind::Zip,
                             {{"FILE_ID.DIZ", std::string(70 * 1024, ' ') + "too deep"}}));
    ASSERT_TRUE(WriteArchive(board.Path("FILES/UP/MANY.ZIP"), ArchiveKind::Zip, many));
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/UP/SWAPPED.ZIP"), "a file for now"));
    ASSERT_EQ(mkfifo(board.Path("FILES/UP/PIPE.ZIP").c_str(), 0666), 0);
    fs::create_symlink("/dev/zero", board.Path("FILES/UP/ZERO.ZIP"));
    ASSERT_TRUE(WriteArchive(board.Path("FILES/UP/ZZ.ZIP"), ArchiveKind::Zip, {diz}));
    QuietUploads(board, "FILES");

    const CommandRun run = RunAdd(board, {}, SwapInAFifo);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Out.find("left: conference 1, area 1 (Uploads): SWAPPED.ZIP went after it was "
                           "found; left for the next run\n"),
              std::string::npos)
        << run.Out;
    std::vector<FileRecord> expected;
    for (const char *name :
         {"CUT.ZIP", "DEEP.ZIP", "EMPTY.ZIP", "GARBAGE.ZIP", "MANY.ZIP", "NODIZ.ZIP"})
        expected.push_back(AddedEntry(name, "C:\\FILES\\UP\\",
                                      SizeOf(board, std::string("FILES/UP/") + name),
                                      ClockStamp(0)));
    expected.push_back(AddedEntry("ZZ.ZIP", "C:\\FILES\\UP\\", SizeOf(board, "FILES/UP/ZZ.ZIP"),
                                  ClockStamp(0), "Doom v1.9 shareware id Software"));
    EXPECT_EQ(board.ReadBytes("DATA/UP.dir"), EntryBytes(expected));
}

} // namespace
