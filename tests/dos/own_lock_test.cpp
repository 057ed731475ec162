#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "dos/locks.h"
#include "dos/own_lock.h"
#include "dos_board.h"
#include "host/fault_seam.h"
#include "mkboard/board.h"
#include "support/processes.h"
#include "support/seam_skip.h"

namespace {

const std::string Name = ".own-lock";

class OwnLocks : public DosBoard {
  protected:
    void SetUp() override {
        DosBoard::SetUp();
        saved = LockWaitMilliseconds;
        LockWaitMilliseconds = 50;
    }
    void TearDown() override {
        LockWaitMilliseconds = saved;
        DosBoard::TearDown();
    }
    static bool Stands() {
        struct stat st;
        return ::lstat(Name.c_str(), &st) == 0;
    }
    int saved = 0;
};

// Two takers exclude each other; the file stands while it is held only.
TEST_F(OwnLocks, OneHolderAtATimeAndTheFileGoesWithTheLastOne) {
    HeldOwnLock first, second;
    ASSERT_TRUE(TakeOwnLock(Name, first.Lock));
    EXPECT_TRUE(Stands());
    EXPECT_FALSE(TakeOwnLock(Name, second.Lock));
    first.Release();
    EXPECT_FALSE(Stands());
    EXPECT_TRUE(TakeOwnLock(Name, second.Lock));
    second.Release();
    EXPECT_FALSE(Stands());
}

// Asked without taking it: held only while a holder has it, and asking
// makes no file and changes none.
TEST_F(OwnLocks, WhetherItIsHeldIsAskedWithoutTakingIt) {
    EXPECT_FALSE(OwnLockHeld(Name));
    EXPECT_FALSE(Stands());
    HeldOwnLock holder;
    ASSERT_TRUE(TakeOwnLock(Name, holder.Lock));
    EXPECT_TRUE(OwnLockHeld(Name));
    EXPECT_TRUE(OwnLockHeld(Name)); // asking again lets go of nothing
    holder.Release();
    EXPECT_FALSE(OwnLockHeld(Name));
    // The empty file a killed holder leaves is held by nobody.
    ASSERT_TRUE(WriteHostFile(Name, ""));
    EXPECT_FALSE(OwnLockHeld(Name));
    EXPECT_TRUE(Stands());
}

// A taker that waited on the file its holder erased while letting go takes
// the file under the name, not the erased one: a third taker is kept out.
TEST_F(OwnLocks, ATakerThatWaitedOnAnErasedFileTakesTheOneUnderTheName) {
    HeldOwnLock first;
    ASSERT_TRUE(TakeOwnLock(Name, first.Lock));
    const std::string held = std::filesystem::canonical(Name).string();
    int taken[2], release[2];
    ASSERT_EQ(::pipe(taken), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LockWaitMilliseconds = 5000;
        OwnLock mine;
        if (!TakeOwnLock(Name, mine)) _exit(1);
        (void)!::write(taken[1], "x", 1);
        char go;
        (void)!::read(release[0], &go, 1);
        _exit(0);
    }
    // The child has the first file open: it waits on its lock.
    EXPECT_TRUE(HoldsOpenWithin(child, held, std::chrono::seconds(10)));
    first.Release();
    char c;
    ASSERT_EQ(::read(taken[0], &c, 1), 1);
    HeldOwnLock third;
    EXPECT_FALSE(TakeOwnLock(Name, third.Lock));
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    // Its holder ended without letting go: the file it left is taken over.
    EXPECT_TRUE(Stands());
    EXPECT_TRUE(TakeOwnLock(Name, third.Lock));
    for (int fd : {taken[0], taken[1], release[0], release[1]})
        ::close(fd);
}

// A holder lets go by erasing the file while it still holds the lock, then
// closing it. Another taker just before the erase is kept out, and one after
// it makes the file anew; had the holder closed first, the taker before the
// erase would hold the old file, unnamed, and the one after the new one: two
// holders at once.
TEST_F(OwnLocks, TheHolderErasesTheFileBeforeItLetsGoOfTheLock) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    HeldOwnLock first, second, third;
    ASSERT_TRUE(TakeOwnLock(Name, first.Lock));
    bool secondTook = true;
    RunBeforeOperationOf(HostOperation::Erase, 1,
                         [&] { secondTook = TakeOwnLock(Name, second.Lock); });
    first.Release();
    DisarmFault();
    const bool thirdTook = TakeOwnLock(Name, third.Lock);
    EXPECT_FALSE(secondTook && thirdTook) << "two holders at once";
    EXPECT_FALSE(secondTook);
    EXPECT_TRUE(thirdTook);
#endif
}

} // namespace
