/*
 * Checks the current directory in two steps: it looks for an area directory file, then for a
 * mapped drive. With a drive mapped it reads no area; without one it goes through the conferences
 * and stops at the first area whose path names a drive letter.
 */
#include "report/board_place.h"

#include "areas/area_dir.h"
#include "areas/conference.h"
#include "dos/drives.h"
#include "report/board_read.h"

namespace {

bool AnyDriveMapped() {
    for (int drive = 1; drive <= 26; ++drive)
        if (DriveExists(drive)) return true;
    return false;
}

bool NamesDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

} // namespace

bool CheckBoardPlace(std::string &problem) {
    bool board = false;
    for (std::string_view name : AreaDirNames) board = board || DosNameExists(name);
    if (!board) {
        problem = "not a board directory: none of areadir.1 ... areadir.5 is here";
        return false;
    }
    if (AnyDriveMapped()) return true;
    for (std::uint16_t conference = 1; conference <= ConferenceCount; ++conference) {
        AreaDirContents contents;
        ReadConferenceAreas(conference, contents);
        for (std::size_t k = 0; k < contents.Areas.size(); ++k) {
            const AreaRecord &area = contents.Areas[k];
            // FilePath goes first, and DataPath is tried when FilePath names no drive; the message
            // quotes the first two characters, such as C:, which NamesDrive has made sure are
            // there.
            const std::string path =
                NamesDrive(area.FilePath.Text()) ? area.FilePath.Text() : area.DataPath.Text();
            if (!NamesDrive(path)) continue;
            problem = "no drive map: conference " + std::to_string(conference) + ", area " +
                      std::to_string(k + 1) + " names drive " + path.substr(0, 2) +
                      ", and dosdevices/ maps no drive";
            return false;
        }
    }
    return true;
}
