// The start-up checks of the place vfedit runs in, made before anything is
// shown, so that a board that is not set up is said so instead of turning into
// wrong screens and wrong moves. They only read (the area directory files,
// opened for reading) and change nothing.
//
// CheckBoardDirectory is false, with one line naming the cause and the mend,
// when none of areadir.1 .. areadir.5 is in the current directory; when an
// area of the board names a drive letter in its FilePath or DataPath while
// dosdevices/ is missing or maps no drive; and, when writes is true, when the
// current directory is not writable (the lists' swap files are made there).
// Everything else (an unreadable area directory file, a drive left unmapped,
// a missing DOS file) is for the screens to show as they do.
#pragma once

#include <string>

bool CheckBoardDirectory(bool writes, std::string &problem);
