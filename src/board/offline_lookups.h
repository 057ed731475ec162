// The look-ups of the offline search, the checks and the import command: which
// names of an area's directory have an entry, and which files of it no entry
// stands for by their nature.
//
// The DOS names of a data file's entries are read once into a set of names
// upper-cased as the board folds them (UpCaseName), so each look-up costs one
// probe instead of a pass over the data file. Read errors end the program
// through the runtime error.
#pragma once

#include <string>
#include <string_view>

#include "dos/files.h"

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
