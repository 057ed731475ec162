// The drive map and DOS path resolution. The folder dosdevices/ in the current
// directory holds one entry per drive, named by its letter and a colon ("c:",
// "d:", either case): a symbolic link to a directory, or a directory itself. A
// drive without an entry does not exist.
//
// The current drive is the mapped drive whose root holds the current directory
// (the deepest if several do); the DOS current directory is the rest of the
// path. Without a current drive, rooted paths ("\X") name nothing and relative
// paths resolve against the current directory, which then acts as their root.
//
// "C:NAME" goes on from that drive's current directory: the DOS current
// directory on the current drive, the root on any other. An entry "c:" wins over
// "C:" when both lead to a directory. Where each entry leads is looked up at
// every call; the entries themselves are read again whenever dosdevices/ has
// changed since they were read.
//
// Resolution: "\" and "/" both separate, repeated separators count as one, "."
// is skipped, ".." goes up one level but never above the drive's root. Each
// component is matched against the host directory, an exact match first, then
// folding case as DOS does (UpCaseCp437). DOS names are CP437 and host names
// UTF-8; a host name with no CP437 form cannot be reached. Nothing outside the
// mapped drives (or the current directory, for drive-less relative paths) is
// ever reached. This is the only place that turns DOS names into host paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// 1 = A .. 26 = Z; 0 when the current directory lies on no mapped drive.
int CurrentDrive();
bool DriveExists(int drive); // drive 0 asks for the current drive
// Whether the folder dosdevices/ is here at all (a directory, or a link to one).
bool DriveMapPresent();
bool DriveRoot(int drive, std::string &hostDir);
// The current directory's DOS name ("C:\\", "C:\\BBS\\"); false when no drive
// holds it or one of its names is not plain ASCII.
bool CurrentDosDirectory(std::string &dosDir);
// Why a drive that is not mapped is not, when its entry is there but leads
// nowhere: "dosdevices/d: points to /media/cdrom, which is not there" (or
// "..., which is not a directory"); empty when the drive has no entry at all
// or is mapped.
std::string UnmappedDriveText(int drive);

// True when a host path whose links are all resolved (as realpath gives it)
// lies on a mapped drive: in a drive's root folder or below it, or, with no
// current drive, in the current directory, against which relative paths
// resolve then.
bool HostPathOnDrives(const std::string &realPath);

// Resolves a DOS path to a host path. Every directory on the way must exist; the
// last component need not (it keeps the case given, for a file being created)
// unless a separator follows it, which makes it a directory. An empty path, or
// "X:" where X is not a letter, names nothing.
// False when the drive does not exist, a directory is missing or not a
// directory, or a name has no host form.
bool ResolveDosPath(std::string_view dosPath, std::string &hostPath);
