// Inside the description reader: the lists a directory of files keeps beside
// them. An entry of a list begins a line with a file's name, then blanks, then
// its text:
//   FILES.BBS    "NAME text", "NAME size date text" or "NAME date text" (the
//                size and date columns boards write are left out of the text),
//                and the continuation lines behind it, which begin with a
//                blank, "|" or "+", joined to it with a blank;
//   DESCRIPT.ION "NAME text", where a name in double quotes may hold blanks
//                and the text ends at a Ctrl+D (behind which a program keeps
//                data of its own); a line that starts with a blank names no file.
// Lines end at CR, LF or CR LF, the list at its end or at a Ctrl+Z; a line
// longer than the limit is cut and the rest of it skipped, and an entry's text
// is kept up to that limit. Names are compared case-blind; of two entries for
// one name the first counts.
//
// The end signals come in through wait before each block of a list, as during
// an archive's reading (host/bounded_child.h): an end asked for ends the
// program through wait.End, or ends the reading (false) without one.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "describe/describe_limits.h"
#include "dos/listing.h"
#include "host/bounded_child.h"

enum class FileList { FilesBbs, DescriptIon };

// The raw text of the entry of the list in dosName's directory that names
// dosName's file; false when there is no such list (names case-blind), no such
// entry, or the deadline passes.
bool ReadListedDescription(std::string_view dosName, FileList list, const DescribeLimits &limits,
                           DescribeDeadline deadline, std::string &raw, const ChildWait &wait = {});

// The entries of both lists of one directory for many of its files, each list
// read once: Raw[list] by the name upper-cased. Only the names asked for are
// kept, so a list of any length costs no more memory than their entries.
struct DirectoryLists {
    std::string Dir; // the DOS directory, "C:\FILES\"
    std::unordered_map<std::string, std::string> Raw[2];
    // The directory as read by the caller, to open its files by; null when
    // they are opened by their DOS names.
    DosDirectory *Listing = nullptr;
};

// dosDir ends in a separator; names are DOS names of its files. A list that
// cannot be read whole before the deadline (limits.Time from now) counts as
// holding what was read of it.
void ReadDirectoryLists(std::string_view dosDir, const std::vector<std::string> &names,
                        const DescribeLimits &limits, DirectoryLists &lists,
                        const ChildWait &wait = {});
// The raw text of the entry for the name, from lists read before.
bool ListedDescriptionOf(const DirectoryLists &lists, FileList list, std::string_view name,
                         std::string &raw);
