#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "dos/files.h"
#include "dos_board.h"
#include "host/fault_seam.h"
#include "mkboard/board.h"
#include "support/seam_skip.h"

namespace {

class FaultSeam : public DosBoard {
  protected:
    void SetUp() override {
        DosBoard::SetUp();
        Touch("c/SRC.DAT", "0123456789");
    }
    void TearDown() override {
#ifdef VFEDIT_FAULT_SEAM
        DisarmFault();
#endif
        DosBoard::TearDown();
    }
    // What CopyAndClean left of its copy on each drive (nullptr: no such file).
    void ExpectCopies(const char *onC, const char *onD) {
        for (auto [copy, name] : {std::pair{onC, "c/COPY.DAT"}, {onD, "d/COPY.DAT"}}) {
            if (copy)
                EXPECT_EQ(ReadHostFile(Host(name)), copy) << name;
            else
                EXPECT_NE(::access(Host(name).c_str(), F_OK), 0) << name;
        }
    }
};

#ifdef VFEDIT_FAULT_SEAM
// One of each counted operation: open, seek, read, create, write, copy,
// fsync, truncate, rename, erase. A refused open or create ends with 40 + its number.
void CopyAndClean() {
    DosFile source, copy;
    char buffer[4];
    if (!OpenDosFile(source, "C:\\SRC.DAT", 1)) std::exit(41);
    SeekDosFile(source, 2);
    ReadDosBlock(source, buffer, sizeof buffer);
    if (!CreateNewDosFile(copy, "C:\\COPY.DAT")) std::exit(44);
    WriteDosBlock(copy, buffer, sizeof buffer);
    CopyDosBlock(source, copy, 4);
    FlushDosFile(copy);
    TruncateDosFile(copy);
    DosFilePos(copy); // queries and close are not counted
    DosFileSize(copy);
    DosFileAtEnd(copy);
    CloseDosFile(copy);
    CloseDosFile(source);
    RenameDosFile("C:\\COPY.DAT", "D:\\COPY.DAT");
    EraseDosFile("C:\\SRC.DAT");
}
#endif

TEST_F(FaultSeam, CountsEveryFileOperationButClose) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    DisarmFault();
    CopyAndClean();
    EXPECT_EQ(FileOperationsSeen(), 10);
    EXPECT_EQ(ReadHostFile(Host("d/COPY.DAT")), "23456789");
#endif
}

TEST_F(FaultSeam, FailsTheNthOperationFromNow) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    // What each failure leaves: what was done before it stays, nothing after it happens.
    struct Case {
        int Operation, Error, Exit;
        const char *CopyOnC, *CopyOnD; // nullptr: no such file
    } cases[] = {
        {1, ENOENT, 41, nullptr, nullptr},   {2, ESPIPE, 156, nullptr, nullptr},
        {3, EIO, 100, nullptr, nullptr},     {4, ENOSPC, 44, nullptr, nullptr},
        {5, ENOSPC, 101, "", nullptr},       {6, ENOSPC, 101, "2345", nullptr},
        {7, EIO, 101, "23456789", nullptr},  {8, EROFS, 150, "23456789", nullptr},
        {9, EXDEV, 17, "23456789", nullptr}, {10, EACCES, 5, nullptr, "23456789"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << c.Operation);
        std::remove(Host("c/COPY.DAT").c_str());
        std::remove(Host("d/COPY.DAT").c_str());
        EXPECT_EXIT(
            {
                ArmFault(c.Operation, c.Error);
                CopyAndClean();
                std::exit(0);
            },
            testing::ExitedWithCode(c.Exit), "");
        EXPECT_EQ(ReadHostFile(Host("c/SRC.DAT")), "0123456789");
        ExpectCopies(c.CopyOnC, c.CopyOnD);
    }
#endif
}

// Killed at the nth operation: the ones before it are made, it and the rest
// are not, and nothing cleans up.
TEST_F(FaultSeam, EndsTheProcessAtTheNthOperation) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const struct {
        int Operation;
        const char *CopyOnC, *CopyOnD; // nullptr: no such file
    } cases[] = {{5, "", nullptr}, {6, "2345", nullptr}, {10, nullptr, "23456789"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << c.Operation);
        std::remove(Host("c/COPY.DAT").c_str());
        std::remove(Host("d/COPY.DAT").c_str());
        EXPECT_EXIT(
            {
                ArmKillAt(c.Operation);
                CopyAndClean();
                std::exit(0);
            },
            testing::ExitedWithCode(KilledExitCode), "");
        EXPECT_EQ(ReadHostFile(Host("c/SRC.DAT")), "0123456789");
        ExpectCopies(c.CopyOnC, c.CopyOnD);
    }
#endif
}

TEST_F(FaultSeam, FailsTheNthOperationOfOneKindAndPartOfAWrite) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    struct Case {
        HostOperation Kind;
        int Nth;
        std::size_t Part;
        int Error, Exit;
        const char *CopyOnC;
    } cases[] = {
        {HostOperation::Fsync, 1, 0, EIO, 101, "23456789"},
        {HostOperation::Open, 2, 0, EACCES, 44, nullptr}, // the create
        {HostOperation::Write, 1, 3, ENOSPC, 101, "234"},
        {HostOperation::Write, 1, 99, ENOSPC, 101, "2345"}, // no more than it was given
        {HostOperation::Read, 1, 3, EIO, 100, nullptr},     // only a write writes a part
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "operation " << static_cast<int>(c.Kind) << ", part " << c.Part);
        std::remove(Host("c/COPY.DAT").c_str());
        EXPECT_EXIT(
            {
                ArmFaultOn(c.Kind, c.Nth, c.Error, c.Part);
                CopyAndClean();
                std::exit(0);
            },
            testing::ExitedWithCode(c.Exit), "");
        if (c.CopyOnC)
            EXPECT_EQ(ReadHostFile(Host("c/COPY.DAT")), c.CopyOnC);
        else
            EXPECT_NE(::access(Host("c/COPY.DAT").c_str(), F_OK), 0);
    }
#endif
}

// A record file that takes part of an append and then fails is cut back to its
// whole records, as is a partial record that stood at its end.
TEST_F(FaultSeam, AnAppendThatFailsPartWayLeavesWholeRecordsOnly) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    Touch("c/DATA.DIR", "AAAABBBBcc");
    for (int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        EXPECT_EXIT(
            {
                DosFile file;
                if (!OpenDosFile(file, "C:\\DATA.DIR", 4)) std::exit(41);
                ArmFaultOn(HostOperation::Write, 1, error, 3);
                AppendDosRecord(file, "XXXX");
                std::exit(0);
            },
            testing::ExitedWithCode(101), "");
        EXPECT_EQ(ReadHostFile(Host("c/DATA.DIR")), "AAAABBBB");
    }
#endif
}

// Another program's action before the nth operation: what it does lands
// before that operation and is not counted; a kill armed after it leaves it
// armed, and a kill it arms counts from the operation it came before. The
// exit code is 16 times the operations seen before the action, plus all.
TEST_F(FaultSeam, RunsAnActionBeforeTheNthOperation) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    const struct {
        const char *Name;
        bool OfKind, Kill;
        int Nth, Exit;
    } cases[] = {
        {"the seventh operation, an fsync", false, false, 7, 6 * 16 + 10},
        {"the first truncate", true, false, 1, 7 * 16 + 10},
        {"a kill armed by the action", false, true, 7, KilledExitCode},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::remove(Host("c/COPY.DAT").c_str());
        std::remove(Host("d/COPY.DAT").c_str());
        Touch("c/SRC.DAT", "0123456789");
        EXPECT_EXIT(
            {
                static int seenBefore = -1;
                const bool kill = c.Kill;
                const auto action = [kill] {
                    seenBefore = FileOperationsSeen();
                    DosFile copy;
                    if (!OpenDosFile(copy, "C:\\COPY.DAT", 1)) std::exit(45);
                    WriteDosBlock(copy, "XY", 2);
                    CloseDosFile(copy);
                    if (kill) ArmKillAt(1);
                };
                if (c.OfKind)
                    RunBeforeOperationOf(HostOperation::Truncate, c.Nth, action);
                else
                    RunBeforeOperation(c.Nth, action);
                ArmKillAt(0);
                CopyAndClean();
                std::exit(seenBefore * 16 + FileOperationsSeen());
            },
            testing::ExitedWithCode(c.Exit), "");
        EXPECT_EQ(ReadHostFile(Host(c.Kill ? "c/COPY.DAT" : "d/COPY.DAT")), "XY456789");
    }
#endif
}

TEST_F(FaultSeam, FailsOnceAndNotAfterDisarming) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    DosFile file;
    ArmFault(1, EACCES);
    EXPECT_FALSE(OpenDosFile(file, "C:\\SRC.DAT", 1));
    EXPECT_TRUE(OpenDosFile(file, "C:\\SRC.DAT", 1));
    EXPECT_EQ(FileOperationsSeen(), 2);
    ArmFault(1, EIO);
    DisarmFault();
    SeekDosFile(file, 1);
    EXPECT_EQ(FileOperationsSeen(), 1);
    CloseDosFile(file);
#endif
}

} // namespace
