// Removing the tagged entries of the file list from its data file.
#pragma once

// Removes every record whose FileTable row is tagged "TRUE" from DataFile and
// lowers FileCount by as many; with eraseDosFiles the DOS files go too.
void DeleteTaggedEntries(bool eraseDosFiles);
