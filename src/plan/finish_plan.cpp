#include "plan/finish_plan.h"

#include "base/digest.h"
#include "board/data_file.h"
#include "plan/file_steps.h"
#include "plan/record_steps.h"

namespace {

// The data file the plan recorded, open for the steps; problem otherwise.
bool OpenPlannedDataFile(const PlannedDataFile &planned, DosFile &file, std::string &problem,
                         bool toRead = false) {
    if (!(toRead ? OpenDataFileToRead(file, planned.DosName)
                 : OpenDataFile(file, planned.DosName))) {
        problem = "Data File Can Not Be Opened: " + planned.DosName;
        return false;
    }
    if (IdentityOfDosFile(file) == planned.Identity) return true;
    CloseDosFile(file);
    problem = "Data File Replaced: " + planned.DosName;
    return false;
}

void CloseIfOpen(DosFile &file) {
    if (DosFileIsOpen(file)) CloseDosFile(file);
}

bool OpenPlannedDataFiles(const Plan &plan, DosFile &source, DosFile &dest, std::string &problem,
                          bool toRead = false) {
    if (!OpenPlannedDataFile(plan.Source, source, problem, toRead)) return false;
    if (!IsMove(plan) || OpenPlannedDataFile(plan.Dest, dest, problem, toRead)) return true;
    CloseDosFile(source);
    return false;
}

// The problem found first is the one the operator is told of.
void Note(PlanLook &look, const std::string &problem) {
    if (look.Problem.empty()) look.Problem = problem;
}

// The DOS files and the data files as the steps can explain them, and how
// many entries are done as far as they show it.
void LookAtSteps(const Plan &plan, DosFile &source, DosFile &dest, PlanLook &look) {
    look.Counted = true;
    std::size_t recorded = plan.Entries.size();
    std::vector<std::int64_t> places;
    const bool destAsPlanned = !IsMove(plan) || CountRecorded(dest, plan, recorded, places);
    if (!destAsPlanned) Note(look, "Data File Changed: " + plan.Dest.DosName);
    SourceLook sourceLook;
    if (destAsPlanned) {
        LookAtSource(source, dest, plan, sourceLook);
        if (sourceLook.Found != RemovalFound::Found) Note(look, sourceLook.Problem);
    }
    const bool removed = sourceLook.Found == RemovalFound::Found && sourceLook.Point.Done;
    for (std::size_t k = 0; k < plan.Entries.size(); ++k) {
        const PlannedEntry &entry = plan.Entries[k];
        std::string problem;
        if (!PlacesAsPlanned(entry, problem)) {
            Note(look, problem);
            continue;
        }
        const FileState state = LookAtDosFile(entry);
        // The take-back meets it: the move goes back there, unless its entry
        // is recorded already, which only a moved file's is.
        // Not recorded yet: the finishing meets it and takes the move back.
        if (state == FileState::Blocked && k >= recorded && look.TakenBack.empty())
            look.TakenBack = TakeBackText(plan, k);
        if (state == FileState::Unexplained || (state == FileState::Blocked && k < recorded))
            Note(look, "File Not As Planned: " +
                           (entry.Step == FileStep::Erase || !DosNameExists(entry.Target)
                                ? entry.Source
                                : entry.Target));
        const bool done = IsMove(plan) ? k < recorded && state == FileState::Done
                                       : removed && state == FileState::Done;
        if (done) ++look.Done;
    }
}

// A move stopped by a namesake at a target or a source gone, as the
// program running meets them: taken back as it does it (TakeBackRun).
RunEnd TakeBack(Plan &plan, PlanRun &run, DosFile &source, DosFile &dest, std::string &named) {
    named = TakeBackText(plan, run.At);
    const RunEnd end = TakeBackRun(plan, true, run, source, dest);
    if (end == RunEnd::DiskFull) return end;
    return end == RunEnd::Finished ? RunEnd::TakenBack : RunEnd::Unexplained;
}

} // namespace

std::string TakeBackText(const Plan &plan, std::size_t at) {
    const PlannedEntry &entry = plan.Entries[at];
    std::string text = "Not Moved: ";
    text += entry.Source;
    if (!DosNameExists(entry.Source)) {
        text += ", Not Found.";
    } else if (DosNameExists(entry.Target)) {
        text += ", ";
        text += entry.Target;
        text += " Exists.";
    } else {
        // The source is there, but is not the file planned (rewritten since).
        text += ", Not As Planned.";
    }
    const std::size_t left = plan.Entries.size() - at - 1;
    if (left > 0) {
        text += ' ';
        text += std::to_string(left);
        text += " More Not Moved.";
    }
    return text;
}

void LookAtPlan(const Plan &plan, PlanLook &look, bool toRead) {
    look = PlanLook{};
    DosFile source, dest;
    if (!OpenPlannedDataFiles(plan, source, dest, look.Problem, toRead)) return;
    LookAtSteps(plan, source, dest, look);
    look.Finishable = look.Problem.empty();
    CloseIfOpen(source);
    CloseIfOpen(dest);
}

namespace {

std::uint64_t MoreDigestOfFile(std::uint64_t digest, const std::string &dosName) {
    DosFile file;
    if (!OpenDosFileToRead(file, dosName, 1)) return MoreDigest(digest, "-", 1);
    static char block[1 << 16];
    for (std::size_t got; (got = ReadDosBlock(file, block, sizeof block)) > 0;)
        digest = MoreDigest(digest, block, got);
    CloseDosFile(file);
    return digest;
}

std::uint64_t MoreDigestOfName(std::uint64_t digest, const std::string &dosName) {
    HostIdentity identity;
    HostFileStamp stamp;
    if (!StampOfDosName(dosName, identity, stamp)) return MoreDigest(digest, "-", 1);
    digest = MoreDigest(digest, &identity, sizeof identity);
    return MoreDigest(digest, &stamp, sizeof stamp);
}

} // namespace

std::uint64_t PlanFilesDigest(const Plan &plan) {
    std::uint64_t digest = MoreDigestOfFile(DigestStart, plan.Source.DosName);
    if (IsMove(plan)) digest = MoreDigestOfFile(digest, plan.Dest.DosName);
    for (const PlannedEntry &entry : plan.Entries) {
        if (entry.Step == FileStep::None) continue;
        digest = MoreDigestOfName(digest, entry.Source);
        if (entry.Step == FileStep::Erase) continue;
        digest = MoreDigestOfName(digest, entry.Target);
        digest = MoreDigestOfName(digest, TemporaryName(entry));
    }
    return digest;
}

RunEnd FinishPlan(Plan &plan, const PlanShow &show, PlanRun &run, std::string &named) {
    DosFile source, dest;
    std::string problem;
    run = PlanRun{};
    // A full disk keeps the plan for a start with room; the partial copy goes.
    run.GiveUpWhenFull = true;
    if (!OpenPlannedDataFiles(plan, source, dest, problem)) return RunEnd::Unexplained;
    RunEnd end = RunEnd::InUse;
    {
        HeldDosLock sourceLock, destLock;
        const std::int64_t first = plan.Entries.empty() ? 0 : plan.Entries.front().Record;
        const std::int64_t destStart =
            plan.Dest.StartBytes / static_cast<std::int64_t>(sizeof(FileRecord));
        if (!LockRecordsFrom(source, first, sourceLock.Lock))
            named = "Data File In Use: " + plan.Source.DosName;
        else if (IsMove(plan) && !LockRecordsFrom(dest, destStart, destLock.Lock))
            named = "Data File In Use: " + plan.Dest.DosName;
        else
            end = RunPlan(plan, source, dest, show, run);
        if (end == RunEnd::Refused) end = TakeBack(plan, run, source, dest, named);
    }
    CloseIfOpen(source);
    CloseIfOpen(dest);
    return end;
}
