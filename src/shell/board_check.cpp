#include "shell/board_check.h"

#include <memory>
#include <string_view>

#include "board/area_dir.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace {

// A drive letter, or a path from the current drive's root ("\DATA\GAMES"),
// which names the drive as much (as "@", for the message).
bool NamesDrive(std::string_view path, char &letter) {
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
        letter = '@';
        return true;
    }
    if (path.size() < 2 || path[1] != ':') return false;
    const char c = path[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    letter = static_cast<char>(c >= 'a' ? c - 32 : c);
    return true;
}

// The first drive letter that an area of any conference names; false when
// none does (or no area directory file can be read).
bool FirstNamedDrive(char &letter) {
    struct Loaded {
        AreaTable Table;
    };
    const auto loaded = std::make_unique<Loaded>();
    AreaTable &table = loaded->Table;
    for (std::string_view name : AreaDirNames) {
        DosFile file;
        if (!OpenDosFileToRead(file, name, sizeof(AreaRecord))) continue;
        const std::uint16_t count = LoadAreaDir(file, table);
        CloseDosFile(file);
        for (std::uint16_t n = 1; n <= count; ++n)
            if (NamesDrive(table[n].FilePath.Text(), letter) ||
                NamesDrive(table[n].DataPath.Text(), letter))
                return true;
    }
    return false;
}

bool AnyDriveMapped() {
    for (int drive = 1; drive <= 26; ++drive)
        if (DriveExists(drive)) return true;
    return false;
}

} // namespace

bool CheckBoardDirectory(bool writes, std::string &problem) {
    bool any = false;
    for (std::string_view name : AreaDirNames)
        any = any || DosNameExists(name);
    if (!any) {
        problem = "no area directory file (areadir.1 ... areadir.5) here; "
                  "run vfedit in the board's directory";
        return false;
    }
    char letter = 0;
    if (!AnyDriveMapped() && FirstNamedDrive(letter)) {
        // A rooted path stands on the current drive, which is C: on most boards.
        const char shown = letter == '@' ? 'C' : letter;
        const std::string drive = std::string(1, shown) + ":";
        const std::string entry =
            "dosdevices/" + std::string(1, static_cast<char>(shown + 32)) + ":";
        // An entry that is there but leads nowhere is named as it stands.
        const std::string nowhere = UnmappedDriveText(shown - 'A' + 1);
        const std::string why = !nowhere.empty() ? nowhere
                                : DriveMapPresent()
                                    ? std::string("dosdevices/ maps no drive")
                                    : std::string("there is no dosdevices/ folder here");
        problem = (letter == '@' ? std::string("the board's areas name paths from a drive's root")
                                 : "the board's areas name drive " + drive) +
                  ", but " + why + "; make " + entry + " a link to the directory that is drive " +
                  drive;
        return false;
    }
    if (writes && !CurrentDirectoryWritable()) {
        problem = "cannot write in the current directory, where the lists' swap files are "
                  "made; run vfedit as a user who may write the board's files";
        return false;
    }
    return true;
}
