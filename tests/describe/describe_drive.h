// The description reader's tests on a drive C: of their own, C:\FILES\ made,
// the current directory the drive's root for the test's length: Read and
// ExpectText read C:\FILES\name and check that no file of the drive changed;
// ExpectText reads it both as F2 does and with the directory's lists read
// once before, as `vfedit add` does, and wants the same of both.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "describe/describe.h"
#include "mkboard/board.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

inline const std::string Kept = "kept as it was";

// Names, kinds, sizes and contents of everything under dir.
inline std::string TreePicture(const std::string &dir) {
    std::string picture;
    for (const auto &entry : fs::recursive_directory_iterator(dir)) {
        picture += entry.path().string() + " " +
                   std::to_string(static_cast<int>(entry.symlink_status().type()));
        if (entry.is_regular_file() && !entry.is_symlink())
            picture += " " + std::to_string(std::hash<std::string>()(ReadHostFile(entry.path())));
        picture += "\n";
    }
    return picture;
}

class DescribeDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(MapDrive(Temp.Path, 'c', ".."));
        fs::create_directories(Host("FILES"));
        Saved = fs::current_path();
        ASSERT_EQ(chdir(Temp.Path.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(Saved.c_str()), 0); }

    std::string Host(const std::string &relative) const { return Temp / relative; }

    // ReadDescription of C:\FILES\name, width 80; text starts as Kept, and
    // every file of the drive must be as it was afterwards.
    bool Read(const std::string &name, std::string &text, const DescribeLimits &limits = {}) {
        const std::string before = TreePicture(Temp.Path);
        text = Kept;
        const bool found = ReadDescription("C:\\FILES\\" + name, 80, text, limits);
        EXPECT_EQ(TreePicture(Temp.Path), before) << name;
        if (!found) {
            EXPECT_EQ(text, Kept) << name;
        }
        return found;
    }

    void ExpectText(const std::string &name, const char *wanted, const std::string &why,
                    const DescribeLimits &limits = {}) {
        std::string text;
        const bool found = Read(name, text, limits);
        DirectoryLists lists;
        ReadDirectoryLists("C:\\FILES\\", {name}, limits, lists);
        std::string listed = Kept;
        const bool foundListed =
            ReadDescriptionWithLists("C:\\FILES\\" + name, lists, 80, listed, limits);
        if (wanted) {
            EXPECT_TRUE(found) << why;
            EXPECT_EQ(text, wanted) << why;
        } else {
            EXPECT_FALSE(found) << why << ": gave \"" << text << "\"";
        }
        EXPECT_EQ(foundListed, found) << why << ", the lists read once";
        EXPECT_EQ(listed, text) << why << ", the lists read once";
    }

    TempDir Temp;
    std::string Saved;
};
