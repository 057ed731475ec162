// Every step of a move and of a deletion made to fail: the flow is run once to
// count its file operations, then once for each of them with that operation
// failing (EIO, then ENOSPC), and after each stop the board is checked. Every
// entry is in exactly one data file — in both only when the failing operation
// was the final removal from the source — and never in none; every DOS file is
// whole in the directory its entry names; no partial copy is left anywhere;
// the take-back has erased the operation's plan.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/data_file.h"
#include "host/fault_seam.h"
#include "screens/transfer/delete_entries.h"
#include "screens/transfer/move_files.h"
#include "support/seam_skip.h"
#include "transfer_board.h"
#include "tui/keys.h"
#include "tui/terminal.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
const char *const SourceData = "DATA/SRC.dir";
const char *const DestData = "DATA/DST.dir";
const char *const DestPath = "D:\\FILES\\";
const char *const DestDir = "DRIVE_D/FILES/";

struct TrackedFile {
    std::string Name;
    std::string Content;
    bool Tagged;
    bool Present; // written to the source directory
};

struct Flow {
    const char *Name;
    std::string SourcePath; // the entries' FilePath
    std::string SourceDir;  // its host directory below the board
    std::vector<TrackedFile> Files;
};

std::string Bytes(std::size_t size, int seed) {
    std::string bytes;
    for (std::size_t k = 0; k < size; ++k)
        bytes += static_cast<char>((k * 31 + seed) % 253);
    return bytes;
}

// Five of seven tagged; sizes cross the 8192-byte block at both ends.
std::vector<TrackedFile> SevenFiles(bool oneMissing) {
    return {{"F1.ZIP", Bytes(0, 1), true, true},           {"F2.ZIP", Bytes(10, 2), true, true},
            {"U1.ZIP", Bytes(50, 3), false, true},         {"F3.ZIP", Bytes(8192, 4), true, true},
            {"F4.ZIP", Bytes(9000, 5), true, !oneMissing}, {"U2.ZIP", Bytes(60, 6), false, true},
            {"F5.ZIP", Bytes(100, 7), true, true}};
}

std::string TagsOf(const Flow &flow) {
    std::string tags;
    for (const TrackedFile &f : flow.Files)
        tags += f.Tagged ? 'T' : '.';
    return tags;
}

FileRecord EntryOf(const Flow &flow, const TrackedFile &f) {
    return FullEntry(f.Name, flow.SourcePath, static_cast<std::int32_t>(f.Content.size()));
}

void WriteFlowBoard(const TestBoard &board, const Flow &flow) {
    board.WriteAreas(1, {MakeArea("Source", flow.SourcePath, "C:\\DATA\\SRC")});
    board.WriteAreas(2, {MakeArea("Dest", DestPath, "C:\\DATA\\DST")});
    std::vector<FileRecord> entries;
    for (const TrackedFile &f : flow.Files) {
        entries.push_back(EntryOf(flow, f));
        if (f.Present) WriteHostFile(board.Path(flow.SourceDir + f.Name), f.Content);
    }
    board.WriteEntries(SourceData, entries);
    board.WriteEntries(DestData, {FullEntry("OWN.ZIP", DestPath)});
    WriteHostFile(board.Path(std::string(DestDir) + "OWN.ZIP"), "own");
}

// The child's part: the file list's state, then the operation with the nth
// file operation from there failing (0: none, and the count is written to
// "ops"). A completed operation ends with exit code 0.
enum class Operation { Move, Delete, RemovalAlone };

ScenarioResult RunFlow(const TestBoard &board, const Flow &flow, Operation operation, int n,
                       int error) {
    const std::string tags = TagsOf(flow);
    return RunScenario(board.Dir.Path, Keys({KeyEnter}), [tags, operation, n, error] {
        OpenTaggedList(1, 1, tags);
        LoadDestAreas(2);
        std::vector<std::int64_t> tagged;
        for (std::size_t r = 0; r < tags.size(); ++r)
            if (tags[r] == 'T') tagged.push_back(static_cast<std::int64_t>(r));
        if (n > 0)
            ArmFault(n, error);
        else
            DisarmFault();
        bool done = false;
        switch (operation) {
        case Operation::Move:
            done = MoveTaggedFiles(2, 1).Done;
            break;
        case Operation::Delete:
            DeleteTaggedEntries(true);
            break;
        case Operation::RemovalAlone:
            RemoveRecords(DataFile, tagged);
            break;
        }
        std::string flushes;
        for (int nth : DirectoryFlushesSeen())
            flushes += std::to_string(nth) + " ";
        if (n == 0 && !(WriteHostFile("ops", std::to_string(FileOperationsSeen())) &&
                        WriteHostFile("flushes", flushes)))
            std::exit(124);
        EndProgram(operation == Operation::Move && !done ? 9 : 0);
    });
}

int CountOperations(const Flow &flow, Operation operation) {
    TestBoard board;
    WriteFlowBoard(board, flow);
    ScenarioResult r = RunFlow(board, flow, operation, 0, 0);
    EXPECT_EQ(r.ExitCode, 0) << flow.Name;
    return std::atoi(board.ReadBytes("ops").c_str());
}

int CountOf(const std::vector<FileRecord> &entries, const std::string &name) {
    int n = 0;
    for (const FileRecord &e : entries)
        n += e.DosName.Text() == name;
    return n;
}

// "Runtime error " and the code, whatever stood behind it on that row before.
bool ShowsRuntimeError(const ScreenSnapshot &s, int code) {
    const std::string report = "Runtime error " + std::to_string(code);
    for (int row = 1; row <= 25; ++row) {
        const std::string text = RowText(s, row);
        const std::size_t at = text.find(report);
        if (at != std::string::npos &&
            (at + report.size() == text.size() ||
             !std::isdigit(static_cast<unsigned char>(text[at + report.size()]))))
            return true;
    }
    return false;
}

// How the child ended: completed (0), an orderly stop (1) or a runtime error
// whose report stands on the screen; ENOSPC is always a disk write error.
void ExpectStopOfItsKind(const ScenarioResult &r, int error) {
    if (r.ExitCode == 0) return;
    if (r.ExitCode == 1) {
        EXPECT_TRUE(ScreenHas(r.Last(), "MOVE ERROR!!!!!") ||
                    ScreenHas(r.Last(), "Conference has no Data File"))
            << ScreenPicture(r.Last());
        return;
    }
    EXPECT_TRUE(ShowsRuntimeError(r.Last(), r.ExitCode)) << "exit code " << r.ExitCode << "\n"
                                                         << ScreenPicture(r.Last());
    if (error == ENOSPC) {
        EXPECT_EQ(r.ExitCode, 101);
    }
}

struct FileState {
    bool InSource, WholeInSource, InDest, WholeInDest;
};

FileState StateOf(const TestBoard &board, const Flow &flow, const TrackedFile &f) {
    FileState s{};
    s.InSource = board.Exists(flow.SourceDir + f.Name);
    s.WholeInSource = s.InSource && board.ReadBytes(flow.SourceDir + f.Name) == f.Content;
    s.InDest = board.Exists(DestDir + f.Name);
    s.WholeInDest = s.InDest && board.ReadBytes(DestDir + f.Name) == f.Content;
    EXPECT_EQ(s.InSource, s.WholeInSource) << f.Name << ": a partial file in the source";
    EXPECT_EQ(s.InDest, s.WholeInDest) << f.Name << ": a partial file in the destination";
    return s;
}

// No plan and no copy on its way are left.
void ExpectNothingLeftOver(const TestBoard &board) {
    EXPECT_FALSE(board.Exists(".vfedit-plan"));
    EXPECT_FALSE(board.Exists(".vfedit-plan.new"));
    for (const std::string &name : FilesIn(board, DestDir))
        EXPECT_NE(name.rfind(".vfedit-part-", 0), 0u) << name;
}

void ExpectMoveInvariant(const TestBoard &board, const Flow &flow, const ScenarioResult &r,
                         bool inFinalRemoval) {
    const std::vector<FileRecord> source = board.ReadEntries(SourceData);
    const std::vector<FileRecord> dest = board.ReadEntries(DestData);
    const bool bothAllowed = inFinalRemoval && r.ExitCode > 1;
    ASSERT_GE(dest.size(), 1u);
    EXPECT_TRUE(SameRecords({dest[0]}, {FullEntry("OWN.ZIP", DestPath)}));
    EXPECT_EQ(board.ReadBytes(std::string(DestDir) + "OWN.ZIP"), "own");
    int oddOnes = 0; // a source taken as missing, or a source whose erase failed
    std::size_t inSource = 0, inDest = 1;
    for (const TrackedFile &f : flow.Files) {
        SCOPED_TRACE(f.Name);
        const FileRecord entry = EntryOf(flow, f);
        for (const FileRecord &e : source)
            if (e.DosName.Text() == f.Name) {
                EXPECT_TRUE(SameRecords({e}, {entry}));
            }
        for (const FileRecord &e : dest)
            if (e.DosName.Text() == f.Name) {
                EXPECT_TRUE(SameRecords({e}, {WithFilePath(entry, DestPath)}));
            }
        const int nSource = CountOf(source, f.Name), nDest = CountOf(dest, f.Name);
        inSource += static_cast<std::size_t>(nSource);
        inDest += static_cast<std::size_t>(nDest);
        const FileState s = StateOf(board, flow, f);
        if (!f.Tagged) {
            EXPECT_EQ(nDest, 0);
            EXPECT_TRUE(bothAllowed ? nSource >= 1 : nSource == 1) << nSource;
            EXPECT_TRUE(s.WholeInSource);
            EXPECT_FALSE(s.InDest);
            continue;
        }
        EXPECT_LE(nSource, 1);
        EXPECT_LE(nDest, 1);
        EXPECT_GE(nSource + nDest, 1) << "the entry is in neither data file";
        if (!bothAllowed) {
            EXPECT_EQ(nSource + nDest, 1) << "the entry is in both data files";
        }
        if (!f.Present) {
            EXPECT_FALSE(s.InSource || s.InDest);
        } else if (nDest == 1 && !s.WholeInDest) {
            // The move's own open of the source failed, which it takes for a
            // missing file: the entry moved and the file stayed.
            EXPECT_EQ(r.ExitCode, 0);
            EXPECT_TRUE(s.WholeInSource);
            ++oddOnes;
        } else if (nDest == 1) {
            // A whole source stays behind only when its erase failed.
            if (s.InSource) {
                EXPECT_GT(r.ExitCode, 1);
                ++oddOnes;
            }
        } else {
            EXPECT_TRUE(s.WholeInSource);
            EXPECT_FALSE(s.InDest);
        }
    }
    EXPECT_LE(oddOnes, 1);
    EXPECT_EQ(source.size(), inSource) << "stray records in the source";
    EXPECT_EQ(dest.size(), inDest) << "stray records in the destination";
}

void ExpectDeletionInvariant(const TestBoard &board, const Flow &flow, const ScenarioResult &r,
                             bool inFinalRemoval) {
    const std::vector<FileRecord> source = board.ReadEntries(SourceData);
    std::size_t counted = 0;
    for (const TrackedFile &f : flow.Files) {
        SCOPED_TRACE(f.Name);
        const int n = CountOf(source, f.Name);
        counted += static_cast<std::size_t>(n);
        for (const FileRecord &e : source)
            if (e.DosName.Text() == f.Name) {
                EXPECT_TRUE(SameRecords({e}, {EntryOf(flow, f)}));
            }
        const FileState s = StateOf(board, flow, f);
        if (!f.Tagged) {
            EXPECT_TRUE(inFinalRemoval ? n >= 1 : n == 1) << n;
            EXPECT_TRUE(s.WholeInSource);
            continue;
        }
        EXPECT_LE(n, 1);
        // An entry that stays names a file that is still there, unless the
        // stop came in the final removal, after the erasures.
        if (n == 1 && f.Present && !inFinalRemoval) {
            EXPECT_TRUE(s.WholeInSource);
        }
        if (r.ExitCode == 0) {
            EXPECT_EQ(n, 0);
        }
    }
    EXPECT_EQ(source.size(), counted) << "stray records";
}

// One flow, every operation failing in turn with each error.
void RunEveryFault(const Flow &flow, Operation operation) {
    const int total = CountOperations(flow, operation);
    const int removal = CountOperations(flow, Operation::RemovalAlone);
    ASSERT_GT(total, removal);
    for (int error : {EIO, ENOSPC}) {
        for (int n = 1; n <= total; ++n) {
            SCOPED_TRACE(testing::Message() << flow.Name << ": operation " << n << " of " << total
                                            << " fails with " << (error == EIO ? "EIO" : "ENOSPC"));
            TestBoard board;
            WriteFlowBoard(board, flow);
            ScenarioResult r = RunFlow(board, flow, operation, n, error);
            ExpectStopOfItsKind(r, error);
            ExpectNothingLeftOver(board);
            const bool inFinalRemoval = n > total - removal;
            if (operation == Operation::Move)
                ExpectMoveInvariant(board, flow, r, inFinalRemoval);
            else
                ExpectDeletionInvariant(board, flow, r, inFinalRemoval);
        }
    }
}
#endif

TEST(Faults, AMoveAcrossDrivesStoppedAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    RunEveryFault({"across drives", "C:\\FILES\\", "FILES/", SevenFiles(false)}, Operation::Move);
#endif
}

TEST(Faults, AMoveWithinADriveStoppedAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    RunEveryFault({"within a drive", "D:\\SRC\\", "DRIVE_D/SRC/", SevenFiles(false)},
                  Operation::Move);
#endif
}

TEST(Faults, ADeletionWithItsDosFilesStoppedAtAnyStep) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    RunEveryFault({"deletion", "C:\\FILES\\", "FILES/", SevenFiles(true)}, Operation::Delete);
#endif
}

#ifdef VFEDIT_FAULT_SEAM
// Before the first file moves, the move's plan is written: one write, then a
// flush of the plan and one of the board directory.
constexpr int PlanWrites = 1, PlanFlushes = 2;
// A file copied across drives is flushed, then its directory, then the
// destination data file that holds its entry.
constexpr int FlushesOfACopy = 3;

// The move of the flow's first two tagged files with one fault armed; the
// board and the child's end as they are left.
ScenarioResult RunMoveWithFault(const TestBoard &board, const Flow &flow, HostOperation kind,
                                int nth, std::size_t partBytes, int error = ENOSPC) {
    const std::string tags = TagsOf(flow);
    return RunScenario(board.Dir.Path, Keys({KeyEnter}), [tags, kind, nth, partBytes, error] {
        OpenTaggedList(1, 1, tags);
        LoadDestAreas(2);
        ArmFaultOn(kind, nth, error, partBytes);
        EndProgram(MoveTaggedFiles(2, 1).Done ? 0 : 9);
    });
}

// F1 is in the destination with its entry; F2 and every later file, and their
// entries, are where they were, whole; the destination data file holds whole
// records only.
void ExpectStoppedAtTheSecondFile(const TestBoard &board, const Flow &flow,
                                  const ScenarioResult &r) {
    EXPECT_EQ(r.ExitCode, 101);
    EXPECT_TRUE(ShowsRuntimeError(r.Last(), 101)) << ScreenPicture(r.Last());
    std::vector<FileRecord> source;
    for (const TrackedFile &f : flow.Files)
        if (f.Name != "F1.ZIP") source.push_back(EntryOf(flow, f));
    EXPECT_TRUE(SameRecords(board.ReadEntries(SourceData), source));
    EXPECT_EQ(board.ReadBytes(DestData).size(), 2 * sizeof(FileRecord));
    EXPECT_TRUE(SameRecords(
        board.ReadEntries(DestData),
        {FullEntry("OWN.ZIP", DestPath), WithFilePath(EntryOf(flow, flow.Files[0]), DestPath)}));
    EXPECT_EQ(board.ReadBytes(std::string(DestDir) + "F1.ZIP"), flow.Files[0].Content);
    EXPECT_FALSE(board.Exists(flow.SourceDir + "F1.ZIP"));
    for (std::size_t k = 1; k < flow.Files.size(); ++k) {
        EXPECT_EQ(board.ReadBytes(flow.SourceDir + flow.Files[k].Name), flow.Files[k].Content)
            << flow.Files[k].Name;
        EXPECT_FALSE(board.Exists(DestDir + flow.Files[k].Name)) << flow.Files[k].Name;
    }
}
#endif

// A copy reaches the disk before its entry is written and its source erased:
// when the flush of F2's copy fails, the copy goes and F2 stays, file and entry.
TEST(Faults, AFailingFlushOfACopyLeavesItsSourceAndEntry) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const Flow flow{"across drives", "C:\\FILES\\", "FILES/", SevenFiles(false)};
    TestBoard board;
    WriteFlowBoard(board, flow);
    ExpectStoppedAtTheSecondFile(
        board, flow,
        RunMoveWithFault(board, flow, HostOperation::Fsync, PlanFlushes + FlushesOfACopy + 1, 0));
#endif
}

// The append of F2's entry puts part of the record on the disk, then fails.
TEST(Faults, AnAppendThatFailsPartWayLeavesWholeRecordsOnly) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Flow &flow :
         {Flow{"across drives", "C:\\FILES\\", "FILES/", SevenFiles(false)},
          Flow{"within a drive", "D:\\SRC\\", "DRIVE_D/SRC/", SevenFiles(false)}}) {
        SCOPED_TRACE(flow.Name);
        TestBoard board;
        WriteFlowBoard(board, flow);
        ExpectStoppedAtTheSecondFile(
            board, flow, RunMoveWithFault(board, flow, HostOperation::Write, PlanWrites + 2, 100));
    }
#endif
}

#ifdef VFEDIT_FAULT_SEAM
// The names whose bytes (or kind) differ between two pictures of a board.
::testing::AssertionResult SamePicture(const std::map<std::string, std::string> &actual,
                                       const std::map<std::string, std::string> &expected) {
    std::string differing;
    for (const auto &[name, bytes] : actual)
        if (!expected.contains(name) || expected.at(name) != bytes) differing += " " + name;
    for (const auto &[name, bytes] : expected)
        if (!actual.contains(name)) differing += " " + name + " (missing)";
    if (differing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differing:" << differing;
}
#endif

// A filesystem that cannot flush a directory's names (EINVAL) keeps them as
// it keeps them: the move goes on to its end as on any other disk, whichever
// directory flush it is. An EIO there is a failing disk, and the move stops
// with the take-back.
TEST(Faults, ADirectoryThatCannotBeFlushedDoesNotFailAMove) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Flow &flow :
         {Flow{"across drives", "C:\\FILES\\", "FILES/", SevenFiles(false)},
          Flow{"within a drive", "D:\\SRC\\", "DRIVE_D/SRC/", SevenFiles(false)}}) {
        TestBoard clean;
        WriteFlowBoard(clean, flow);
        ASSERT_EQ(RunFlow(clean, flow, Operation::Move, 0, 0).ExitCode, 0) << flow.Name;
        std::vector<int> flushes;
        std::istringstream listed(clean.ReadBytes("flushes"));
        for (int nth; listed >> nth;)
            flushes.push_back(nth);
        // At least the board folder, when the plan is written and erased, and
        // the folders the files left and reached.
        ASSERT_GE(flushes.size(), 4u) << flow.Name;
        std::map<std::string, std::string> moved = BoardPicture(clean);
        moved.erase("/ops");
        moved.erase("/flushes");
        for (int nth : flushes)
            for (int error : {EINVAL, EIO}) {
                SCOPED_TRACE(testing::Message() << flow.Name << ": fsync " << nth << " fails with "
                                                << (error == EIO ? "EIO" : "EINVAL"));
                TestBoard board;
                WriteFlowBoard(board, flow);
                ScenarioResult r =
                    RunMoveWithFault(board, flow, HostOperation::Fsync, nth, 0, error);
                ExpectNothingLeftOver(board);
                if (error == EINVAL) {
                    EXPECT_EQ(r.ExitCode, 0) << ScreenPicture(r.Last());
                    EXPECT_TRUE(SamePicture(BoardPicture(board), moved));
                    continue;
                }
                EXPECT_EQ(r.ExitCode, 101);
                EXPECT_TRUE(ShowsRuntimeError(r.Last(), 101)) << ScreenPicture(r.Last());
                ExpectMoveInvariant(board, flow, r, false);
            }
    }
#endif
}

} // namespace
