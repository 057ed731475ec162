#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "dos/disk.h"
#include "dos/files.h"
#include "dos_board.h"
#include "host/fault_seam.h"
#include "support/seam_skip.h"

namespace {

class Disk : public DosBoard {
  protected:
    std::int64_t HostFree(const std::string &relative) { return FreeOf(Host(relative)); }
    static std::int64_t FreeOf(const std::string &host) {
        struct statvfs fs;
        EXPECT_EQ(::statvfs(host.c_str(), &fs), 0);
        return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
    }
    // d/ELSE a link to a directory of a tmpfs under /dev/shm; false where
    // there is none, or it is the temporary directory's own filesystem.
    bool LinkElsewhere() {
        struct stat shm, here;
        if (::stat("/dev/shm", &shm) != 0 || ::stat(Root.c_str(), &here) != 0 ||
            shm.st_dev == here.st_dev || ::access("/dev/shm", W_OK) != 0)
            return false;
        Elsewhere = std::make_unique<TempDir>("/dev/shm");
        Link(Elsewhere->Path, "d/ELSE");
        return true;
    }
    std::unique_ptr<TempDir> Elsewhere;
};

// Other programs write to the same disk while the test runs.
constexpr std::int64_t Slack = std::int64_t(256) << 20;

TEST_F(Disk, FreeSpaceOfAMappedDriveIsItsHostFilesystemsIn64Bits) {
    std::int64_t host = HostFree("d");
    ASSERT_GT(host, 0);
    EXPECT_NEAR(static_cast<double>(DiskFree(4)), static_cast<double>(host), Slack);
    EXPECT_NEAR(static_cast<double>(DiskFree(0)), static_cast<double>(HostFree("c")), Slack);
}

TEST_F(Disk, FreeSpaceOfADriveThatDoesNotExistIsMinusOne) {
    EXPECT_EQ(DiskFree(5), -1);
    EXPECT_EQ(DiskFree(26), -1);
    EXPECT_EQ(DiskFree(27), -1);
    EXPECT_EQ(DiskFree(-1), -1);
    MoveTo("off");
    EXPECT_EQ(DiskFree(0), -1);
    EXPECT_GT(DiskFree(3), 0);
}

// A directory of a drive on another filesystem (a second disk mounted or
// linked into it) has that filesystem's free space, and is another place to
// a rename than the drive's root.
TEST_F(Disk, ADirectoryOnAnotherFilesystemHasItsOwnFreeSpace) {
    if (!LinkElsewhere()) GTEST_SKIP() << "no tmpfs under /dev/shm here";
    MakeDir("d/HERE");
    EXPECT_NEAR(static_cast<double>(DirectoryFree("D:\\ELSE\\")),
                static_cast<double>(FreeOf(Elsewhere->Path)), Slack);
    EXPECT_NEAR(static_cast<double>(DirectoryFree("d:\\here\\")),
                static_cast<double>(HostFree("d")), Slack);
    EXPECT_NEAR(static_cast<double>(DirectoryFree("D:")), static_cast<double>(HostFree("d")),
                Slack);
    EXPECT_EQ(DirectoryFree("D:\\NONE\\"), -1);
    EXPECT_EQ(DirectoryFree("Q:\\"), -1);

    EXPECT_TRUE(DirectoriesOnOneFilesystem("C:\\A.ZIP", "D:\\HERE\\A.ZIP"));
    EXPECT_TRUE(DirectoriesOnOneFilesystem("D:\\ELSE\\A.ZIP", "D:\\ELSE\\B.ZIP"));
    EXPECT_FALSE(DirectoriesOnOneFilesystem("D:\\HERE\\A.ZIP", "D:\\ELSE\\A.ZIP"));
    EXPECT_FALSE(DirectoriesOnOneFilesystem("D:\\NONE\\A.ZIP", "D:\\HERE\\A.ZIP"));
}

TEST_F(Disk, ATestCanFixTheFreeSpaceOfTheDrivesThatExist) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    PretendDiskFree(std::int64_t(5) << 30);
    EXPECT_EQ(DiskFree(3), std::int64_t(5) << 30);
    EXPECT_EQ(DiskFree(4), std::int64_t(5) << 30);
    EXPECT_EQ(DiskFree(5), -1);
    EXPECT_EQ(DirectoryFree("D:\\"), std::int64_t(5) << 30);
    PretendDiskFree(-1);
    EXPECT_NEAR(static_cast<double>(DiskFree(4)), static_cast<double>(HostFree("d")), Slack);
#endif
}

} // namespace
