// The look-ups of the offline search, the checks and the import command: which
// names of an area's directory have an entry, which files of it no entry
// stands for by their nature, and which can never be entered because the
// board could not serve them as the files they are.
//
// The DOS names of a data file's entries are read once into a set of names
// upper-cased as the board folds them (UpCaseName), so each look-up costs one
// probe instead of a pass over the data file. Read errors end the program
// through the runtime error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/files.h"
#include "dos/listing.h"

// Reads the DOS names of file's entries, from record 0 to its end, into the
// set EntryExists answers from; the file is left at its end.
void LoadEntryNames(DosFile &file);
void ForgetEntryNames();
// True when a loaded entry has that DOS name, both upper-cased by UpCaseName.
bool EntryExists(std::string_view foundName);

// Files of an area's directory that no entry stands for, left out by check's
// unlisted and by add: the directory's own lists of descriptions, FILES.BBS
// and DESCRIPT.ION, and the partial copies a move writes before they take
// their names (TemporaryName, plan/plan.h); names in any case.
bool IsDirectoryListName(const std::string &dosName);
bool IsPartialCopyName(const std::string &dosName);

// True when a record of file, read now from record 0 to its end, has that DOS
// name (both upper-cased by UpCaseName): one pass, for a look under a lock.
bool NameEnteredIn(DosFile &file, std::string_view dosName);

// What a name of an area's directory is to the offline import. Enterable: a
// regular file the directory search lists by a DOS name, not a device name,
// not a link off the mapped drives, not one of the directory's lists or a
// partial copy. NoUpload: a directory, a list, a partial copy, or a name gone
// meanwhile; nothing to say of it. Every other stand is a file that can never
// be entered, for the reason it names.
enum class UploadStand : std::uint8_t {
    Enterable,
    NoUpload,
    DeviceName,   // CON, NUL.ZIP, COM1.TXT ...: under DOS the name reaches a device
    LinkOut,      // a link to a file off the mapped drives
    DanglingLink, // a link that leads nowhere
    NotDosName,   // no 8.3 name of CP437 characters without a blank
    CaseTwin,     // another host name of the same DOS name is the one DOS sees
    Fifo,
    SpecialFile, // a device, a socket
    BoardFile,   // a data file of the board itself, whose records hold passwords
};
// boardFiles: the host files of the board's data files (all its areas'); one
// of them lying in an area's directory is the board's own, never an upload.
UploadStand StandOfUpload(const ListedName &name, const std::vector<HostIdentity> &boardFiles);
// A short fixed word for scripts ("device-name", "case-twin" ...), and the
// reason in words behind the file's name as HostNameText writes it
// ("is a DOS device name: ..."), CP437.
std::string_view UploadStandProblem(UploadStand stand);
std::string UploadStandText(UploadStand stand, const ListedName &name);
