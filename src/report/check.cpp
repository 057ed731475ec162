/*
 * Carries out `vfedit check`: one CheckState goes through every pass, and each pass writes its
 * findings to the state's Writer as it meets them. The swap files come first, then each
 * conference's area list followed by its areas, then what can be judged only across areas. The
 * Writer's counts, gathered on the way, settle the exit status at the end.
 */
#include "report/check.h"

#include <cstdio>

#include "areas/area_dir.h"
#include "areas/conference.h"
#include "dos/runtime_error.h"
#include "report/board_read.h"
#include "report/check_state.h"

namespace {

const std::string_view SwapFileNames[] = {"filer.vxa", "newfiler.vxa"};

void CheckSwapFiles(CheckState &state) {
    EnterPlace(state.Writer, 0, 0, "");
    for (std::string_view name : SwapFileNames) {
        if (!DosNameExists(name)) continue;
        Finding f;
        f.Kind = FindingKind::SwapFile;
        f.Problem = "swap-file";
        f.At.File = name;
        f.Message = std::string(name) + " is left in the board directory";
        WriteFinding(state.Writer, f);
    }
}

// conference counts from 1, so 0 would index before AreaDirNames. Area 0 and record -1 tie the
// finding to the area list file itself.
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
        ConferenceDamage(state, conference, "cannot-open", name + " cannot be opened for reading");
        return;
    }
    // Counted only once the list is open: a conference without one, or with one that cannot be
    // opened, has returned above. The damage reported below does not stop the check; the areas
    // that were read are still gone through.
    ++state.Writer.Counts.Conferences;
    if (contents.PartialBytes)
        ConferenceDamage(state, conference, "partial-record",
                         name + " ends in a partial record of " +
                             std::to_string(contents.PartialBytes) + " bytes");
    // With a MaxAreas of 50, a list of 53 records reports 3 behind the 50th. The 50 is also
    // spelled out in the problem name and the message, so a change of MaxAreas must reach both.
    if (contents.Records > MaxAreas)
        ConferenceDamage(state, conference, "beyond-50",
                         name + " holds " + std::to_string(contents.Records) + " areas; the " +
                             std::to_string(contents.Records - MaxAreas) +
                             " behind the 50th are not used");
    for (std::size_t k = 0; k < contents.Areas.size(); ++k) {
        const auto area = static_cast<std::uint16_t>(k + 1);
        ShowProgress(state.Shown, "vfedit check: conference " + std::to_string(conference) +
                                      ", area " + std::to_string(area) + " of " +
                                      std::to_string(contents.Areas.size()));
        CheckArea(state, conference, area, contents.Areas[k]);
    }
}

} // namespace

int RunCheckCommand(const CheckOptions &options) {
    ReportRuntimeErrorsOnStandardError("vfedit check");
    CheckState state;
    state.Options = options;
    state.Writer.Json = options.Json;
    state.Writer.Raw = options.Cp437;
    state.Writer.Counts.ContentCompared = options.Content;
    StartProgress(state.Shown);
    StartFindings(state.Writer);
    CheckSwapFiles(state);
    for (std::uint16_t conference = 1; conference <= ConferenceCount; ++conference)
        CheckConference(state, conference);
    CheckAcrossAreas(state);
    EndProgress(state.Shown);
    EndFindings(state.Writer);
    std::string problem;
    // A failed output outranks the findings: the status is 2 even when some were counted, since
    // the reader may not have got them all.
    if (!FinishOutput(state.Writer.Output, problem)) {
        std::fprintf(stderr, "vfedit check: %s\n", problem.c_str());
        return 2;
    }
    return state.Writer.Counts.Total() == 0 ? 0 : 1;
}
