// A move within one drive into a directory that lies on another filesystem (a
// second disk mounted or linked into the drive; here a link to a tmpfs under
// /dev/shm), or on another mount of the same disk (a bind mount, as container
// volumes are): copied as across drives, and checked against the free space
// of that filesystem, not the drive root's.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "board/data_file.h"
#include "board/file_table.h"
#include "host/fault_seam.h"
#include "plan/file_steps.h"
#include "screens/transfer/move_files.h"
#include "screens/transfer/tagged_rows.h"
#include "shell/startup.h"
#include "support/seam_skip.h"
#include "transfer_board.h"
#include "tui/keys.h"
#include "tui/terminal.h"

namespace {

const char *const SourceData = "DATA/SRC.dir";
const char *const DestData = "DATA/DST.dir";

#ifdef VFEDIT_FAULT_SEAM
// Conference 1: area 1 "Source" (D:\SRC\) with the entries; conference 2:
// area 1 "Dest" (D:\FILES\, a link to a tmpfs) with one entry of its own.
// False where there is no other filesystem.
bool WriteBoardElsewhere(const TestBoard &board, const std::vector<FileRecord> &source) {
    if (!board.LinkToOtherFilesystem("DRIVE_D/FILES")) return false;
    board.WriteAreas(1, {MakeArea("Source", "D:\\SRC\\", "C:\\DATA\\SRC")});
    board.WriteAreas(2, {MakeArea("Dest", "D:\\FILES\\", "C:\\DATA\\DST")});
    board.WriteEntries(SourceData, source);
    board.WriteEntries(DestData, {FullEntry("OWN.ZIP", "D:\\FILES\\")});
    board.WriteFile("DRIVE_D/FILES/OWN.ZIP", 5);
    return true;
}

std::int64_t HostFree(const std::string &host) {
    struct statvfs fs;
    if (::statvfs(host.c_str(), &fs) != 0) return -1;
    return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
}
#endif

TEST(OtherFilesystem, AMoveWithinADriveIntoItIsACopyWithItsEntryMoved) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    const std::vector<FileRecord> source = {FullEntry("A.ZIP", "D:\\SRC\\", 9000)};
    if (!WriteBoardElsewhere(board, source)) GTEST_SKIP() << "no tmpfs under /dev/shm here";
    std::string bytes;
    for (int k = 0; k < 9000; ++k)
        bytes += static_cast<char>(k * 13 % 251);
    ASSERT_TRUE(WriteHostFile(board.Path("DRIVE_D/SRC/A.ZIP"), bytes));
    const ScenarioResult r =
        RunScenario(board.Dir.Path,
                    Keys({"1", KeyEnter, KeyTab, KeyIns, "2", "1", " ", KeyEsc, KeyEsc, KeyEsc}),
                    [] { StartProgram(); });
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
    EXPECT_EQ(board.ReadBytes("DRIVE_D/FILES/A.ZIP"), bytes);
    EXPECT_EQ(FilesIn(board, "DRIVE_D/FILES"), (std::vector<std::string>{"A.ZIP", "OWN.ZIP"}));
    EXPECT_FALSE(board.Exists("DRIVE_D/SRC/A.ZIP"));
    EXPECT_FALSE(board.Exists(".vfedit-plan"));
    EXPECT_TRUE(board.ReadEntries(SourceData).empty());
    EXPECT_TRUE(SameRecords(board.ReadEntries(DestData), {FullEntry("OWN.ZIP", "D:\\FILES\\"),
                                                          WithFilePath(source[0], "D:\\FILES\\")}));
#endif
}

// D:\FILES\ a bind mount of D:\STORE\, one disk but another mount, in a
// mount namespace of the move's own: no rename reaches across two mounts, so
// the file is copied, and it lands in D:\STORE\.
TEST(OtherFilesystem, AMoveWithinADriveIntoABindMountOfTheSameDiskIsACopy) {
    TestBoard board;
    const std::vector<FileRecord> source = {FullEntry("A.ZIP", "D:\\SRC\\", 100)};
    board.WriteAreas(1, {MakeArea("Source", "D:\\SRC\\", "C:\\DATA\\SRC")});
    board.WriteAreas(2, {MakeArea("Dest", "D:\\FILES\\", "C:\\DATA\\DST")});
    board.WriteEntries(SourceData, source);
    board.WriteEntries(DestData, {FullEntry("OWN.ZIP", "D:\\FILES\\")});
    board.WriteFile("DRIVE_D/STORE/OWN.ZIP", 5);
    board.WriteFile("DRIVE_D/SRC/A.ZIP", 100);
    std::filesystem::create_directories(board.Path("DRIVE_D/FILES"));
    const std::string store = board.Path("DRIVE_D/STORE"), files = board.Path("DRIVE_D/FILES");
    constexpr int NoNamespace = 77;
    const ScenarioResult r =
        RunScenario(board.Dir.Path,
                    Keys({"1", KeyEnter, KeyTab, KeyIns, "2", "1", " ", KeyEsc, KeyEsc, KeyEsc}),
                    [store, files] {
                        if (::unshare(CLONE_NEWNS) != 0 ||
                            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                            ::mount(store.c_str(), files.c_str(), nullptr, MS_BIND, nullptr) != 0)
                            std::exit(NoNamespace);
                        StartProgram();
                    });
    if (r.ExitCode == NoNamespace) GTEST_SKIP() << "no mount namespace can be made here";
    EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
    EXPECT_EQ(board.ReadBytes("DRIVE_D/STORE/A.ZIP"), std::string(100, 'x'));
    EXPECT_EQ(FilesIn(board, "DRIVE_D/STORE"), (std::vector<std::string>{"A.ZIP", "OWN.ZIP"}));
    EXPECT_FALSE(board.Exists("DRIVE_D/SRC/A.ZIP"));
    EXPECT_FALSE(board.Exists(".vfedit-plan"));
    EXPECT_TRUE(board.ReadEntries(SourceData).empty());
    EXPECT_TRUE(SameRecords(board.ReadEntries(DestData), {FullEntry("OWN.ZIP", "D:\\FILES\\"),
                                                          WithFilePath(source[0], "D:\\FILES\\")}));
}

// A rename planned within one filesystem whose target directory has become
// another disk's since (mounted, or linked, there) is refused with nothing
// moved, never a rename that fails part-way.
TEST(OtherFilesystem, ARenameWhoseTargetBecameAnotherFilesystemIsRefused) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    board.WriteFile("DRIVE_D/SRC/A.ZIP", 10);
    board.WriteFile("DRIVE_D/FILES/.keep", 0);
    if (!board.LinkToOtherFilesystem("DRIVE_D/LATER"))
        GTEST_SKIP() << "no tmpfs under /dev/shm here";
    const ScenarioResult r = RunScenario(board.Dir.Path, {}, [&board] {
        FileRecord entry = FullEntry("A.ZIP", "D:\\SRC\\");
        const PlannedEntry planned = PlanEntryMove(entry, 0, "D:\\FILES\\");
        if (planned.Step != FileStep::Rename) std::exit(2);
        std::filesystem::rename(board.Path("DRIVE_D/FILES"), board.Path("DRIVE_D/OLD"));
        std::filesystem::rename(board.Path("DRIVE_D/LATER"), board.Path("DRIVE_D/FILES"));
        bool placed = true;
        const bool moved = MoveDosFile(planned, nullptr, placed);
        EndProgram(!moved && !placed ? 0 : 9);
    });
    EXPECT_EQ(r.ExitCode, 0) << ScreenPicture(r.Last());
    EXPECT_EQ(board.ReadBytes("DRIVE_D/SRC/A.ZIP"), std::string(10, 'x'));
#endif
}

#ifdef VFEDIT_FAULT_SEAM
// The check on its own; exit code 0 when it passed, 9 when not.
ScenarioResult RunCheck(const TestBoard &board) {
    return RunScenario(board.Dir.Path, Keys({" ", " "}), [] {
        PretendDiskFree(-1);
        OpenTaggedList(1, 1, "T");
        LoadDestAreas(2);
        bool exists = false;
        std::vector<FileRecord> tagged;
        if (!ReadRowsAsLoaded(DataFile, TaggedRows(), tagged)) std::exit(124);
        const bool passed = CheckDestination(1, tagged, exists);
        WaitForKey();
        EndProgram(passed ? 0 : 9);
    });
}
#endif

// The file's size + 1 is required, as for a copy across drives.
TEST(OtherFilesystem, TheCheckCountsTheCopy) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    if (!WriteBoardElsewhere(board, {FullEntry("A.ZIP", "D:\\SRC\\")}))
        GTEST_SKIP() << "no tmpfs under /dev/shm here";
    board.WriteFile("DRIVE_D/SRC/A.ZIP", 1000);
    const ScenarioResult r = RunCheck(board);
    EXPECT_EQ(r.ExitCode, 0) << ScreenPicture(r.Last());
    EXPECT_TRUE(HasTextAt(FirstScreen(r, "Function: Checking Free Drive Space"), 12, 12,
                          "Required Disk Space: 1001 Bytes"));
#endif
}

// A file (sparse on the board's disk) larger than the tmpfs has room for, but
// not larger than the drive root's free space: refused, for the copy would
// fill the tmpfs.
TEST(OtherFilesystem, TheCheckComparesItsFreeSpaceNotTheDriveRoots) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    FileRecord entry = FullEntry("BIG.ZIP", "D:\\SRC\\");
    if (!WriteBoardElsewhere(board, {entry})) GTEST_SKIP() << "no tmpfs under /dev/shm here";
    const std::int64_t there = HostFree(board.Path("DRIVE_D/FILES/"));
    const std::int64_t root = HostFree(board.Path("DRIVE_D/"));
    const std::int64_t size = there + (std::int64_t{1} << 30);
    if (root < size + (std::int64_t{1} << 30))
        GTEST_SKIP() << "the board's disk has no more room than the tmpfs";
    ASSERT_TRUE(
        WriteHostFileOfSize(board.Path("DRIVE_D/SRC/BIG.ZIP"), static_cast<std::uint64_t>(size)));
    const ScenarioResult r = RunCheck(board);
    EXPECT_EQ(r.ExitCode, 9) << ScreenPicture(r.Last());
    const ScreenSnapshot &s = FirstScreen(r, "Function: Checking Free Drive Space");
    EXPECT_TRUE(HasTextAt(s, 49, 11, "Not enough disk space."));
    EXPECT_TRUE(HasTextAt(s, 49, 12, "Choose Another Area."));
#endif
}

} // namespace
