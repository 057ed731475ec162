// Temporary drives and boards for the DOS layer's tests. Under one temporary
// directory: the drives c/ and d/; the board c/BBS, on drive C: (C:\BBS), whose
// dosdevices/ maps c: to c/ and D: (the upper-case form) to d/; and off/, a
// board with the same map that lies on no drive. Tests start in c/BBS; the
// previous directory comes back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

class DosBoard : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a name relative to the temporary directory.
    std::string Host(const std::string &relative) const { return Root + "/" + relative; }
    void Touch(const std::string &relative, const std::string &content = "");
    void MakeDir(const std::string &relative);
    void Link(const std::string &target, const std::string &relative);
    void MoveTo(const std::string &relative);

    TempDir Temp;
    std::string Root; // canonical, as resolution gives host paths
    std::string Saved;
};
