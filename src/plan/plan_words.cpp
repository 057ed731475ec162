/*
 * Builds the phrases that tell of a plan from its kind, its areas, how its reading ended or what
 * stands under its names. Each function depends on its arguments and constants alone and looks at
 * no file.
 */
#include "plan/plan_words.h"

std::string PlanFunctionText(PlanKind kind) {
    switch (kind) {
    case PlanKind::FileMove:
        return "Moving Tagged Files";
    case PlanKind::OfflineMove:
        return "Moving Offline File Records";
    case PlanKind::Deletion:
        return "Deleting Tagged Entries";
    case PlanKind::DeletionWithFiles:
        return "Deleting Tagged Entries & DOS Files";
    }
    // Reached by a value outside the enum; without a default case, compilers can warn about a kind
    // not handled above.
    return "";
}

std::string PlannedAreaText(const PlannedArea &area) {
    return "Conference " + std::to_string(area.Conference) + ", Area " + std::to_string(area.Area) +
           " [" + area.Name + "]";
}

// Entries of a plan on files are counted as files.
std::string PlanUnitText(PlanKind kind) {
    const bool files = kind == PlanKind::FileMove || kind == PlanKind::DeletionWithFiles;
    return files ? " Files" : " Entries";
}

// Meant for a plan that was not read: any value but OtherVersion, None and Whole included, is
// worded as damaged.
std::string UnreadPlanFunctionText(PlanFound found) {
    return found == PlanFound::OtherVersion ? "Function: Not Known, Its Plan Is of Another Version"
                                            : "Function: Not Known, Its Plan Is Damaged";
}

std::string UnreadPlanProblem(PlanFound found) {
    return (found == PlanFound::OtherVersion ? "Plan of Another Version: " : "Damaged Plan: ") +
           PlanFileName;
}

std::string StrayFileText(const std::string &name, OwnFileKind kind) {
    switch (kind) {
    case OwnFileKind::Link:
        return name + " Is a Link";
    case OwnFileKind::Directory:
        return name + " Is a Directory";
    case OwnFileKind::Fifo:
        return name + " Is a FIFO";
    // StrayPlanFile does not report None or Regular; they are listed to complete the switch and
    // would be worded as special files.
    case OwnFileKind::None:
    case OwnFileKind::Regular:
    case OwnFileKind::Special:
        break;
    }
    return name + " Is a Special File";
}

std::string StrayFilesLeftText(std::size_t count) {
    return count == 1 ? "Nothing Was Followed or Changed; Please Remove It."
                      : "Nothing Was Followed or Changed; Please Remove Them.";
}
