// Entries alike — equal but for the counters a board rewrites, as a board
// where an upload was entered more than once holds them — and namesakes (one
// DOS name, path and upload time, another description) are as many entries:
// each row tagged in turn is the one a deletion (with and without its DOS
// file) or a move (within a drive and across drives) takes, and every other
// stays as it was, record for record. So it is when the board enters the
// tagged upload again between a kill and the next start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/fault_seam.h"
#include "kill_board.h"
#include "support/seam_skip.h"
#include "transfer_board.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
struct AlikeCase {
    const char *Name;
    Operation Op;
    std::string SourcePath, SourceDir;
};

const AlikeCase Operations[] = {
    {"a deletion", Operation::Delete, "C:\\FILES\\", "FILES/"},
    {"a deletion with its DOS files", Operation::DeleteWithFiles, "C:\\FILES\\", "FILES/"},
    {"a move across drives", Operation::Move, "C:\\FILES\\", "FILES/"},
    {"a move within a drive", Operation::Move, "D:\\SRC\\", "DRIVE_D/SRC/"},
};

// Three, four and five alike, the other entry before, among and behind them;
// namesakes among alike ones.
const char *const Layouts[] = {"AAAO", "OAAAA", "AAOAAA", "NANA"};
#endif

TEST(Alike, EachOfEntriesAlikeTaggedInTurnIsTheOneRemovedOrMoved) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const AlikeCase &c : Operations)
        for (const char *layout : Layouts) {
            const std::string entries = layout;
            for (std::size_t row = 0; row < entries.size(); ++row) {
                std::string tags(entries.size(), '.');
                tags[row] = 'T';
                const Flow flow{c.Name, c.Op, c.SourcePath, c.SourceDir, tags, entries};
                SCOPED_TRACE(testing::Message()
                             << c.Name << ", " << layout << ", row " << row + 1 << " tagged");
                TestBoard board;
                WriteKillBoard(board, flow);
                std::vector<FileRecord> kept = board.ReadEntries("DATA/SRC.dir");
                const FileRecord tagged = kept[row];
                const std::vector<FileRecord> dest = board.ReadEntries("DATA/DST.dir");
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(row));
                const ScenarioResult r = RunOperation(board, flow, 0);
                ASSERT_EQ(r.ExitCode, 0) << ScreenPicture(r.Last());
                EXPECT_TRUE(SameRecords(board.ReadEntries("DATA/SRC.dir"), kept));
                const std::string file = tagged.DosName.Text();
                std::vector<FileRecord> destAfter = dest;
                if (c.Op == Operation::Move)
                    destAfter.push_back(WithFilePath(tagged, "D:\\FILES\\"));
                EXPECT_TRUE(SameRecords(board.ReadEntries("DATA/DST.dir"), destAfter));
                const bool gone = c.Op == Operation::Move || c.Op == Operation::DeleteWithFiles;
                EXPECT_EQ(board.Exists(c.SourceDir + file), !gone);
                EXPECT_EQ(board.Exists("DRIVE_D/FILES/" + file), c.Op == Operation::Move);
                const std::string other = file == "ALIKE.ZIP" ? "OTHER.ZIP" : "ALIKE.ZIP";
                EXPECT_TRUE(board.Exists(c.SourceDir + other));
                EXPECT_FALSE(board.Exists(".vfedit-plan"));
            }
        }
#endif
}

#ifdef VFEDIT_FAULT_SEAM
const char *const SourceData = "DATA/SRC.dir";

std::string Bytes(const FileRecord &entry) {
    return std::string(reinterpret_cast<const char *>(&entry), sizeof entry);
}

// The bytes of a data file with the Downloads of its first OTHER.ZIP raised.
std::string WithOtherDownloaded(std::string bytes) {
    for (std::size_t at = 0; at + sizeof(FileRecord) <= bytes.size(); at += sizeof(FileRecord)) {
        FileRecord entry;
        std::memcpy(&entry, bytes.data() + at, sizeof entry);
        if (entry.DosName.Text() != "OTHER.ZIP") continue;
        entry.Downloads.Set(static_cast<std::int16_t>(entry.Downloads.Get() + 1));
        std::memcpy(bytes.data() + at, &entry, sizeof entry);
        break;
    }
    return bytes;
}

// How the board's new entry of the tagged upload differs from the tagged
// record, beside counters of its own.
enum class Upload { OtherDescription, OtherUploader, CountersOnly };

FileRecord EnteredAgain(FileRecord tagged, Upload upload) {
    tagged.Downloads.Set(90);
    tagged.ValidationStamp.Set(0);
    if (upload == Upload::OtherDescription) tagged.Description.Assign("NEW UPLOAD");
    if (upload == Upload::OtherUploader) tagged.Uploader.Assign("A Caller");
    return tagged;
}

// The operation killed at each step in turn; then, before the next start,
// the board enters the tagged upload again (appended to the source) and
// counts a download of OTHER.ZIP where it stands first. Every entry is then
// once where the operation, finished or not begun, leaves it, the new one
// behind the source's survivors and the download kept. An upload equal to
// the tagged one but for its counters is told from it by nothing where the
// cut left it at the place of the source's last record, which is alike:
// the plan is kept there, the screen says so, and nothing changes.
void KillThenEnterTheUploadAgain(const Flow &flow, Upload upload) {
    int operations = 0;
    const std::vector<BoardState> ends = EndStates(flow, operations);
    ASSERT_GT(operations, 0);
    const std::size_t tagged = flow.Tags.find('T');
    TestBoard written;
    WriteKillBoard(written, flow);
    const std::vector<FileRecord> before = written.ReadEntries(SourceData);
    const std::string again = Bytes(EnteredAgain(before[tagged], upload));
    const bool lastAlike = flow.Entries.back() == 'A';
    for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE(testing::Message()
                     << flow.Name << ", " << flow.Entries << " tagged " << flow.Tags
                     << ": killed at operation " << n << " of " << operations);
        TestBoard board;
        WriteKillBoard(board, flow);
        ASSERT_EQ(RunOperation(board, flow, n).ExitCode, KilledExitCode);
        const bool planned = board.Exists(".vfedit-plan");
        const bool cut = board.ReadEntries(SourceData).size() < before.size();
        WriteHostFile(board.Path(SourceData),
                      WithOtherDownloaded(board.ReadBytes(SourceData)) + again);
        BoardState unchanged = StateOf(board);
        const ScenarioResult r = Restart(board, 0);
        EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
        const BoardState now = StateOf(board);
        if (planned && cut && lastAlike && upload == Upload::CountersOnly) {
            const ScreenSnapshot *kept = FindScreen(r, "Please Look At: ");
            ASSERT_NE(kept, nullptr) << ScreenPicture(r.Last());
            EXPECT_TRUE(HasTextAt(*kept, 12, 17,
                                  "Please Look At: Entries Alike: ALIKE.ZIP in C:\\DATA\\SRC.dir"))
                << ScreenPicture(*kept);
            unchanged.erase(".vfedit-plan.new");
            EXPECT_TRUE(now == unchanged) << Difference(now, unchanged);
            continue;
        }
        bool explained = false;
        for (BoardState end : ends) {
            end[SourceData] = WithOtherDownloaded(end[SourceData]) + again;
            explained = explained || now == end;
        }
        BoardState last = ends.back();
        last[SourceData] = WithOtherDownloaded(last[SourceData]) + again;
        EXPECT_TRUE(explained) << "from the operation's end:\n" << Difference(now, last);
    }
}

// One, two and three alike, each alike row tagged in turn; the new entry
// differs from the tagged one by its description or by its uploader, row by
// row, and in every row by its counters alone too.
void KillEachLayoutThenEnterTheUploadAgain(const AlikeCase &c) {
    int turn = 0;
    for (const std::string entries : {"AO", "OAA", "AAOA"})
        for (std::size_t row = 0; row < entries.size(); ++row) {
            if (entries[row] != 'A') continue;
            std::string tags(entries.size(), '.');
            tags[row] = 'T';
            const Flow flow{c.Name, c.Op, c.SourcePath, c.SourceDir, tags, entries};
            KillThenEnterTheUploadAgain(flow, turn++ % 2 == 0 ? Upload::OtherDescription
                                                              : Upload::OtherUploader);
            KillThenEnterTheUploadAgain(flow, Upload::CountersOnly);
        }
}
#endif

TEST(Alike, AnUploadEnteredAgainAfterAKillInADeletionIsKept) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillEachLayoutThenEnterTheUploadAgain(Operations[0]);
#endif
}
TEST(Alike, AnUploadEnteredAgainAfterAKillInADeletionWithItsDosFilesIsKept) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillEachLayoutThenEnterTheUploadAgain(Operations[1]);
#endif
}
TEST(Alike, AnUploadEnteredAgainAfterAKillInAMoveAcrossDrivesIsKept) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillEachLayoutThenEnterTheUploadAgain(Operations[2]);
#endif
}
TEST(Alike, AnUploadEnteredAgainAfterAKillInAMoveWithinADriveIsKept) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    KillEachLayoutThenEnterTheUploadAgain(Operations[3]);
#endif
}

} // namespace
