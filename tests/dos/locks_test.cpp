#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/files.h"
#include "dos/locks.h"
#include "dos_board.h"
#include "host/fault_seam.h"
#include "support/seam_skip.h"

namespace {

class Locks : public DosBoard {
  protected:
    void SetUp() override {
        DosBoard::SetUp();
        MakeDir("c/DATA");
        Touch("c/DATA/A.DIR", std::string(1000, 'x'));
        saved = LockWaitMilliseconds;
        LockWaitMilliseconds = 50;
        ASSERT_TRUE(OpenDosFile(first, "C:\\DATA\\A.DIR", 1));
        ASSERT_TRUE(OpenDosFile(second, "C:\\DATA\\A.DIR", 1));
    }
    void TearDown() override {
#ifdef VFEDIT_FAULT_SEAM
        PretendLocksFail(0);
#endif
        CloseDosFile(first);
        CloseDosFile(second);
        LockWaitMilliseconds = saved;
        DosBoard::TearDown();
    }
    int saved = 0;
    DosFile first, second;
};

// Two handles of one process exclude each other, as two editors do.
TEST_F(Locks, AWriteLockKeepsOutEveryOtherLockOverItsRange) {
    HeldDosLock held, other;
    ASSERT_TRUE(LockDosFile(first, 100, 269, held.Lock));
    EXPECT_FALSE(LockDosFile(second, 0, 0, other.Lock));
    EXPECT_FALSE(LockDosFileToRead(second, 368, 1, other.Lock));
    EXPECT_TRUE(LockDosFile(second, 369, 0, other.Lock)) << "behind the range";
    other.Release();
    held.Release();
    EXPECT_TRUE(LockDosFile(second, 0, 0, other.Lock));
}

TEST_F(Locks, ReadersShareAndKeepOutAWriter) {
    HeldDosLock a, b, w;
    ASSERT_TRUE(LockDosFileToRead(first, 0, 0, a.Lock));
    EXPECT_TRUE(LockDosFileToRead(second, 0, 0, b.Lock));
    b.Release();
    EXPECT_FALSE(LockDosFile(second, 500, 0, w.Lock));
}

TEST_F(Locks, ALockEndsWithItsScopeOrItsFile) {
    {
        HeldDosLock held;
        ASSERT_TRUE(LockDosFile(first, 0, 0, held.Lock));
    }
    DosLock other;
    ASSERT_TRUE(LockDosFile(second, 0, 0, other));
    CloseDosFile(second);
    HeldDosLock again;
    EXPECT_TRUE(LockDosFile(first, 0, 0, again.Lock));
    ASSERT_TRUE(OpenDosFile(second, "C:\\DATA\\A.DIR", 1));
}

// Another program's lock: never waited for longer than the wait allows
// while it is held, and taken as soon as it ends.
TEST_F(Locks, AnotherProcesssLockIsWaitedForBriefly) {
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DosFile mine;
        DosLock lock;
        if (!OpenDosFile(mine, "C:\\DATA\\A.DIR", 1) || !LockDosFile(mine, 0, 0, lock)) _exit(1);
        (void)!::write(ready[1], "x", 1);
        char go;
        (void)!::read(release[0], &go, 1);
        _exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    HeldDosLock lock;
    EXPECT_FALSE(LockDosFile(first, 0, 0, lock.Lock));
    // Let go while the next wait is under way.
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    LockWaitMilliseconds = 5000;
    EXPECT_TRUE(LockDosFile(first, 0, 0, lock.Lock));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

// A filesystem that keeps no locks, or a kernel without these: every lock is
// granted with nothing held, so the change goes ahead; another handle then
// takes the whole file at once.
TEST_F(Locks, WhereTheHostKeepsNoLocksALockIsGrantedWithNothingHeld) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (int error : {ENOLCK, EOPNOTSUPP, ENOTSUP, ENOSYS, EINVAL}) {
        SCOPED_TRACE(std::strerror(error));
        PretendLocksFail(error);
        HeldDosLock write, read;
        EXPECT_TRUE(LockDosFile(first, 100, 269, write.Lock));
        EXPECT_TRUE(LockDosFileToRead(first, 0, 0, read.Lock));
        EXPECT_EQ(write.Lock.Handle, -1);
        EXPECT_EQ(read.Lock.Handle, -1);
        PretendLocksFail(0);
        HeldDosLock other;
        EXPECT_TRUE(LockDosFile(second, 0, 0, other.Lock));
        EXPECT_NE(other.Lock.Handle, -1);
    }
#endif
}

// A lock held by another (EAGAIN, EACCES: tried until the wait is over) and
// any other refusal still grant nothing.
TEST_F(Locks, AnyOtherRefusalGrantsNothing) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (int error : {EAGAIN, EACCES, EBADF, EDEADLK}) {
        SCOPED_TRACE(std::strerror(error));
        PretendLocksFail(error);
        DosLock lock;
        EXPECT_FALSE(LockDosFile(first, 0, 0, lock));
        EXPECT_FALSE(LockDosFileToRead(first, 0, 0, lock));
        EXPECT_EQ(lock.Handle, -1);
    }
#endif
}

} // namespace
