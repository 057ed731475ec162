// Crafted uploads for the tests, the benchmarks and the fuzz seeds: each made
// here in a few lines rather than kept as a file, each one that an archive
// reader without hard bounds fails on (time, memory), and each holding a
// FILE_ID.DIZ that a reader would find if it got that far.
//   SevenZipManyEntries   a 7-Zip header declaring 99 999 999 empty entries
//   GzipEndlessName       a gzip inside a gzip inside a gzip whose innermost
//                         header's file name never ends (512 MiB of it)
//   Bzip2ZeroSkip         a .tar.bz2 whose first member is 4 GiB of zeros,
//                         FILE_ID.DIZ behind it (bzip2 streams one after another)
//   SevenZipHugeDictionary a 7-Zip archive whose LZMA2 coder declares a
//                         4 GiB dictionary
//   XzHugeDictionary      a .tar.xz whose LZMA2 filter declares a 4 GiB dictionary
#pragma once

#include <string>
#include <vector>

enum class HostileUpload {
    SevenZipManyEntries,
    GzipEndlessName,
    Bzip2ZeroSkip,
    SevenZipHugeDictionary,
    XzHugeDictionary
};

struct HostileSample {
    HostileUpload Kind;
    const char *Name;
};

// Every kind, with a name for messages.
const std::vector<HostileSample> &HostileUploads();
// The upload's bytes; empty when the library refuses to compress.
std::string MakeHostileUpload(HostileUpload kind);
// The DIZ's text inside those that carry one, as the reader would give it.
extern const char *const HostileDizText;
