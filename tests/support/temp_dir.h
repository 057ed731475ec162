// A temporary directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>

struct TempDir {
    std::string Path;

    TempDir();
    explicit TempDir(const std::string &base); // made in base, not in TMPDIR
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    std::string operator/(const std::string &name) const { return Path + "/" + name; }
};
