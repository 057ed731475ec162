// Directory search as DOS gives it: FindFirst with a pattern ("C:\FILES\*.*",
// wildcards in the last component, separators as in drives.h) and an attribute
// mask, then FindNext until it gives false. Names are upper-cased as DOS shows
// them; "." and ".." appear in every directory but a drive root; host names that
// cannot be DOS 8.3 names, or have no CP437 form, are not listed. Sizes are the
// host's (64-bit), a directory's 0; time stamps are packed from the modification
// time in local time, a time outside 1980..2107 taken as the first or last moment
// of that range. Only directories and regular files are listed, links followed.
// Normal files are always listed; hidden, system and directory entries only when
// the mask has their bit, the volume label never (no host has one). Order: "."
// and "..", then by DOS name (byte order); host names that fold to one DOS name
// are listed once, as the one that name resolves to (drives.h).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

enum : std::uint8_t {
    AttrReadOnly = 0x01,
    AttrHidden = 0x02,
    AttrSystem = 0x04,
    AttrVolumeId = 0x08,
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
    AttrAnyFile = 0x3F,
};

struct SearchEntry {
    std::string Name; // CP437, upper case
    std::uint8_t Attr;
    std::uint32_t Time; // packed date-time
    std::int64_t Size;
};

struct SearchRec {
    std::string Name;
    std::uint8_t Attr = 0;
    std::uint32_t Time = 0;
    std::int64_t Size = 0;
    // The search's own state.
    std::vector<SearchEntry> Pending;
    std::size_t Next = 0;
};

bool FindFirst(std::string_view pattern, std::uint8_t attrMask, SearchRec &search);
bool FindNext(SearchRec &search);

// The stamp the search gives a host modification time: packed in local time,
// a time outside 1980..2107 taken as the first or last moment of that range.
std::uint32_t PackedHostTime(std::time_t modified);

// The rules of DOS names beside the search. A device name (CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9, CLOCK$) with any extension, in any case,
// names the device under DOS, whatever file the directory holds by it.
bool IsDosDeviceName(std::string_view name);
// An upper-case DOS name against a pattern of DOS wildcards, as the search
// matches its last component ("*.ZIP", "A?.TXT"); the pattern is taken as
// given, so the caller upper-cases it for a case-blind match.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);
