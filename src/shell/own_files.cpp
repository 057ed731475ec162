/*
 * Looks up each of the program's own file names at start-up and lists the ones that hold something
 * other than a regular file on one screen, which stays until a key is pressed. With nothing to
 * list it returns false before drawing, so the screen is left alone.
 */
#include "shell/own_files.h"

#include <iterator>
#include <string>
#include <vector>

#include "board/file_table.h"
#include "board/offline_table.h"
#include "dos/own_file.h"
#include "plan/plan.h"
#include "plan/plan_words.h"
#include "tui/console.h"
#include "tui/screen_helpers.h"

bool ShowStrayOwnFiles() {
    std::vector<std::string> names(std::begin(PlanNames), std::end(PlanNames));
    names.emplace_back(FileTableSwapFile);
    names.emplace_back(OfflineTableSwapFile);
    std::vector<std::string> stray;
    for (const std::string &name : names) {
        // None means the name is free and Regular is what belongs there, so neither is reported.
        const OwnFileKind kind = KindOfOwnFile(name);
        if (kind != OwnFileKind::None && kind != OwnFileKind::Regular)
            stray.push_back(StrayFileText(name, kind));
    }
    if (stray.empty()) return false;
    DrawTitleFrame();
    WriteAt(23, 7, StrayFilesTitle);
    int row = 10;
    // The names have rows 10 to 15, six at most, before the fixed text on row 16.
    for (const std::string &text : stray)
        WriteAt(12, row++, "    File: " + text);
    WriteAt(12, 16, StrayFilesLeftText(stray.size()));
    WriteAt(12, 17, StrayPlanFileText);
    WriteAt(12, 20, "Press a Key for the Conference Menu.");
    WaitForKey();
    return true;
}
