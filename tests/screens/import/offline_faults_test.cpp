// Failing reads and writes of the data file during the offline screen: the
// program ends with the runtime error, and the file keeps what was written
// before. The screen runs alone on area 1 of a board whose files lie in D:\.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "board/area_dir.h"
#include "dos/clock.h"
#include "host/fault_seam.h"
#include "offline_board.h"
#include "screens/import/offline_files.h"
#include "support/scenario.h"
#include "support/seam_skip.h"
#include "tui/keys.h"
#include "tui/pick.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
// The screen with the pick keys bound and the last of its file operations
// made to fail with error, or none failing when error is 0; then the child
// writes how many operations it saw.
ScenarioResult RunScreen(const TestBoard &board, const std::vector<std::uint16_t> &keys,
                         int failing, int error) {
    return RunScenario(board.Dir.Path, keys, [failing, error] {
        SetClockForTests(2024, 5, 17, 10, 0, 0, 2);
        InitPick();
        BindPickKey(CmdTab, 1, KeyTab, 0);
        BindPickKey(CmdIns, 1, KeyIns, 0);
        Areas[1] = MakeArea("Utilities", "D:\\", "C:\\DATA\\UTILS");
        if (error)
            ArmFault(failing, error);
        else
            DisarmFault();
        AddOfflineFiles("D:\\\\*.*", 1);
        int seen = FileOperationsSeen();
        std::ofstream("seen.txt") << seen;
    });
}

// The screen's rows run together, for a line that wrapped at the right edge.
std::string AllRows(const ScreenSnapshot &s) {
    std::string text;
    for (int row = 1; row <= ScreenHeight; ++row)
        text += RowText(s, row);
    return text;
}
#endif

TEST(OfflineFaults, TheLastFileOperationFailingEndsTheProgram) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    struct Case {
        const char *What;
        std::vector<std::uint16_t> Keys;
        int Error;
        int ExitCode;
        std::size_t EntriesKept; // of the two appended
    };
    const Case cases[] = {
        {"reading the names", {KeyEsc}, EIO, 100, 0},
        {"writing the second entry", {KeyTab, KeyTab, KeyIns, KeyPgDn, KeyPgDn}, ENOSPC, 101, 1},
    };
    for (const Case &c : cases) {
        TestBoard board;
        std::vector<FileRecord> entries = {PlainEntry("OLD.ZIP")};
        WriteOfflineArea(board, &entries, "D:\\");
        board.WriteFile("DRIVE_D/A.ZIP", 1);
        board.WriteFile("DRIVE_D/B.ZIP", 2);
        ScenarioResult dry = RunScreen(board, c.Keys, 0, 0);
        ASSERT_EQ(dry.ExitCode, ScenarioReturned) << c.What;
        const int seen = std::stoi(board.ReadBytes("seen.txt"));
        ASSERT_EQ(board.ReadEntries(OfflineDataName).size(), 1 + c.EntriesKept * 2) << c.What;

        board.WriteEntries(OfflineDataName, entries);
        ScenarioResult r = RunScreen(board, c.Keys, seen, c.Error);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << c.What;
        EXPECT_NE(AllRows(r.Last()).find("Runtime error " + std::to_string(c.ExitCode)),
                  std::string::npos)
            << c.What << "\n"
            << ScreenPicture(r.Last());
        std::vector<FileRecord> written = board.ReadEntries(OfflineDataName);
        ASSERT_EQ(written.size(), 1 + c.EntriesKept) << c.What;
        EXPECT_EQ(RecordBytes({written[0]}), RecordBytes(entries)) << c.What;
        if (c.EntriesKept) {
            EXPECT_EQ(written[1].DosName.Text(), "A.ZIP") << c.What;
        }
    }
#endif
}

} // namespace
