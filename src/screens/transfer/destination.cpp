/*
 * Leads the operator from a conference to one of its areas and runs the chosen kind of move there.
 * PickDestinationConference passes its pick straight to PickDestinationArea, which keeps the area
 * directory file open around its loop and reads from each move's outcome whether to ask again.
 */
#include "screens/transfer/destination.h"

#include "board/area_dir.h"
#include "board/conference.h"
#include "host/program_stop.h"
#include "plan/refusals.h"
#include "screens/transfer/move_files.h"
#include "screens/transfer/move_offline.h"
#include "tui/console.h"
#include "tui/pick.h"
#include "tui/screen_helpers.h"

// Item 7 gives "    7. " and then the name. A name longer than 39 is not cut and would widen the
// row.
std::string DestAreaRowText(std::uint16_t item) {
    const std::string number = std::to_string(item);
    std::string name = DestAreas[item].Name.Text();
    if (name.size() < 39) name.resize(39, ' ');
    std::string row = "  ";
    if (number.size() < 3) row.append(3 - number.size(), ' ');
    row += number;
    row += ". ";
    row += name;
    row += "  ";
    return row;
}

DestinationChoice PickDestinationArea(std::uint16_t destConference, bool moveOffline) {
    DestinationChoice chosen;
    chosen.Conference = destConference;
    // Conferences count from 1, the array of names from 0.
    if (!OpenAreaDir(DestAreaDirFile, AreaDirNames[destConference - 1])) {
        ShowNoFileAreas();
        return chosen;
    }
    const std::uint16_t count = LoadAreaDir(DestAreaDirFile, DestAreas);
    if (count == 0) {
        CloseDosFile(DestAreaDirFile);
        ShowNoFileAreas();
        return chosen;
    }
    // A move refused with Check still Passed asks for another area; one that is done, or whose
    // Check failed, ends the loop.
    while (!chosen.Move.Done && chosen.Move.Check == ListCheck::Passed) {
        PickSearchMode = 4;
        std::uint16_t row = 1;
        DrawTitleFrame();
        WriteAt(30, 7, "Pick Destination Area");
        if (!PickWindow(DestAreaRowText, count, 16, 8, 65, 22, true, PickColours, "", row))
            StopWithMessage("Unable to execute PickWindow -Not Enough Memory-");
        if (PickCommand == CmdEscape || PickCommand == CmdPeriod) break;
        if (PickCommand != CmdEnter) continue;
        // The 26 blanks cover the 21 characters of the pick's title before the move writes its own
        // messages.
        WriteAt(30, 7, Blanks(26));
        chosen.Area = row;
        chosen.Move = moveOffline ? MoveOfflineRecords(destConference, row)
                                  : MoveTaggedFiles(destConference, row);
    }
    CloseDosFile(DestAreaDirFile);
    return chosen;
}

DestinationChoice PickDestinationConference(bool moveOffline) {
    if (!OperationMayStart()) return {};
    // Declared outside the loop, unlike the area pick's row, so a redisplay passes on the last
    // choice.
    std::uint16_t choice = 1;
    for (;;) {
        DrawTitleFrame();
        PickSearchMode = 4;
        WriteAt(27, 7, "Pick Destination Conference");
        if (!PickWindow(ConferenceRowText, ConferenceCount, 16, 8, 65, 18, true, PickColours, "",
                        choice))
            StopWithMessage("Unable to execute PickWindow -Not Enough Memory-");
        // Returned as it is: Esc in the area pick does not lead back to the conferences.
        if (PickCommand == CmdEnter) return PickDestinationArea(choice, moveOffline);
        if (PickCommand == CmdEscape || PickCommand == CmdPeriod) {
            ClearRegion();
            return {};
        }
    }
}
