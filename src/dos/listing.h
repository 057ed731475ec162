// A directory read once, to answer many questions about its files as the other
// DOS services answer them one name at a time, and without opening any file:
// for a name, what a resolution of it reaches (the exact form first, then the
// lowest host name that folds to it, drives.h) — a regular file, a directory,
// something else or nothing — with its size, its identity, its DOS read-only
// attribute (no write bit) and whether OpenDosFile would open it for reading
// and writing; and the regular files that FindFirst lists for "*.*", in its
// order. Reading costs one pass over the directory and one stat per host name;
// a look-up asks the host once more, for the access, the first time only.
//
// A name that is a symbolic link is resolved once, as it is read, to tell
// whether it leads off the mapped drives (HostPathOnDrives, drives.h) or out
// of the directory's own folder: the import enters no such link.
//
// The reports use it to look at thousands of entries' files without a
// resolution and an open for each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dos/files.h"

enum class DosFileKind : std::uint8_t { Missing, Regular, Directory, Other };

struct DosFileFacts {
    DosFileKind Kind = DosFileKind::Missing; // a dangling link is missing
    bool ReadOnly = false;                   // a regular file without any write bit
    bool OpensToWrite = false;               // OpenDosFile would open it (for reading and writing)
    std::int64_t Size = 0;                   // a regular file's
    std::int64_t Modified = 0;               // a regular file's modification time, in ns
    HostIdentity Identity;                   // of what is there
};

struct ListedName {
    std::string Host;   // the host name (UTF-8)
    std::string Dos;    // its CP437 form upper-cased; empty when it has none
    bool Listed;        // FindFirst("*.*") shows it, and it is a regular file
    std::int8_t Access; // OpensToWrite once asked: -1 not yet, 0 no, 1 yes
    DosFileFacts Facts;
    bool DosNamed = false; // Dos is an 8.3 name the search could list
    bool Link = false;     // a symbolic link (Facts: what it leads to)
    bool LeadsOut = false; // a link to something off the mapped drives
    bool Fifo = false;     // what it reaches is a FIFO (Facts.Kind Other)
};

struct DosDirectory {
    std::string HostDir;
    HostIdentity Identity;
    std::vector<ListedName> Names; // in FindFirst's order: by DOS name, the exact form first
    std::unordered_map<std::string, std::uint32_t> ByHost;
    std::unordered_map<std::string, std::uint32_t> ByDos; // the lowest host name of each DOS name
    int Handle = -1;

    DosDirectory() = default;
    ~DosDirectory();
    DosDirectory(DosDirectory &&other) noexcept;
    DosDirectory &operator=(DosDirectory &&other) noexcept;
    DosDirectory(const DosDirectory &) = delete;
    DosDirectory &operator=(const DosDirectory &) = delete;
};

// Reads the directory that dosDir names: a path that ends in a separator, a
// drive ("C:"), or empty for the current directory. False when it does not
// resolve to a directory that can be read.
bool ReadDosDirectory(std::string_view dosDir, DosDirectory &dir);
// What the name (one component: no separator, not "." or "..") reaches in dir.
DosFileFacts LookUpDosName(DosDirectory &dir, std::string_view name);
// The same as the directory's reading found it, the host not asked for the
// access: OpensToWrite is false.
DosFileFacts LookUpDosNameAsRead(DosDirectory &dir, std::string_view name);
// The file the name reaches in dir, opened for reading only as
// OpenDosFileToRead opens it (a byte file), without resolving it again.
bool OpenListedFileToRead(DosDirectory &dir, std::string_view name, DosFile &file);
// What any DOS name reaches, resolved and asked for on its own.
DosFileFacts DosFileFactsOf(std::string_view dosName);
// True when the DOS name is a symbolic link to something off the mapped
// drives, as LeadsOut tells it; false for anything else.
bool DosLinkLeadsOut(std::string_view dosName);
// A host name as the reports write it, in CP437: its own form where it has
// one, else each byte outside printable ASCII as \xNN.
std::string HostNameText(std::string_view host);
