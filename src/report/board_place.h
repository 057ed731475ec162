// Whether the current directory is a board the commands can read, asked once
// before a command starts: it must hold at least one of areadir.1 ..
// areadir.5, and when an area's FilePath or DataPath names a drive letter, a
// drive map (dosdevices/ with at least one drive). Otherwise false, with the
// one-line reason in problem; the command then ends with exit status 2.
#pragma once

#include <string>

bool CheckBoardPlace(std::string &problem);
