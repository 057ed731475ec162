#include "shell/own_files.h"

#include <string>
#include <vector>

#include "dos/own_file.h"
#include "filebase/file_table.h"
#include "import/offline_table.h"
#include "kit/console.h"
#include "transfer/plan.h"
#include "transfer/plan_screens.h"
#include "ui/screen_helpers.h"

bool ShowStrayOwnFiles() {
    const std::string names[] = {PlanFileName, PlanFileName + ".new", PlanLockName,
                                 std::string(FileTableSwapFile), std::string(OfflineTableSwapFile)};
    std::vector<std::string> stray;
    for (const std::string &name : names) {
        const OwnFileKind kind = KindOfOwnFile(name);
        if (kind != OwnFileKind::None && kind != OwnFileKind::Regular)
            stray.push_back(StrayFileText(name, kind));
    }
    if (stray.empty()) return false;
    DrawTitleFrame();
    WriteAt(23, 7, "A File of the Editor Is Not Its Own");
    int row = 10;
    for (const std::string &text : stray) WriteAt(12, row++, "    File: " + text);
    WriteAt(12, 16, stray.size() == 1 ? "Nothing Was Followed or Changed; Please Remove It."
                                      : "Nothing Was Followed or Changed; Please Remove Them.");
    WriteAt(12, 17, "Until Then No Move or Deletion Starts.");
    WriteAt(12, 20, "Press a Key for the Conference Menu.");
    WaitForKey();
    return true;
}
