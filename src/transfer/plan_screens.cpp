/*
 * Holds the texts that plans put on the screen: the cleaning-up line, the final message when a
 * data file no longer fits its plan, and the wording for a foreign object under one of the
 * program's names.
 */
#include "transfer/plan_screens.h"

#include "kit/console.h"
#include "ui/screen_helpers.h"

void ShowCleaningUp() {
    WriteAt(12, 10, Blanks(56));
    WriteAt(12, 10, "Function: Cleaning Up Directory");
    WriteLineEnd();
}

void StopWithPlanKept() {
    WriteLineEnd();
    StopWithMessage("A Data File Was Changed Meanwhile: Start the Editor Again to Look.");
}

std::string StrayFileText(const std::string &name, OwnFileKind kind) {
    switch (kind) {
    case OwnFileKind::Link:
        return name + " Is a Link";
    case OwnFileKind::Directory:
        return name + " Is a Directory";
    case OwnFileKind::Fifo:
        return name + " Is a FIFO";
    case OwnFileKind::None:
    case OwnFileKind::Regular:
    case OwnFileKind::Special:
        break;
    }
    // Special ends here; None and Regular would too, so callers sort those out first, as
    // ShowStrayOwnFiles does.
    return name + " Is a Special File";
}
