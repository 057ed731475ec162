// The board writing while an operation runs, without waiting for its locks
// (a program that does not honour host locks): entries appended to the
// source and the destination, or a file put into the destination directory,
// before each file operation of a deletion or a move in turn (the fault
// seam's action), and entries appended between a kill and the next start.
// Whatever the moment, every entry the board appended is there once, whole,
// and every record of the operation's as it leaves them; a file the board
// put in the destination keeps every byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/fault_seam.h"
#include "kill_board.h"
#include "support/running_board.h"
#include "support/seam_skip.h"
#include "transfer_board.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
const char *const SourceData = "DATA/SRC.dir";
const char *const DestData = "DATA/DST.dir";
const char *const SourceDos = "C:\\DATA\\SRC.DIR";
const char *const DestDos = "C:\\DATA\\DST.DIR";

// The board's uploads into the source area and into the destination. The
// destination's is a file of the name of F4, whose entry the moves carry
// there without a file: another entry, uploaded at another time.
FileRecord SourceUpload(const Flow &flow) {
    return FullEntry("UP1.ZIP", flow.SourcePath, 11);
}
FileRecord Reuploaded() {
    FileRecord entry = FullEntry("F4.ZIP", "D:\\FILES\\", 22);
    entry.UploadStamp.Set(Stamp(2024, 5, 17, 10, 20, 30));
    return entry;
}
const FileRecord DestUpload = Reuploaded();

std::string Bytes(const FileRecord &entry) {
    return std::string(reinterpret_cast<const char *>(&entry), sizeof entry);
}

const Flow DeletionWithFiles{"a deletion with its DOS files", Operation::DeleteWithFiles,
                             "C:\\FILES\\", "FILES/", "TT.TT"};
const Flow AcrossDrives{"a move across drives", Operation::Move, "C:\\FILES\\", "FILES/", "TT.TT"};
const Flow WithinADrive{"a move within a drive", Operation::Move, "D:\\SRC\\", "DRIVE_D/SRC/",
                        "TT.TT"};
const Flow OfflineAreas{"a move of offline entries", Operation::MoveOffline, "C:\\FILES\\",
                        "FILES/", "T.T"};

bool IsMoveFlow(const Flow &flow) {
    return flow.Op == Operation::Move || flow.Op == Operation::MoveOffline;
}

// The board's uploads, each file written before its entry: one behind the
// source's last entry, and for a move one behind the destination's. In a
// scenario's child, whose current directory is the board.
void AppendUploads(const Flow &flow) {
    if (!WriteHostFile(flow.SourceDir + "UP1.ZIP", "upload 1")) std::exit(127);
    AppendAsBoard(SourceDos, SourceUpload(flow));
    if (!IsMoveFlow(flow)) return;
    if (!WriteHostFile("DRIVE_D/FILES/F4.ZIP", "upload 2")) std::exit(127);
    AppendAsBoard(DestDos, DestUpload);
}

// now holds the records of end and the one appended, each once, in end's
// order: the board's append falls anywhere behind the destination's first
// entry, among the ones the move appends.
// The same from outside the board's programs, the board stopped.
void AppendUploads(const TestBoard &board, const Flow &flow) {
    WriteHostFile(board.Path(flow.SourceDir + "UP1.ZIP"), "upload 1");
    std::ofstream(board.Path(SourceData), std::ios::binary | std::ios::app)
        << Bytes(SourceUpload(flow));
    if (!IsMoveFlow(flow)) return;
    WriteHostFile(board.Path("DRIVE_D/FILES/F4.ZIP"), "upload 2");
    std::ofstream(board.Path(DestData), std::ios::binary | std::ios::app) << Bytes(DestUpload);
}

bool HoldsWithAppended(const std::string &now, const std::string &end,
                       const std::string &appended) {
    if (now.size() != end.size() + appended.size()) return false;
    for (std::size_t at = sizeof(FileRecord); at <= end.size(); at += sizeof(FileRecord))
        if (now.compare(0, at, end, 0, at) == 0 &&
            now.compare(at, appended.size(), appended) == 0 &&
            now.compare(at + appended.size(), std::string::npos, end, at) == 0)
            return true;
    return false;
}

// The board as the operation left it in one of its end states, with the
// uploads: the source's behind its survivors, the destination's among its
// entries; every other file as the end state has it.
::testing::AssertionResult InEndStateWithUploads(const TestBoard &board, const Flow &flow,
                                                 const std::vector<BoardState> &ends) {
    BoardState now = StateOf(board);
    for (const BoardState &end : ends) {
        BoardState expected = end;
        expected[SourceData] += Bytes(SourceUpload(flow));
        expected[flow.SourceDir + "UP1.ZIP"] = "upload 1";
        if (IsMoveFlow(flow)) expected["DRIVE_D/FILES/F4.ZIP"] = "upload 2";
        if (IsMoveFlow(flow) &&
            HoldsWithAppended(now[DestData], end.at(DestData), Bytes(DestUpload)))
            expected[DestData] = now[DestData];
        if (now == expected) return ::testing::AssertionSuccess();
    }
    BoardState last = ends.back();
    last[SourceData] += Bytes(SourceUpload(flow));
    return ::testing::AssertionFailure() << "in no end state with the uploads; from the last:\n"
                                         << Difference(now, last);
}

const HostOperation EveryKindButTheCut[] = {
    HostOperation::Open, HostOperation::Read,   HostOperation::Write, HostOperation::Copy,
    HostOperation::Seek, HostOperation::Rename, HostOperation::Erase, HostOperation::Fsync};
#endif

// The board's uploads before each operation of each kind in turn. A cut
// (the truncate that ends a removal) is left out: what a program that
// ignores the lock appends between the removal's last look at the length
// and the cut itself cannot be kept.
TEST(BoardWrites, UploadsAtAnyStepOfAnOperationStayOnceAndWhole) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Flow *flow : {&DeletionWithFiles, &AcrossDrives, &OfflineAreas}) {
        int operations = 0;
        const std::vector<BoardState> ends = EndStates(*flow, operations);
        const std::vector<BoardState> finished(ends.end() - 1, ends.end());
        for (HostOperation kind : EveryKindButTheCut)
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(testing::Message() << flow->Name << ": before operation " << nth
                                                << " of kind " << static_cast<int>(kind));
                TestBoard board;
                WriteKillBoard(board, *flow);
                const Flow f = *flow;
                const std::string fired = board.Path("DATA/fired");
                const ScenarioResult r = RunOperationWith(board, f, [kind, nth, f, fired] {
                    DisarmFault();
                    RunBeforeOperationOf(kind, nth, [f, fired] {
                        AppendUploads(f);
                        ::close(::open(fired.c_str(), O_CREAT | O_WRONLY, 0644));
                    });
                });
                if (!std::filesystem::remove(fired)) break;
                EXPECT_EQ(r.ExitCode, 0) << ScreenPicture(r.Last());
                EXPECT_TRUE(InEndStateWithUploads(board, *flow, finished));
            }
    }
#endif
}

// A deletion with its DOS files: the uploads come before the removal's
// first write (its plan on the disk, the data file not yet changed), so
// they join the plan; the deletion is killed at each of its later steps,
// and the next start finishes it with the uploads kept.
TEST(BoardWrites, AKillAfterUploadsDuringTheRemovalIsFinishedWithThemKept) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const Flow &flow = DeletionWithFiles;
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(flow, operations);
    const std::vector<BoardState> finished(ends.end() - 1, ends.end());
    const std::string before = ends.front().at(SourceData);
    const FileRecord upload = SourceUpload(flow);
    const auto uploadInTheRemoval = [before, upload](int k) {
        return [before, upload, k] {
            DisarmFault();
            RunBeforeOperationOf(HostOperation::Write, 2, [before, upload, k] {
                std::ifstream in(SourceData, std::ios::binary);
                const std::string now((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
                if (!std::filesystem::exists(".vfedit-plan") || now != before) std::exit(126);
                AppendAsBoard(SourceDos, upload);
                AppendAsBoard(SourceDos, DestUpload);
                ArmKillAt(k);
            });
        };
    };
    TestBoard counted;
    WriteKillBoard(counted, flow);
    ASSERT_EQ(RunOperationWith(counted, flow, uploadInTheRemoval(0)).ExitCode, 0);
    const int after = std::atoi(counted.ReadBytes("ops").c_str());
    ASSERT_GT(after, 5);
    BoardState expected = finished.front();
    expected[SourceData] += Bytes(upload) + Bytes(DestUpload);
    const BoardState done = StateOf(counted);
    EXPECT_EQ(done, expected) << Difference(done, expected);
    for (int k = 1; k <= after; ++k) {
        SCOPED_TRACE(testing::Message()
                     << "killed at operation " << k << " of " << after << " after the uploads");
        TestBoard board;
        WriteKillBoard(board, flow);
        ASSERT_EQ(RunOperationWith(board, flow, uploadInTheRemoval(k)).ExitCode, KilledExitCode);
        if (board.Exists(".vfedit-plan")) {
            EXPECT_EQ(Restart(board, 0).ExitCode, 1);
        }
        const BoardState now = StateOf(board);
        EXPECT_EQ(now, expected) << Difference(now, expected);
    }
#endif
}

// Killed at each step, then the board uploads before the program starts
// again: the finishing keeps the uploads, wherever the kill left the
// operation — its removal half done or done but for its last steps.
TEST(BoardWrites, UploadsBetweenAKillAndTheNextStartStay) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Flow *flow : {&DeletionWithFiles, &AcrossDrives, &OfflineAreas}) {
        int operations = 0;
        const std::vector<BoardState> ends = EndStates(*flow, operations);
        for (int n = 1; n <= operations; ++n) {
            SCOPED_TRACE(testing::Message()
                         << flow->Name << ": killed at operation " << n << " of " << operations);
            TestBoard board;
            WriteKillBoard(board, *flow);
            ASSERT_EQ(RunOperation(board, *flow, n).ExitCode, KilledExitCode);
            AppendUploads(board, *flow);
            EXPECT_EQ(Restart(board, 0).ExitCode, 1);
            EXPECT_TRUE(InEndStateWithUploads(board, *flow, ends));
        }
    }
#endif
}

// The deletion of the last two rows (F3 and F4) with their DOS files killed
// at each step; then, while F3's entry still stands, the board raises its
// Downloads before the program starts again. The rewritten record is F3's
// still, not an entry appended behind a cut file: the finishing removes it
// before it erases F3's DOS file, and the board ends as the deletion leaves
// it — a DOS file is never erased while its entry stands.
TEST(BoardWrites, ARecordRewrittenBetweenAKillAndTheNextStartIsNotTakenForAnAppend) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const Flow flow{"a deletion of the last rows", Operation::DeleteWithFiles, "C:\\FILES\\",
                    "FILES/", "...TT"};
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(flow, operations);
    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE(testing::Message() << "killed at operation " << n << " of " << operations);
        TestBoard board;
        WriteKillBoard(board, flow);
        ASSERT_EQ(RunOperation(board, flow, n).ExitCode, KilledExitCode);
        std::vector<FileRecord> entries = board.ReadEntries(SourceData);
        const bool standing = entries.size() >= 4 && entries[3].DosName.Text() == "F3.ZIP";
        if (standing) {
            entries[3].Downloads.Set(static_cast<std::int16_t>(entries[3].Downloads.Get() + 1));
            board.WriteEntries(SourceData, entries);
        }
        BoardState before = StateOf(board);
        EXPECT_EQ(Restart(board, 0).ExitCode, 1);
        // A plan whose writing was cut short is no plan, and its leftover goes.
        before.erase(".vfedit-plan.new");
        const BoardState now = StateOf(board);
        const BoardState &expected = before.count(".vfedit-plan") ? ends.back() : before;
        EXPECT_TRUE(now == expected) << Difference(now, expected);
    }
#endif
}

#ifdef VFEDIT_FAULT_SEAM
// A data file's bytes with their record'th record changed.
std::string WithRecordChanged(std::string bytes, std::size_t record,
                              const std::function<void(FileRecord &)> &change) {
    FileRecord entry;
    std::memcpy(&entry, bytes.data() + record * sizeof entry, sizeof entry);
    change(entry);
    std::memcpy(bytes.data() + record * sizeof entry, &entry, sizeof entry);
    return bytes;
}

// What a download does to an entry.
void RaiseDownloads(FileRecord &entry) {
    entry.Downloads.Set(static_cast<std::int16_t>(entry.Downloads.Get() + 1));
}

std::string WithDownloadRaised(std::string bytes, std::size_t record) {
    return WithRecordChanged(std::move(bytes), record, RaiseDownloads);
}
#endif

// A move across drives killed at each step; then, while F1's entry stands
// in the destination, the board raises its Downloads (a caller downloads
// the moved file) before the program starts again. The rewritten record is
// still the entry the move appended: the finishing appends neither it nor
// the ones behind it again, and the board ends as the move leaves it, with
// F1's Downloads raised.
TEST(BoardWrites, AMovedEntryRewrittenBetweenAKillAndTheNextStartIsNotAppendedAgain) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(AcrossDrives, operations);
    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE(testing::Message() << "killed at operation " << n << " of " << operations);
        TestBoard board;
        WriteKillBoard(board, AcrossDrives);
        ASSERT_EQ(RunOperation(board, AcrossDrives, n).ExitCode, KilledExitCode);
        const bool planned = board.Exists(".vfedit-plan");
        const std::vector<FileRecord> dest = board.ReadEntries(DestData);
        const bool rewritten = planned && dest.size() >= 2 && dest[1].DosName.Text() == "F1.ZIP";
        if (rewritten)
            WriteHostFile(board.Path(DestData), WithDownloadRaised(board.ReadBytes(DestData), 1));
        BoardState expected = StateOf(board);
        expected.erase(".vfedit-plan.new");
        if (planned) expected = ends.back();
        if (rewritten) expected[DestData] = WithDownloadRaised(expected[DestData], 1);
        EXPECT_EQ(Restart(board, 0).ExitCode, 1);
        const BoardState now = StateOf(board);
        EXPECT_TRUE(now == expected) << Difference(now, expected);
    }
#endif
}

#ifdef VFEDIT_FAULT_SEAM
// U1 is the source's one survivor behind its first removed record: the
// removal carries it from record 2 down to record 0.
const char *const Survivor = "U1.ZIP";
constexpr std::size_t SurvivorEnds = 0;

const InTheRemoval KillsInTheRemoval[] = {InTheRemoval::BeforeItsWrite, InTheRemoval::BeforeItsCut};

const char *Named(InTheRemoval where) {
    return where == InTheRemoval::BeforeItsWrite ? "before its write" : "before its cut";
}

// The bytes of a data file with the Downloads of the entry named name raised.
std::string WithDownloadRaisedOf(std::string bytes, const std::string &name) {
    for (std::size_t at = 0; at + sizeof(FileRecord) <= bytes.size(); at += sizeof(FileRecord)) {
        FileRecord entry;
        std::memcpy(&entry, bytes.data() + at, sizeof entry);
        if (entry.DosName.Text() == name) return WithDownloadRaised(bytes, at / sizeof entry);
    }
    return bytes;
}
#endif

// A deletion and a move killed in their removal pass, before its write (U1
// at its old place, not yet moved) and before its cut (U1 at its final place
// and still at its old one); then, before the program starts again, the
// board raises the Downloads of one record of the source, each in turn — U1
// where it is not moved yet, where it is moved already, where it was moved
// from, and the removed records behind the first. Each is still the entry
// it was: the finishing completes, the board ends as the operation leaves
// it, and U1's raise is kept in its final place wherever it fell. A moved
// entry's raise on its source record, while it stands in both data files,
// is the board's: it goes to the entry's destination record.
TEST(BoardWrites, ARewriteBetweenAKillInTheRemovalAndTheNextStartIsKept) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Flow *flow : {&DeletionWithFiles, &AcrossDrives}) {
        int operations = 0;
        const std::vector<BoardState> ends = EndStates(*flow, operations);
        for (InTheRemoval where : KillsInTheRemoval) {
            const int n = KillInTheRemoval(*flow, where, ends);
            for (std::size_t place = 0; place < 5; ++place) {
                SCOPED_TRACE(testing::Message() << flow->Name << ": killed " << Named(where)
                                                << ", record " << place << " rewritten");
                TestBoard board;
                WriteKillBoard(board, *flow);
                ASSERT_EQ(RunOperation(board, *flow, n).ExitCode, KilledExitCode);
                const std::string name = board.ReadEntries(SourceData).at(place).DosName.Text();
                WriteHostFile(board.Path(SourceData),
                              WithDownloadRaised(board.ReadBytes(SourceData), place));
                EXPECT_EQ(Restart(board, 0).ExitCode, 1);
                BoardState expected = ends.back();
                if (name == Survivor)
                    expected[SourceData] = WithDownloadRaised(expected[SourceData], SurvivorEnds);
                else if (IsMoveFlow(*flow))
                    expected[DestData] = WithDownloadRaisedOf(expected[DestData], name);
                const BoardState now = StateOf(board);
                EXPECT_TRUE(now == expected) << Difference(now, expected);
            }
        }
    }
#endif
}

// A move killed with every entry appended to the destination, its removal
// not begun: F1 stands in both data files. The board counts downloads on it
// before the restart — in the destination, or in both. One raise, or the
// same in both, is kept in the destination; two unlike raises cannot be told
// apart: the plan is kept, the screen names F1, and nothing changes.
TEST(BoardWrites, AMovedEntryRewrittenInBothDataFilesAfterAKillIsKeptOrKeepsThePlan) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(AcrossDrives, operations);
    const int n = KillInTheRemoval(AcrossDrives, InTheRemoval::BeforeItsWrite, ends);
    const struct {
        const char *Name;
        int Source, Dest; // raises
    } cases[] = {{"in the destination", 0, 1}, {"alike in both", 1, 1}, {"unlike in both", 1, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TestBoard board;
        WriteKillBoard(board, AcrossDrives);
        ASSERT_EQ(RunOperation(board, AcrossDrives, n).ExitCode, KilledExitCode);
        const auto raise = [](int by) {
            return [by](FileRecord &e) {
                e.Downloads.Set(static_cast<std::int16_t>(e.Downloads.Get() + by));
            };
        };
        if (c.Source)
            WriteHostFile(board.Path(SourceData),
                          WithRecordChanged(board.ReadBytes(SourceData), 0, raise(c.Source)));
        WriteHostFile(board.Path(DestData),
                      WithRecordChanged(board.ReadBytes(DestData), 1, raise(c.Dest)));
        const BoardState before = StateOf(board);
        const ScenarioResult r = Restart(board, 0);
        EXPECT_EQ(r.ExitCode, 1);
        BoardState expected = ends.back();
        if (c.Source == c.Dest || !c.Source) {
            expected[DestData] = WithDownloadRaisedOf(expected[DestData], "F1.ZIP");
        } else {
            expected = before;
            EXPECT_TRUE(HasTextAt(FirstScreen(r, InterruptedShown), 12, 17,
                                  "Please Look At: Changed in Two Places: F1.ZIP"));
        }
        const BoardState now = StateOf(board);
        EXPECT_TRUE(now == expected) << Difference(now, expected);
    }
#endif
}

// Two entries of one name, path and upload time at records 3 and 4, the
// record before them deleted; killed before the removal's cut, record 3
// holds 4's record in its final place, record 4 its old one. A download is
// then counted on record 3. Alike (equal but for Downloads), it makes record
// 3 a rewrite of either (3 not yet moved, or 4 moved already), and the two
// readings end apart: the plan is kept, the screen names the entry and the
// data file, and nothing changes. Namesakes of their own descriptions are
// two entries: the raise is 4's, kept in its final place.
TEST(BoardWrites, ARewriteAtAPlaceOfEntriesAlikeKeepsThePlanAndOneOfANamesakeIsCarried) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const struct {
        const char *Entries;
        bool Kept;
    } cases[] = {{"OOOAA", true}, {"OOONN", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Entries);
        const Flow flow{"a deletion", Operation::Delete, "C:\\FILES\\",
                        "FILES/",     "..T..",           c.Entries};
        int operations = 0;
        const std::vector<BoardState> ends = EndStates(flow, operations);
        const int n = KillInTheRemoval(flow, InTheRemoval::BeforeItsCut, ends);
        TestBoard board;
        WriteKillBoard(board, flow);
        ASSERT_EQ(RunOperation(board, flow, n).ExitCode, KilledExitCode);
        WriteHostFile(board.Path(SourceData), WithDownloadRaised(board.ReadBytes(SourceData), 3));
        const BoardState before = StateOf(board);
        const ScenarioResult r = Restart(board, 0);
        EXPECT_EQ(r.ExitCode, 1);
        const ScreenSnapshot &shown = FirstScreen(r, InterruptedShown);
        BoardState expected = ends.back();
        expected[SourceData] = WithDownloadRaised(expected[SourceData], 3);
        if (c.Kept) {
            EXPECT_TRUE(HasTextAt(shown, 12, 16, "It Can Not Be Finished; Nothing Was Changed."))
                << ScreenPicture(shown);
            EXPECT_TRUE(HasTextAt(shown, 12, 17,
                                  "Please Look At: Entries Alike: ALIKE.ZIP in C:\\DATA\\SRC.dir"));
            expected = before;
        } else {
            EXPECT_TRUE(HasTextAt(shown, 12, 16, "Press a Key to Finish It."))
                << ScreenPicture(shown);
        }
        const BoardState now = StateOf(board);
        EXPECT_TRUE(now == expected) << Difference(now, expected);
    }
#endif
}

// The same kills, then another entry in one record's place: its name, path,
// upload time, description or uploader not the record's. The plan cannot
// explain the source: the screen names it, and nothing changes.
TEST(BoardWrites, AnotherEntryInARecordsPlaceAfterAKillInTheRemovalStopsItsFinishing) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const struct {
        const char *Name;
        void (*Change)(FileRecord &);
    } others[] = {
        {"another name", [](FileRecord &e) { e.DosName.Assign("OTHER.ZIP"); }},
        {"another path", [](FileRecord &e) { e.FilePath.Assign("C:\\ELSE\\"); }},
        {"another upload time",
         [](FileRecord &e) { e.UploadStamp.Set(Stamp(2024, 5, 17, 10, 20, 30)); }},
        {"another description", [](FileRecord &e) { e.Description.Assign("NEW UPLOAD"); }},
        {"another uploader", [](FileRecord &e) { e.Uploader.Assign("A Caller"); }},
    };
    for (const Flow *flow : {&DeletionWithFiles, &AcrossDrives}) {
        int operations = 0;
        const std::vector<BoardState> ends = EndStates(*flow, operations);
        for (InTheRemoval where : KillsInTheRemoval) {
            const int n = KillInTheRemoval(*flow, where, ends);
            for (const auto &other : others)
                for (std::size_t place = 0; place < 5; ++place) {
                    SCOPED_TRACE(testing::Message()
                                 << flow->Name << ": killed " << Named(where) << ", " << other.Name
                                 << " in record " << place);
                    TestBoard board;
                    WriteKillBoard(board, *flow);
                    ASSERT_EQ(RunOperation(board, *flow, n).ExitCode, KilledExitCode);
                    WriteHostFile(
                        board.Path(SourceData),
                        WithRecordChanged(board.ReadBytes(SourceData), place, other.Change));
                    const BoardState before = StateOf(board);
                    const ScenarioResult r = Restart(board, 0);
                    EXPECT_EQ(r.ExitCode, 1);
                    EXPECT_TRUE(HasTextAt(FirstScreen(r, InterruptedShown), 12, 17,
                                          "Please Look At: Data File Changed: C:\\DATA\\SRC.dir"));
                    const BoardState now = StateOf(board);
                    EXPECT_TRUE(now == before) << Difference(now, before);
                }
        }
    }
#endif
}

// The board, taking no locks, raises U1's Downloads where it finds it first
// before each step of a deletion and of a move in turn. The operation ends
// as it leaves the board, U1's raise in its final place — lost only when it
// fell between the removal's read of U1 and its write of it to its place
// (the seek and the write), as no lock-free way can keep it.
TEST(BoardWrites, ADownloadAtAnyStepOfAnOperationIsKept) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const Flow *flow : {&DeletionWithFiles, &AcrossDrives}) {
        int operations = 0;
        const std::vector<BoardState> ends = EndStates(*flow, operations);
        BoardState raised = ends.back();
        raised[SourceData] = WithDownloadRaised(raised[SourceData], SurvivorEnds);
        int lost = 0;
        for (int n = 1; n <= operations; ++n) {
            SCOPED_TRACE(testing::Message()
                         << flow->Name << ": before operation " << n << " of " << operations);
            TestBoard board;
            WriteKillBoard(board, *flow);
            const ScenarioResult r = RunOperationWith(board, *flow, [n] {
                DisarmFault();
                RunBeforeOperation(n, [] {
                    std::ifstream in(SourceData, std::ios::binary);
                    std::int64_t record = 0;
                    FileRecord entry;
                    while (in.read(reinterpret_cast<char *>(&entry), sizeof entry) &&
                           entry.DosName.Text() != Survivor)
                        ++record;
                    if (!in) std::exit(126);
                    RewriteAsBoard(SourceDos, record, RaiseDownloads);
                });
            });
            EXPECT_EQ(r.ExitCode, 0) << ScreenPicture(r.Last());
            const BoardState now = StateOf(board);
            lost += now == ends.back();
            EXPECT_TRUE(now == raised || now == ends.back()) << Difference(now, raised);
        }
        EXPECT_LE(lost, 2);
    }
#endif
}

// A program that takes no locks removes the source's first record (F1) and
// appends an upload while a move across drives copies its files, before each
// step in turn until F3 is at its target: the records behind shift down, the
// length stays, and the move's removal, which goes by place, would take U1
// and the upload for F3 and F4. It looks at each place again before it
// begins: the move stops with its plan kept, and both stay.
TEST(BoardWrites, ARecordRemovedUnlockedWhileAMoveCopiesStopsItsRemoval) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    int operations = 0;
    EndStates(AcrossDrives, operations);
    int fired = 0;
    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE(testing::Message() << "before operation " << n);
        TestBoard board;
        WriteKillBoard(board, AcrossDrives);
        RunOperationWith(board, AcrossDrives, [n] {
            DisarmFault();
            RunBeforeOperation(n, [] {
                if (!std::filesystem::exists(".vfedit-plan") ||
                    std::filesystem::exists("DRIVE_D/FILES/F3.ZIP"))
                    return;
                std::ifstream in(SourceData, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
                in.close();
                std::ofstream(SourceData, std::ios::binary | std::ios::trunc)
                    << bytes.substr(sizeof(FileRecord)) << Bytes(SourceUpload(AcrossDrives));
                if (!WriteHostFile("fired", "")) std::exit(127);
            });
        });
        if (!board.Exists("fired")) continue;
        ++fired;
        EXPECT_TRUE(board.Exists(".vfedit-plan"));
        const std::vector<std::string> names = NamesIn(board, SourceData);
        EXPECT_NE(std::find(names.begin(), names.end(), Survivor), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "UP1.ZIP"), names.end());
    }
    EXPECT_GT(fired, 0);
#endif
}

// The board puts its own F2.ZIP into the destination directory before each
// operation of a move in turn, made exclusively as an upload is (so only
// while the name is free). F2's move then stops, taken back, and the board's
// file keeps every byte: the board is as before the move or as after F1's
// alone, with the board's file beside; or, the name taken by the move's own
// F2 already, the move is done.
TEST(BoardWrites, AFileThatAppearsInTheDestinationIsNeverReplaced) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const std::string theBoards = "the board's own F2";
    for (const Flow *flow : {&AcrossDrives, &WithinADrive}) {
        int operations = 0;
        const std::vector<BoardState> ends = EndStates(*flow, operations);
        Flow firstOnly = *flow;
        firstOnly.Tags = "T";
        int ignored = 0;
        std::vector<BoardState> stopped = {ends.front(), EndStates(firstOnly, ignored).back()};
        for (BoardState &s : stopped)
            s["DRIVE_D/FILES/F2.ZIP"] = theBoards;
        for (int n = 1; n <= operations; ++n) {
            SCOPED_TRACE(testing::Message()
                         << flow->Name << ": before operation " << n << " of " << operations);
            TestBoard board;
            WriteKillBoard(board, *flow);
            const std::string target = board.Path("DRIVE_D/FILES/F2.ZIP");
            RunOperationWith(board, *flow, [n, target, theBoards] {
                DisarmFault();
                RunBeforeOperation(n, [target, theBoards] {
                    const int fd = ::open(target.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
                    if (fd < 0) return;
                    if (::write(fd, theBoards.data(), theBoards.size()) < 0) std::exit(127);
                    ::close(fd);
                });
            });
            const BoardState now = StateOf(board);
            const bool appeared = board.ReadBytes("DRIVE_D/FILES/F2.ZIP") == theBoards;
            bool explained = now == ends.back() && !appeared;
            for (const BoardState &s : stopped)
                explained = explained || now == s;
            EXPECT_TRUE(explained) << "from the move stopped after F1:\n"
                                   << Difference(now, stopped.back()) << "from the move done:\n"
                                   << Difference(now, ends.back());
        }
    }
#endif
}

} // namespace
