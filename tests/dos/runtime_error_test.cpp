/*
 * Checks how a failed operation ends the program: an errno becomes a DOS error code, and
 * RuntimeError shows the code on screen, runs the registered clean-up if there is one, and exits
 * with the code. Since that ends the process, the screen tests hand their flow to RunScenario and
 * read the exit code and last screen from its result. The rename test uses a gtest death test
 * instead.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "dos/files.h"
#include "dos/runtime_error.h"
#include "dos_board.h"
#include "support/scenario.h"
#include "tui/console.h"

namespace {

// The fallback answers for an errno without a code of its own: EIO gives 100 or 101, whichever was
// passed, and errno 0 with fallback 5 gives 5. EROFS with fallback 101 gives 150, so a known errno
// wins.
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

// An operation as the runtime error meets it: it undoes by what it holds, and
// a failure inside its clean-up ends with failure (0: none).
class Undoing final : public RuntimeCleanup {
  public:
    Undoing(std::string said, int failure) : Said(std::move(said)), Failure(failure) {}
    void CleanUp() override {
        WriteLine(Said);
        // This enters RuntimeError a second time from within the first; it must not call CleanUp
        // again, or the two would recurse.
        if (Failure != 0) RuntimeError(Failure);
    }

  private:
    std::string Said;
    int Failure;
};

// Pads to the 80 columns of a screen row; text must not be longer, since the unsigned subtraction
// would wrap.
std::string Row(const std::string &text) {
    return text + std::string(80 - text.size(), ' ');
}

TEST(RuntimeErrors, RunTheOperationsCleanupOnceAfterTheMessage) {
    struct Case {
        const char *Name;
        int Failure, Exit;
        std::vector<std::string> Rows; // from row 1; the row after them is blank
    } cases[] = {
        {"undone", 0, 101, {"Runtime error 101", "the move taken back"}},
        {"failing inside, with no second clean-up",
         100,
         100,
         {"Runtime error 101", "the move taken back", "Runtime error 100"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const int failure = c.Failure;
        ScenarioResult run = RunScenario("", {}, [failure] {
            Undoing move("the move taken back", failure);
            SetRuntimeCleanup(&move);
            RuntimeError(101);
        });
        EXPECT_EQ(run.ExitCode, c.Exit);
        ASSERT_FALSE(run.Screens.empty());
        for (std::size_t r = 0; r < c.Rows.size(); ++r)
            EXPECT_EQ(RowText(run.Last(), static_cast<int>(r) + 1), Row(c.Rows[r]));
        EXPECT_EQ(RowText(run.Last(), static_cast<int>(c.Rows.size()) + 1), Row(""));
    }
}

TEST(RuntimeErrors, NoCleanupRunsOnceClearedOrOnceItsOperationEnded) {
    struct Case {
        const char *Name;
        void (*Flow)();
    } cases[] = {
        {"cleared",
         [] {
             Undoing move("undone", 0);
             SetRuntimeCleanup(&move);
             SetRuntimeCleanup(nullptr);
             RuntimeError(5);
         }},
        {"its operation ended",
         [] {
             {
                 // The inner block destroys the object without clearing it by hand, so the error
                 // that follows must find no clean-up registered.
                 Undoing move("undone", 0);
                 SetRuntimeCleanup(&move);
             }
             RuntimeError(5);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ScenarioResult run = RunScenario("", {}, c.Flow);
        EXPECT_EQ(run.ExitCode, 5);
        ASSERT_FALSE(run.Screens.empty());
        EXPECT_EQ(RowText(run.Last(), 1), Row("Runtime error 5"));
        EXPECT_EQ(RowText(run.Last(), 2), Row(""));
    }
}

class CrossDevice : public DosBoard {};

TEST_F(CrossDevice, RenameToAnotherHostFilesystemIsError17) {
    struct stat here, shm;
    // A rename between two filesystems fails with EXDEV; with equal device numbers there would be
    // no such failure to test.
    if (::stat(Root.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "needs /dev/shm on a filesystem of its own";
    std::string target = "/dev/shm/vfedit-drive-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    Link(target, "c/BBS/dosdevices/e:");
    Touch("c/MOVE.ZIP", "m");
    // The rename ends a child process, so the test lives on to remove the directory; 17 is the
    // code for EXDEV.
    EXPECT_EXIT(RenameDosFile("C:\\MOVE.ZIP", "E:\\MOVE.ZIP"), testing::ExitedWithCode(17), "");
    // rmdir refuses a directory with entries, so this also shows that no MOVE.ZIP was left behind.
    EXPECT_EQ(::rmdir(target.c_str()), 0);
}

} // namespace
