// Files of the program's own in the current directory (the plan of a move or
// a deletion), named by host names that no DOS name can take. Such a file is
// on the disk whole or not at all: it is written under its name with ".new"
// behind, flushed, renamed into place, and the directory flushed; erasing it
// flushes the directory too. Mode 0600, made without following a link that
// stands in its place. Failures of the host end the program through
// RuntimeError (runtime_error.h); a result says only what the disk holds.
//
// Only a regular file is one of the program's own: anything else under one of
// its names (a link, dangling too, a directory, a FIFO, a device) was put
// there by someone else, and the callers leave it alone — never followed,
// opened or erased — and name it to the operator (KindOfOwnFile).
#pragma once

#include <string>

enum class OwnFileKind { None, Regular, Link, Directory, Fifo, Special };
// What stands under name, the name itself looked at (a link is not followed).
OwnFileKind KindOfOwnFile(const std::string &name);

// False, with nothing changed, when a file already stands under name.
bool WriteNewOwnFile(const std::string &name, const std::string &bytes);
// Whatever stands under name is replaced in one step.
void ReplaceOwnFile(const std::string &name, const std::string &bytes);
// The same, but a disk with no room left (ENOSPC, EDQUOT) is no runtime error.
enum class OwnFileReplaced {
    Whole,           // the new file stands, its name on the disk
    Full,            // no room for name.new: the old file as it was, no name.new left
    FullAfterRename, // the new file stands whole, but the directory's flush found no room
};
OwnFileReplaced ReplaceOwnFileUnlessFull(const std::string &name, const std::string &bytes);
// False when there is no such file (or the directory cannot be searched).
bool ReadOwnFile(const std::string &name, std::string &bytes);
// The file or a leftover name.new is there.
bool OwnFileOnDisk(const std::string &name);
// The file and a leftover name.new; neither being there is no failure.
void EraseOwnFile(const std::string &name);
// The same, but a directory's flush that finds the disk full is no runtime
// error: false, the names gone, their going maybe not on the disk yet.
bool EraseOwnFileUnlessFull(const std::string &name);
// A leftover name.new alone: a write cut short before its rename.
void EraseUnfinishedOwnFile(const std::string &name);
