/*
 * Runs the whole check and turns its outcome into an exit status. RunCheckCommand looks first at
 * the program's own names, the swap files and a standing plan, then takes the conferences one by
 * one, and last compares across areas. The steps share one CheckState: earlier ones leave flags
 * and lists there that later ones read, so their order matters. Findings go out through
 * state.Writer, whose output error ends the conference loop early and whose counts decide between
 * status 0 and 1.
 */
#include "commands/check.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

#include "board/area_dir.h"
#include "board/conference.h"
#include "board/file_table.h"
#include "board/offline_table.h"
#include "commands/board_read.h"
#include "commands/check_state.h"
#include "dos/own_file.h"
#include "dos/own_lock.h"
#include "dos/runtime_error.h"
#include "host/end_signals.h"
#include "host/program_stop.h"
#include "host/swap_lock.h"
#include "plan/finish_plan.h"
#include "plan/plan_words.h"

namespace {

const std::string SwapFileNames[] = {std::string(FileTableSwapFile),
                                     std::string(OfflineTableSwapFile)};

// Something else under one of the program's own names (a link, a directory,
// a FIFO), named as the start-up screen names it and never followed. While
// one of the plan's names holds one, no plan is looked at, as at start-up.
void CheckStrayOwnFile(CheckState &state, const std::string &name, bool planName) {
    const OwnFileKind kind = KindOfOwnFile(name);
    // A missing name is fine, and a regular file is left to CheckSwapFiles and CheckStandingPlan
    // to judge.
    if (kind == OwnFileKind::None || kind == OwnFileKind::Regular) return;
    // CheckStandingPlan returns early on this flag, so the stray names have to be checked before
    // the plan. A stray swap file name does not set it.
    if (planName) state.PlanNameStray = true;
    Finding f;
    f.Kind = FindingKind::NotItsOwn;
    f.Problem = kind == OwnFileKind::Link        ? "link"
                : kind == OwnFileKind::Directory ? "directory"
                : kind == OwnFileKind::Fifo      ? "fifo"
                                                 : "special-file";
    f.At.File = name;
    f.Message = "The name " + name + ", one of the editor's own, holds something else; it " +
                "was neither followed nor changed, and ";
    // The text so far ends in "and ", which either of these endings completes. The bracket opened
    // after it is closed only at the very end, because a plan name adds one more sentence inside
    // it.
    f.Message += planName ? "until it is removed no move or deletion starts" : "it can be removed";
    f.Message +=
        " (" + StrayFilesTitle + ": " + StrayFileText(name, kind) + ". " + StrayFilesLeftText(1);
    if (planName) f.Message += " " + StrayPlanFileText;
    f.Message += ")";
    WriteFinding(state.Writer, f);
}

void CheckStrayOwnFiles(CheckState &state) {
    // Conferences and areas count from 1; the zeros stand for findings that belong to the board
    // directory rather than to an area.
    EnterPlace(state.Writer, 0, 0, "");
    for (const std::string &name : PlanNames)
        CheckStrayOwnFile(state, name, true);
    for (const std::string &name : SwapFileNames)
        CheckStrayOwnFile(state, name, false);
}

void CheckSwapFiles(CheckState &state) {
    EnterPlace(state.Writer, 0, 0, "");
    for (const std::string &name : SwapFileNames) {
        // Only a file of the program's own can be a swap file (CheckStrayOwnFiles).
        if (KindOfOwnFile(name) != OwnFileKind::Regular) continue;
        const SwapFileUse use = LookAtSwapFile(name);
        // A swap file held by a running editor is normal and is passed over in silence; only one
        // left behind, or one whose state cannot be told, becomes a finding.
        if (use == SwapFileUse::None || use == SwapFileUse::InUse) continue;
        Finding f;
        f.Kind = FindingKind::SwapFile;
        f.Problem = use == SwapFileUse::Left ? "left-over" : "cannot-tell";
        f.At.File = name;
        f.Message = "The swap file " + name + " is left over from an editor that ended without " +
                    "cleaning up; it can be erased";
        // The message for a left-over file is set first and replaced here, since without being
        // able to open the file it would be wrong to say that it can be erased.
        if (use == SwapFileUse::Unknown)
            f.Message = "The swap file " + name + " is in the board directory, and whether a " +
                        "running editor holds it cannot be told: user " + CommandUser() +
                        " cannot open it";
        WriteFinding(state.Writer, f);
    }
}

// A plan that stands while nobody holds its lock: an operation that ended
// before its last step, finished (or not) at the editor's next start.
void CheckStandingPlan(CheckState &state) {
    // While the lock is held the plan belongs to an operation still running, and calling it
    // interrupted would be wrong. With a stray under a plan name no plan is looked at.
    if (state.OperationAtWork || state.PlanNameStray) return;
    Plan plan;
    const PlanFound found = ReadStandingPlan(plan);
    if (found == PlanFound::None) return;
    // Set before the plan is known to be readable, so a damaged plan or one of another version
    // counts as standing too; PlanFinishable and PlanTakenBack are set only for a whole one.
    state.PlanStands = true;
    Finding f;
    f.Kind = FindingKind::Interrupted;
    f.At.File = PlanFileName;
    // A plan that was not read whole gives no function, areas or entries to describe, so the
    // finding is written here and the rest skipped.
    if (found != PlanFound::Whole) {
        f.Problem = found == PlanFound::OtherVersion ? "plan-of-another-version" : "damaged-plan";
        f.Message = "An operation was interrupted and its plan cannot be read (" +
                    UnreadPlanFunctionText(found) + "): the editor's next start keeps it and " +
                    "changes nothing (" + PlanKeptText + " " + PlanLookAtText +
                    UnreadPlanProblem(found) + ")";
        WriteFinding(state.Writer, f);
        return;
    }
    PlanLook look;
    LookAtPlan(plan, look, true);
    f.Message = "An operation was interrupted (Function: " + PlanFunctionText(plan.Kind) +
                "; From: " + PlannedAreaText(plan.From);
    if (IsMove(plan)) f.Message += "; To: " + PlannedAreaText(plan.To);
    // The number done is said only when the look could count it; otherwise the sentence leaves it
    // out rather than show a 0 that means nothing.
    if (look.Counted)
        f.Message += "; Done: " + std::to_string(look.Done) + " of " +
                     std::to_string(plan.Entries.size()) + PlanUnitText(plan.Kind);
    f.Message += ")";
    state.PlanFinishable = look.Finishable;
    state.PlanTakenBack = !look.TakenBack.empty();
    // Three outcomes: finishable with nothing in TakenBack is finished at the next start;
    // finishable with a text in TakenBack has its rest taken back; otherwise it stays, with
    // look.Problem as the reason.
    if (look.Finishable && look.TakenBack.empty()) {
        f.Problem = "plan";
        f.Message += ": the editor's next start finishes it";
    } else if (look.Finishable) {
        f.Problem = "plan-taken-back";
        f.Message += ", and the editor's next start cannot finish it but takes the rest back (" +
                     PlanMovedStaysText + " " + look.TakenBack + " " + PlanTakenBackText + ")";
    } else {
        f.Problem = "plan-cannot-be-finished";
        f.Message += ", and the editor's next start cannot finish it (" + PlanKeptText + " " +
                     PlanLookAtText + look.Problem + ". " + PlanStaysText + ")";
    }
    WriteFinding(state.Writer, f);
}

// The damage is to the directory file as a whole, hence area 0 and record -1 in its place. message
// is taken by value and moved into the finding.
void ConferenceDamage(CheckState &state, std::uint16_t conference, std::string_view problem,
                      std::string message) {
    WriteFinding(state.Writer,
                 {.Kind = FindingKind::Damage,
                  .Problem = problem,
                  .At = {conference, 0, -1, std::string(AreaDirNames[conference - 1])},
                  .Message = std::move(message)});
}

void CheckConference(CheckState &state, std::uint16_t conference) {
    AreaDirContents contents;
    ReadConferenceAreas(conference, contents);
    if (!contents.Exists) return; // a conference without file areas
    EnterPlace(state.Writer, conference, 0, "");
    const std::string name(AreaDirNames[conference - 1]);
    if (!contents.Opened) {
        ConferenceDamage(state, conference, "cannot-open",
                         "The area directory file " + name +
                             " cannot be opened for reading by user " + CommandUser());
        return;
    }
    // No return here: the file opened for reading, so its areas are still checked although the
    // editor would not show them.
    if (!contents.OpensToWrite) {
        Finding notShown;
        notShown.Kind = FindingKind::NotShown;
        notShown.Problem = "conference-not-shown";
        notShown.At.Conference = conference;
        notShown.At.File = name;
        notShown.Message = "The area directory file " + name +
                           " cannot be opened for reading and writing by user " + CommandUser() +
                           ", so the editor shows conference " + std::to_string(conference) +
                           " as \"Conference has no file areas\"";
        WriteFinding(state.Writer, notShown);
    }
    // Counted only once the directory has opened, so a conference that is missing or cannot be
    // read is not among those checked.
    ++state.Writer.Counts.Conferences;
    if (contents.PartialBytes)
        ConferenceDamage(state, conference, "partial-record",
                         "The area directory file " + name + " ends in a partial record of " +
                             std::to_string(contents.PartialBytes) + " bytes");
    if (contents.Records > MaxAreas)
        ConferenceDamage(state, conference, "beyond-50",
                         "The area directory file " + name + " holds " +
                             std::to_string(contents.Records) + " areas; the " +
                             std::to_string(contents.Records - MaxAreas) +
                             " behind the 50th are not used");
    // Areas holds at most the first 50 records, so those reported as beyond the 50th are not
    // checked. The output error is tested before each area, which ends a long conference soon
    // after a failed write.
    for (std::size_t k = 0; k < contents.Areas.size() && !state.Writer.Output.Error; ++k) {
        const auto area = static_cast<std::uint16_t>(k + 1);
        ShowProgress(state.Shown, "vfedit check: conference " + std::to_string(conference) +
                                      ", area " + std::to_string(area) + " of " +
                                      std::to_string(contents.Areas.size()));
        CheckArea(state, conference, area, contents.Areas[k]);
    }
}

} // namespace

int RunCheckCommand(const CheckOptions &options) {
    StopLinesToStandardError("vfedit check");
    IgnoreBrokenPipeSignal();
    CheckState state;
    state.Options = options;
    state.Writer.Json = options.Json;
    state.Writer.Raw = options.Cp437;
    state.Writer.Output.Cp437 = options.Cp437;
    state.Writer.Counts.ContentCompared = options.Content;
    StartProgress(state.Shown);
    StartFindings(state.Writer);
    // Asked before CheckStandingPlan, which relies on the answer to tell a plan in use from an
    // interrupted one.
    state.OperationAtWork = OwnLockHeld(PlanLockName);
    CheckStrayOwnFiles(state);
    CheckSwapFiles(state);
    CheckStandingPlan(state);
    // Gathered from all conferences before the first area is checked, so that an area of
    // conference 1 can already be held against a data file of conference 5. The price is that the
    // area directories are read twice.
    state.BoardFiles = BoardDataFiles();
    // Once a write has failed nothing more can be said: the check stops.
    for (std::uint16_t conference = 1; conference <= ConferenceCount && !state.Writer.Output.Error;
         ++conference)
        CheckConference(state, conference);
    // Works on the marks collected while the areas were checked, so it can only come after the
    // last conference.
    if (!state.Writer.Output.Error) CheckAcrossAreas(state);
    EndProgress(state.Shown);
    EndFindings(state.Writer);
    std::string problem;
    // A report that could not be written gives 2 whatever was found, because a 0 or 1 would pass
    // for the result of a complete check.
    if (!FinishOutput(state.Writer.Output, problem)) {
        std::fprintf(stderr, "vfedit check: %s\n", problem.c_str());
        return 2;
    }
    return state.Writer.Counts.Total() == 0 ? 0 : 1;
}
