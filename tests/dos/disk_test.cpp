#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cstdint>

#include "dos/disk.h"
#include "dos/fault_seam.h"
#include "dos_board.h"

namespace {

class Disk : public DosBoard {
  protected:
    std::int64_t HostFree(const std::string &relative) {
        struct statvfs fs;
        EXPECT_EQ(::statvfs(Host(relative).c_str(), &fs), 0);
        return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
    }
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

#ifdef VFEDIT_FAULT_SEAM
TEST_F(Disk, ATestCanFixTheFreeSpaceOfTheDrivesThatExist) {
    PretendDiskFree(std::int64_t(5) << 30);
    EXPECT_EQ(DiskFree(3), std::int64_t(5) << 30);
    EXPECT_EQ(DiskFree(4), std::int64_t(5) << 30);
    EXPECT_EQ(DiskFree(5), -1);
    PretendDiskFree(-1);
    EXPECT_NEAR(static_cast<double>(DiskFree(4)), static_cast<double>(HostFree("d")), Slack);
}
#endif

} // namespace
