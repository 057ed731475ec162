#include "commands/add.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "board/offline_entry.h"
#include "board/offline_lookups.h"
#include "commands/add_areas.h"
#include "commands/add_report.h"
#include "commands/board_read.h"
#include "commands/entered_names.h"
#include "commands/entry_files.h"
#include "dos/clock.h"
#include "dos/date_time.h"
#include "dos/find.h"
#include "dos/listing.h"
#include "dos/locks.h"
#include "dos/runtime_error.h"
#include "host/end_signals.h"
#include "host/program_stop.h"
#include "plan/plan.h"
#include "plan/plan_words.h"

#ifdef VFEDIT_FAULT_SEAM
void (*AddStepHook)(AddStep step, std::uint16_t conference, std::uint16_t area) = nullptr;
#endif

namespace {

// Record numbers and counts are 16-bit signed in the board's software.
constexpr std::int64_t MostRecords = 32767;
constexpr std::int64_t NanosPerSecond = 1'000'000'000;

struct FoundFile {
    DosFileFacts Facts; // at the search
    FileRecord Entry;   // as it is to be entered, stamps aside
};

struct AddState {
    const AddOptions &Options;
    AddReport Report{};
    Progress Shown{};
    EntryFiles Files{};
    AddAreas Areas{};
    std::vector<HostIdentity> BoardFiles{}; // the board's data files: never uploads
    EnteredNames Entered{};
    bool PlanStands = false;                 // a plan appeared during the run
    bool OutputFailed = false;               // the report can no longer be written
    DescribeGap GapSaid = DescribeGap::None; // said once in a run, not at every file
    std::string Problem{};
};

void Step([[maybe_unused]] AddStep step, [[maybe_unused]] std::uint16_t conference,
          [[maybe_unused]] std::uint16_t area) {
#ifdef VFEDIT_FAULT_SEAM
    if (AddStepHook) AddStepHook(step, conference, area);
#endif
}

// Now, both halves read on one day: a run across midnight gets no stamp of
// the day before with the time of the day after.
std::uint32_t StampNow() {
    DateTime now{};
    int day = 0;
    do {
        GetDosDate(now.Year, now.Month, now.Day);
        GetDosTime(now.Hour, now.Min, now.Sec);
        int year = 0, month = 0;
        GetDosDate(year, month, day);
    } while (day != now.Day);
    return PackTime(now);
}

// The host's clock, which the files' modification times are read by.
std::int64_t HostNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A file that changed within the quiet age may still be arriving; its line
// says how lately it changed.
bool StillArriving(const AddState &s, const ListedName &listed, std::int64_t now,
                   std::string &why) {
    if (s.Options.MinAgeSeconds == 0) return false;
    const std::int64_t age = now - listed.Facts.Modified;
    if (age >= s.Options.MinAgeSeconds * NanosPerSecond) return false;
    why = age >= 0 ? listed.Dos + " still arriving (written " +
                         std::to_string(age / NanosPerSecond) + " s ago)"
                   : listed.Dos + " still arriving (its time is " +
                         std::to_string((-age + NanosPerSecond - 1) / NanosPerSecond) +
                         " s ahead of the clock)";
    return true;
}

const std::string *ExcludedBy(const AddState &s, const std::string &dosName) {
    for (const std::string &pattern : s.Options.Exclude)
        if (MatchesDosPattern(pattern, dosName)) return &pattern;
    return nullptr;
}

// The files of the area's directory to enter, in the directory's order;
// every other file that has no entry is left with its line. file's names are
// as it is now.
std::vector<FoundFile> FindUploads(AddState &s, DosFile &file, const std::string &filePath) {
    std::vector<FoundFile> found;
    const std::int64_t now = HostNow();
    LoadEntryNames(file);
    for (const ListedName &listed : AreaDirectory(s.Files).Names) {
        const UploadStand stand = StandOfUpload(listed, s.BoardFiles);
        // A twin's name is entered by its other: what it says is why.
        const bool entered = !listed.Dos.empty() && EntryExists(listed.Dos);
        std::string why;
        if (stand == UploadStand::NoUpload || (entered && stand != UploadStand::CaseTwin)) continue;
        if (stand != UploadStand::Enterable) {
            ReportLeft(s.Report, HostNameText(listed.Host), UploadStandProblem(stand),
                       UploadStandText(stand, listed) + "; it cannot be entered");
        } else if (const std::string *pattern = ExcludedBy(s, listed.Dos)) {
            ReportLeft(s.Report, listed.Dos, "excluded",
                       listed.Dos + " matches --exclude " + *pattern);
        } else if (StillArriving(s, listed, now, why)) {
            ReportLeft(s.Report, listed.Dos, "still-arriving", why);
        } else {
            found.push_back(
                {listed.Facts, MakeOfflineEntry(listed.Dos, filePath, listed.Facts.Size, 0)});
            found.back().Entry.Uploader.Assign(s.Options.Uploader);
        }
    }
    ForgetEntryNames();
    return found;
}

void DescribeFiles(AddState &s, std::vector<FoundFile> &found, const std::string &filePath,
                   std::uint16_t conference, std::uint16_t area) {
    DirectoryLists lists;
    if (s.Options.Describe) {
        std::vector<std::string> names;
        for (const FoundFile &f : found)
            names.push_back(f.Entry.DosName.Text());
        ReadDirectoryLists(filePath, names, {}, lists);
        lists.Listing = &AreaDirectory(s.Files);
    }
    for (std::size_t k = 0; k < found.size(); ++k) {
        FileRecord &entry = found[k].Entry;
        if (s.Options.Describe) {
            ShowProgress(s.Shown, "vfedit add: conference " + std::to_string(conference) +
                                      ", area " + std::to_string(area) + ": " +
                                      BoardText(entry.DosName.View(), s.Options.Cp437) + " (" +
                                      std::to_string(k + 1) + " of " +
                                      std::to_string(found.size()) + ")");
            DescribeGap gap = DescribeGap::None;
            DescribeOfflineEntryWithLists(entry, lists, gap);
            if (gap != DescribeGap::None && gap != s.GapSaid) {
                s.GapSaid = gap;
                EndProgress(s.Shown);
                std::fprintf(stderr, "vfedit add: %s\n", DescribeGapText(gap).c_str());
            }
        }
        if (entry.Description.Size() == 0) entry.Description.Assign(s.Options.NoDescription);
    }
}

bool SameFile(const DosFileFacts &now, const DosFileFacts &then) {
    return now.Kind == DosFileKind::Regular && now.Identity == then.Identity &&
           now.Size == then.Size && now.Modified == then.Modified;
}

// Why a file found is not to be entered now, as the data file and the
// directory stand: a short word for scripts and the line's text; no word
// when it is to be entered.
struct Leave {
    std::string_view Problem{};
    std::string Message{};
};

Leave LeaveFound(DosDirectory *dir, const std::string &filePath, const FoundFile &f,
                 std::int64_t records) {
    const std::string name = f.Entry.DosName.Text();
    if (EntryExists(name))
        return {"entered-meanwhile",
                name + " was entered meanwhile by another program; not entered twice"};
    const DosFileFacts now =
        dir ? LookUpDosNameAsRead(*dir, name) : DosFileFactsOf(FullDosName(filePath, name));
    if (!SameFile(now, f.Facts)) {
        const bool gone = now.Kind != DosFileKind::Regular;
        return {gone ? "gone" : "changed", name + (gone ? " went" : " changed") +
                                               " after it was found; left for the next run"};
    }
    if (records >= MostRecords)
        return {"data-file-full", name + ": the data file holds " + std::to_string(MostRecords) +
                                      " entries, the most the board counts; left"};
    return {};
}

// The file list shows the first FileTableRows entries; new ones behind them
// cannot be edited, deleted or moved from the screens.
void NotePastTheList(AddState &s, std::int64_t before, std::int64_t after,
                     const std::string &firstBehind, bool dryRun) {
    if (after <= FileTableRows) return;
    const std::int64_t from = std::max<std::int64_t>(before, FileTableRows);
    const std::int64_t behind = after - from;
    ReportNote(s.Report, "past-the-list",
               std::string("the data file ") + (dryRun ? "would hold " : "now holds ") +
                   std::to_string(after) + " entries, and the file list shows the first " +
                   std::to_string(FileTableRows) + ": the " + std::to_string(behind) +
                   (behind == 1 ? " new entry" : " new entries") + " from record " +
                   std::to_string(from) + " (" + firstBehind + ") on " +
                   (behind == 1 ? "is" : "are") + " not shown there");
}

// The found files entered (or, on a dry run, said) by the same rules either
// way: the names as the data file holds them now, the directory as it is now,
// and the entries behind the last record, all in one write, so that they go
// in together or not at all; then each file's line, in the directory's order.
// A real run holds the lock over the data file's end, and an end signal waits
// until the entries are all in and said.
void EnterFound(AddState &s, DosFile &file, const AreaRecord &record, std::vector<FoundFile> &found,
                AreaPlace here, bool write) {
    const std::string filePath = record.FilePath.Text();
    FileStand stand;
    const bool dirRead = StartAreaFiles(s.Files, filePath, stand);
    if (SkipPartialDataFile(s.Report, file, DataFileName(record))) return;
    LoadEntryNames(file);
    const std::int64_t before = DosFileSize(file);
    const std::uint32_t stamp = StampNow();
    std::vector<Leave> fates(found.size());
    std::vector<FileRecord> entered;
    for (std::size_t k = 0; k < found.size(); ++k) {
        FoundFile &f = found[k];
        fates[k] = LeaveFound(dirRead ? &AreaDirectory(s.Files) : nullptr, filePath, f,
                              before + static_cast<std::int64_t>(entered.size()));
        if (!fates[k].Problem.empty()) continue;
        const std::time_t modified = f.Facts.Modified / NanosPerSecond;
        f.Entry.UploadStamp.Set(s.Options.FileDate ? PackedHostTime(modified) : stamp);
        f.Entry.ValidationStamp.Set(stamp);
        entered.push_back(f.Entry);
    }
    ForgetEntryNames();
    std::optional<HeldEndSignals> held;
    std::int64_t first = -1; // the record of the first entry; unknown on a dry run
    if (write) {
        held.emplace();
        first = DosFileSize(file);
        AppendFileRecords(file, entered);
    }
    std::int64_t added = 0;
    std::string firstBehind;
    for (std::size_t k = 0; k < found.size(); ++k) {
        const FileRecord &entry = found[k].Entry;
        if (!fates[k].Problem.empty()) {
            ReportLeft(s.Report, entry.DosName.Text(), fates[k].Problem, fates[k].Message);
            continue;
        }
        if (before + added == std::max<std::int64_t>(before, FileTableRows))
            firstBehind = entry.DosName.Text();
        AreaPlace other;
        const bool alsoIn = OtherAreaWithName(s.Entered, entry.DosName.Text(), here, other);
        ReportAdded(s.Report, entry, found[k].Facts.Size, write ? first + added : -1,
                    alsoIn ? &other : nullptr);
        NoteEnteredName(s.Entered, entry.DosName.Text(), here);
        ++added;
        if (write) Step(AddStep::Appended, here.Conference, here.Area);
    }
    NotePastTheList(s, before, before + added, firstBehind, !write);
    // Said before the end signals are let in; once the report cannot be
    // written nothing more is begun, and this area is whole all the same.
    if (write && !s.OutputFailed && !FlushAddReport(s.Report, s.Problem)) s.OutputFailed = true;
}

void AppendUnderLock(AddState &s, DosFile &file, const AreaRecord &record,
                     std::vector<FoundFile> &found, AreaPlace here) {
    HeldDosLock held;
    if (!LockFileEnd(file, held.Lock))
        ReportSkipped(s.Report, "in-use",
                      "data file " + DataFileName(record) +
                          " is in use by another program; nothing added");
    else if (PlanOnDisk())
        s.PlanStands = true;
    else
        EnterFound(s, file, record, found, here, true);
}

void AddArea(AddState &s, std::uint16_t conference, std::uint16_t area, const AreaRecord &record) {
    EnterAddArea(s.Report, conference, area, record.Name.Text());
    // An empty FilePath names no directory: there is nothing to add.
    if (record.FilePath.Size() == 0) return;
    DosFile file;
    if (RefuseAddArea(s.Report, s.Areas, s.Files, {conference, area}, record, file)) return;
    const std::string filePath = record.FilePath.Text();
    std::vector<FoundFile> found = FindUploads(s, file, filePath);
    if (!found.empty()) {
        Step(AddStep::Found, conference, area);
        DescribeFiles(s, found, filePath, conference, area);
        ReadEnteredNames(s.Entered);
        EndProgress(s.Shown); // before the lines of what is added
        Step(AddStep::Described, conference, area);
        if (s.Options.DryRun)
            EnterFound(s, file, record, found, {conference, area}, false);
        else
            AppendUnderLock(s, file, record, found, {conference, area});
    }
    CloseDosFile(file);
}

void AddConference(AddState &s, std::uint16_t conference) {
    const AreaDirContents &contents = s.Areas.Conferences[conference - 1];
    for (std::size_t k = 0; k < contents.Areas.size() && !s.PlanStands && !s.OutputFailed; ++k) {
        const auto area = static_cast<std::uint16_t>(k + 1);
        if (s.Options.Area && area != s.Options.Area) continue;
        AddArea(s, conference, area, contents.Areas[k]);
        // The area's lines out before the next.
        EndProgress(s.Shown);
        if (!s.OutputFailed && !FlushAddReport(s.Report, s.Problem)) s.OutputFailed = true;
    }
}

void SayPlanStands(bool during) {
    std::fprintf(stderr,
                 "vfedit add: the plan of a move or a deletion stands in %s (an operation not "
                 "finished); %s; start vfedit in the board directory to finish it, then run "
                 "add again\n",
                 PlanFileName.c_str(), during ? "nothing more was added" : "nothing was added");
}

// Something other than a file of the editor's own under a plan's name: no
// plan can be told to stand or not, so nothing is added, in the start-up
// screen's words.
bool SayStrayPlanFile() {
    std::string name;
    OwnFileKind kind;
    if (!StrayPlanFile(name, kind)) return false;
    std::fprintf(stderr, "vfedit add: %s: %s. %s Nothing was added.\n", StrayFilesTitle.c_str(),
                 StrayFileText(name, kind).c_str(), StrayFilesLeftText(1).c_str());
    return true;
}

} // namespace

int RunAddCommand(const AddOptions &options) {
    StopLinesToStandardError("vfedit add");
    IgnoreFileSizeSignal();
    IgnoreBrokenPipeSignal();
    if (SayStrayPlanFile()) return 2;
    if (PlanOnDisk()) {
        SayPlanStands(false);
        return 2;
    }
    AddState s{options};
    s.Report.Json = options.Json;
    s.Report.Raw = options.Cp437;
    s.Report.Output.Cp437 = options.Cp437;
    s.Report.DryRun = options.DryRun;
    StartProgress(s.Shown, options.Cp437);
    ReadAddAreas(options.Conference, options.Area, s.Areas);
    for (const AreaDirContents &contents : s.Areas.Conferences)
        AddDataFilesOf(contents, s.BoardFiles);
    for (std::uint16_t conference = 1; conference <= ConferenceCount; ++conference) {
        if (options.Conference && conference != options.Conference) continue;
        AddConference(s, conference);
        if (s.PlanStands || s.OutputFailed) break;
    }
    EndProgress(s.Shown);
    if (!s.OutputFailed && !EndAddReport(s.Report, s.Problem)) s.OutputFailed = true;
    if (s.OutputFailed) {
        std::fprintf(stderr, "vfedit add: %s\n", s.Problem.c_str());
        return 2;
    }
    if (s.PlanStands) {
        SayPlanStands(true);
        return 2;
    }
    return s.Report.SkippedCount || s.Report.LeftCount ? 1 : 0;
}
