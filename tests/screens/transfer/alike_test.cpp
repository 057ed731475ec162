// Entries alike — one DOS name, path and upload time, as a board where an
// upload was entered more than once holds them — are as many entries: each
// row tagged in turn is the one a deletion (with and without its DOS file)
// or a move (within a drive and across drives) takes, and every other stays
// as it was, record for record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Three, four and five alike, the other entry before, among and behind them.
const char *const Layouts[] = {"AAAO", "OAAAA", "AAOAAA"};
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

} // namespace
