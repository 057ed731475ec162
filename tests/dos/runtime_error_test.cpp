#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include "dos/files.h"
#include "dos/runtime_error.h"
#include "dos_board.h"
#include "support/scenario.h"
#include "tui/console.h"

namespace {

TEST(RuntimeErrors, ErrnoMapsOntoTheDosCodes) {
    struct Case {
        int Error, Fallback, Code;
    } cases[] = {
        {ENOENT, 100, 2},   {ENOTDIR, 100, 3},  {EMFILE, 100, 4},  {ENFILE, 100, 4},
        {EACCES, 100, 5},   {EPERM, 100, 5},    {EEXIST, 100, 5},  {EBADF, 100, 6},
        {EXDEV, 100, 17},   {ENOSPC, 100, 101}, {EFBIG, 100, 101}, {EDQUOT, 100, 101},
        {EROFS, 101, 150},  {ESPIPE, 101, 156}, {EIO, 100, 100},   {EIO, 101, 101},
        {EINVAL, 156, 156}, {0, 5, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RuntimeCodeForErrno(c.Error, c.Fallback), c.Code)
            << "errno " << c.Error << ", fallback " << c.Fallback;
}

TEST(RuntimeErrors, ReportTheCodeOnScreenAndExitWithIt) {
    ScenarioResult run = RunScenario("", {}, [] { RuntimeError(101); });
    EXPECT_EQ(run.ExitCode, 101);
    ASSERT_FALSE(run.Screens.empty());
    EXPECT_EQ(RowText(run.Last(), 1).substr(0, 18), "Runtime error 101 ");
}

TEST(RuntimeErrors, RunTheCleanupOnceAfterTheMessage) {
    ScenarioResult run = RunScenario("", {}, [] {
        SetRuntimeCleanup([] { WriteLine("undone"); });
        RuntimeError(101);
    });
    EXPECT_EQ(run.ExitCode, 101);
    EXPECT_EQ(RowText(run.Last(), 1).substr(0, 18), "Runtime error 101 ");
    EXPECT_EQ(RowText(run.Last(), 2).substr(0, 7), "undone ");
    EXPECT_EQ(RowText(run.Last(), 3), std::string(80, ' '));
}

TEST(RuntimeErrors, AFailureInsideTheCleanupEndsWithItsOwnCodeAndNoSecondCleanup) {
    ScenarioResult run = RunScenario("", {}, [] {
        SetRuntimeCleanup([] {
            WriteLine("undoing");
            RuntimeError(100);
        });
        RuntimeError(101);
    });
    EXPECT_EQ(run.ExitCode, 100);
    EXPECT_EQ(RowText(run.Last(), 2).substr(0, 8), "undoing ");
    EXPECT_EQ(RowText(run.Last(), 3).substr(0, 18), "Runtime error 100 ");
    EXPECT_EQ(RowText(run.Last(), 4), std::string(80, ' '));
}

TEST(RuntimeErrors, AClearedCleanupDoesNotRun) {
    ScenarioResult run = RunScenario("", {}, [] {
        SetRuntimeCleanup([] { WriteLine("undone"); });
        SetRuntimeCleanup(nullptr);
        RuntimeError(5);
    });
    EXPECT_EQ(run.ExitCode, 5);
    EXPECT_EQ(RowText(run.Last(), 2), std::string(80, ' '));
}

class CrossDevice : public DosBoard {};

TEST_F(CrossDevice, RenameToAnotherHostFilesystemIsError17) {
    struct stat here, shm;
    if (::stat(Root.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "needs /dev/shm on a filesystem of its own";
    std::string target = "/dev/shm/vfedit-drive-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    Link(target, "c/BBS/dosdevices/e:");
    Touch("c/MOVE.ZIP", "m");
    EXPECT_EXIT(RenameDosFile("C:\\MOVE.ZIP", "E:\\MOVE.ZIP"), testing::ExitedWithCode(17), "");
    EXPECT_EQ(::rmdir(target.c_str()), 0);
}

} // namespace
