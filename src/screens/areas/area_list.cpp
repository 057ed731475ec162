/*
 * Runs one conference's area list as a loop: load the directory, draw, let the user pick, act on
 * PickCommand, draw again. Areas and AreaTagged are indexed from 1 and shared by the loop and the
 * row builder, so a flipped tag shows at the next draw. Once the directory is open, both ways out
 * close it.
 */
#include "screens/areas/area_list.h"

#include "board/area_dir.h"
#include "host/program_stop.h"
#include "screens/filebase/edit_entries.h"
#include "screens/filebase/file_list.h"
#include "screens/import/offline_files.h"
#include "screens/transfer/destination.h"
#include "tui/console.h"
#include "tui/pick.h"
#include "tui/screen_helpers.h"

std::string AreaRowText(std::uint16_t item) {
    const bool tagged = AreaTagged[item];
    std::string number = std::to_string(item);
    std::string name = Areas[item].Name.Text();
    // Pads only: a name longer than 39 characters stays uncut and widens its row. Item 7 untagged
    // starts with four blanks, then "7. ".
    if (name.size() < 39) name.resize(39, ' ');
    return (tagged ? "[ " : "  ") + std::string(3 - number.size(), ' ') + number + ". " + name +
           (tagged ? " ]" : "  ");
}

void AreaList(std::uint16_t &conference) {
    // Conferences count from 1, the names from 0: conference 1 opens AreaDirNames[0].
    if (!OpenAreaDir(AreaDirFile, AreaDirNames[conference - 1])) {
        ShowNoFileAreas();
        return;
    }
    AreaCount = LoadAreaDir(AreaDirFile, Areas);
    for (std::uint16_t n = 1; n <= AreaCount; ++n)
        AreaTagged[n] = false;
    // A directory file without records is a conference without areas, not a
    // reason to stop the program.
    if (AreaCount == 0) {
        CloseDosFile(AreaDirFile);
        ShowNoFileAreas();
        return;
    }
    std::uint16_t choice = 1;
    // Starts at 0 to match the tags just cleared.
    int tagCount = 0;
    for (;;) {
        DrawTitleFrame();
        WriteAt(33, 7, "Area Description");
        WriteAt(2, 25,
                " [TAB] = Tag  [INS] = Move Offline Files  [ENTER] = Edit  [[] [.] = Add Files");
        PickSearchMode = 4;
        if (!PickWindow(AreaRowText, AreaCount, 16, 8, 65, 22, true, PickColours, "", choice))
            StopWithMessage("Unable to execute PickWindow -Not Enough Memory-");
        switch (PickCommand) {
        case CmdEnter:
            SourceArea = choice;
            FileList(choice);
            break;
        case CmdTab:
            AreaTagged[choice] = !AreaTagged[choice];
            // Reads the tag after the flip: newly set adds 1, newly cleared takes 1 off.
            tagCount += AreaTagged[choice] ? 1 : -1;
            ++choice;
            break;
        case CmdIns:
            if (tagCount >= 1) PickDestinationConference(true);
            break;
        // Without this case Del would reach the default and close the list.
        case CmdDel:
            break;
        case CmdBracket:
            AddEntriesByHand(choice);
            break;
        case CmdPeriod:
            AddOfflineFiles(Areas[choice].FilePath.Text() + "\\*.*", choice);
            break;
        default:
            CloseDosFile(AreaDirFile);
            return;
        }
    }
}
