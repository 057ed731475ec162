#include "commands/add.h"

#include <cstdio>
#include <string>
#include <vector>

#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/offline_entry.h"
#include "board/offline_lookups.h"
#include "commands/add_report.h"
#include "commands/board_read.h"
#include "commands/entry_files.h"
#include "dos/clock.h"
#include "dos/date_time.h"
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

struct FoundFile {
    DosFileFacts Facts; // at the search
    FileRecord Entry;   // as it is to be entered, stamps aside
};

struct AddState {
    const AddOptions &Options;
    AddReport Report{};
    Progress Shown{};
    EntryFiles Files{};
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

// The files the area's directory lists that have no entry in file, in the
// directory's order.
std::vector<FoundFile> FindFilesWithoutEntry(AddState &s, DosFile &file,
                                             const std::string &filePath) {
    std::vector<FoundFile> found;
    LoadEntryNames(file);
    for (const ListedName &listed : AreaDirectory(s.Files).Names) {
        if (!listed.Listed || IsDirectoryListName(listed.Dos) || IsPartialCopyName(listed.Dos) ||
            EntryExists(listed.Dos))
            continue;
        found.push_back(
            {listed.Facts, MakeOfflineEntry(listed.Dos, filePath, listed.Facts.Size, 0)});
    }
    ForgetEntryNames();
    return found;
}

void DescribeFiles(AddState &s, std::vector<FoundFile> &found, std::uint16_t conference,
                   std::uint16_t area) {
    for (std::size_t k = 0; k < found.size(); ++k) {
        ShowProgress(s.Shown, "vfedit add: conference " + std::to_string(conference) + ", area " +
                                  std::to_string(area) + ": " +
                                  BoardText(found[k].Entry.DosName.View(), s.Options.Cp437) + " (" +
                                  std::to_string(k + 1) + " of " + std::to_string(found.size()) +
                                  ")");
        DescribeGap gap = DescribeGap::None;
        DescribeOfflineEntry(found[k].Entry, gap);
        if (gap != DescribeGap::None && gap != s.GapSaid) {
            s.GapSaid = gap;
            EndProgress(s.Shown);
            std::fprintf(stderr, "vfedit add: %s\n", DescribeGapText(gap).c_str());
        }
    }
}

bool SameFile(const DosFileFacts &now, const DosFileFacts &then) {
    return now.Kind == DosFileKind::Regular && now.Identity == then.Identity &&
           now.Size == then.Size && now.Modified == then.Modified;
}

// Under the lock over the data file's end: the names as the file holds them
// now, the directory as it is now, and the entries behind the last record.
// An end signal waits until they are all in (and said).
void AppendFoundFiles(AddState &s, DosFile &file, const std::string &filePath,
                      std::vector<FoundFile> &found, std::uint16_t conference, std::uint16_t area) {
    FileStand stand;
    const bool dirRead = StartAreaFiles(s.Files, filePath, stand);
    LoadEntryNames(file);
    const std::uint32_t stamp = StampNow();
    const HeldEndSignals held;
    for (FoundFile &f : found) {
        const std::string name = f.Entry.DosName.Text();
        if (EntryExists(name)) continue; // entered meanwhile, by the board or an editor
        const DosFileFacts now = dirRead ? LookUpDosName(AreaDirectory(s.Files), name)
                                         : DosFileFactsOf(FullDosName(filePath, name));
        if (!SameFile(now, f.Facts)) {
            const bool gone = now.Kind != DosFileKind::Regular;
            ReportLeft(s.Report, name, gone ? "gone" : "changed",
                       name + (gone ? " went" : " changed") +
                           " after it was found; left for the next run");
            continue;
        }
        if (DosFileSize(file) >= MostRecords) {
            ReportLeft(s.Report, name, "data-file-full",
                       name + ": the data file holds " + std::to_string(MostRecords) +
                           " entries, the most the board counts; left");
            continue;
        }
        f.Entry.UploadStamp.Set(stamp);
        f.Entry.ValidationStamp.Set(stamp);
        AppendFileRecord(file, f.Entry);
        ReportAdded(s.Report, f.Entry, f.Facts.Size, DosFilePos(file) - 1);
        Step(AddStep::Appended, conference, area);
        // Said at once, so that a runtime error later leaves no entry unsaid;
        // nothing more is added once the report cannot be written.
        if (!FlushAddReport(s.Report, s.Problem)) {
            s.OutputFailed = true;
            break;
        }
    }
    ForgetEntryNames();
}

// Why the area takes no offline files; false when it takes them, with its
// data file open and its directory read.
bool RefuseArea(AddState &s, const AreaRecord &record, DosFile &file) {
    const std::string filePath = record.FilePath.Text();
    if (!FilePathFitsEntry(record)) {
        ReportSkipped(s.Report, "longer-than-50",
                      "FilePath " + filePath + " is " + std::to_string(filePath.size()) +
                          " characters, more than the 50 of an entry's FilePath");
        return true;
    }
    const std::string name = DataFileName(record);
    if (name.empty()) {
        ReportSkipped(s.Report, "no-data-file",
                      "DataPath " + record.DataPath.Text() + " names no data file");
        return true;
    }
    if (!OpenDataFile(file, name)) {
        if (DosNameExists(name))
            ReportSkipped(s.Report, "cannot-open",
                          "data file " + name + " cannot be opened for reading and writing");
        else
            ReportSkipped(s.Report, "data-file-missing", "data file " + name + " is missing");
        return true;
    }
    FileStand stand = FileStand::NoDirectory;
    if (!StartAreaFiles(s.Files, filePath, stand)) {
        if (stand == FileStand::NoDrive)
            ReportSkipped(s.Report, "no-drive",
                          "FilePath " + filePath + " names drive " + filePath.substr(0, 2) +
                              ", which is not mapped");
        else
            ReportSkipped(s.Report, "no-directory",
                          "FilePath " + filePath + " names a directory that is not there");
        CloseDosFile(file);
        return true;
    }
    return false;
}

void AddArea(AddState &s, std::uint16_t conference, std::uint16_t area, const AreaRecord &record) {
    EnterAddArea(s.Report, conference, area, record.Name.Text());
    // An empty FilePath names no directory: there is nothing to add.
    if (record.FilePath.Size() == 0) return;
    DosFile file;
    if (RefuseArea(s, record, file)) return;
    const std::string filePath = record.FilePath.Text();
    std::vector<FoundFile> found = FindFilesWithoutEntry(s, file, filePath);
    if (!found.empty()) {
        Step(AddStep::Found, conference, area);
        if (s.Options.Describe) DescribeFiles(s, found, conference, area);
        EndProgress(s.Shown); // before the lines of what is added
        Step(AddStep::Described, conference, area);
    }
    if (s.Options.DryRun) {
        for (const FoundFile &f : found)
            ReportAdded(s.Report, f.Entry, f.Facts.Size, -1);
    } else if (!found.empty()) {
        HeldDosLock held;
        if (!LockFileEnd(file, held.Lock))
            ReportSkipped(s.Report, "in-use",
                          "data file " + DataFileName(record) +
                              " is in use by another program; nothing added");
        else if (PlanOnDisk())
            s.PlanStands = true;
        else
            AppendFoundFiles(s, file, filePath, found, conference, area);
    }
    CloseDosFile(file);
}

void AddConference(AddState &s, std::uint16_t conference) {
    AreaDirContents contents;
    ReadConferenceAreas(conference, contents);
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
