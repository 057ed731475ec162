// One area: its record, the directory its FilePath names, its data file and
// every entry in it.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "base/cp437.h"
#include "board/area_dir.h"
#include "board/data_file.h"
#include "board/entry_file.h"
#include "board/file_table.h"
#include "board/offline_lookups.h"
#include "commands/board_read.h"
#include "commands/check_state.h"
#include "dos/date_time.h"
#include "dos/listing.h"

namespace {

// An entry's FilePath holds 50 characters; an area's longer one cannot be
// carried into the entries that moves and the offline import write.
constexpr std::size_t EntryPathCapacity = decltype(FileRecord::FilePath)::Capacity;
// Record numbers and counts are 16-bit signed in the board's software.
constexpr std::int64_t MostRecords = 32767;

// The working set of one CheckArea call. It refers to the caller's state and record rather than
// copying them, so it must not outlive that call. The steps fill it in order: CheckFilePath sets
// the Home flags, CheckDataFile sets EntriesRead and Names, and the reports after them read both.
struct AreaCheck {
    CheckState &State;
    std::uint16_t Conference, Area;
    const AreaRecord &Record;
    std::string FilePath;
    // True once StartAreaFiles has read the directory. While it is false, the listing in
    // State.Files is not this area's, so the steps that walk AreaDirectory must not run.
    bool HomeRead = false;
    // The area's directory: whether this user may move files into and out of
    // it, and whether it is sticky (then each file's owner counts too).
    bool HomeWritable = true, HomeSticky = false;
    // Tells an area without entries from one whose data file did not open. Names is empty in both
    // cases, but only in the first does that mean that the files in the directory have no entry.
    bool EntriesRead = false;
    // The records of each DOS name, upper-cased as the board folds names.
    std::unordered_map<std::string, std::vector<std::int64_t>> Names{};
};

// A record of -1 stands for no single record: the finding is then about the area, its data file or
// a file by name.
Place PlaceOf(const AreaCheck &a, std::int64_t record = -1, std::string file = {}) {
    return {a.Conference, a.Area, record, std::move(file)};
}

void Write(AreaCheck &a, Finding finding) {
    WriteFinding(a.State.Writer, finding);
}

std::string EntryLead(std::int64_t record, const FileRecord &entry) {
    return "Record " + std::to_string(record) + ", " + entry.DosName.Text() + ": ";
}

// N comes from the field's own type, so each field is held to its own capacity. In a field of 50
// characters a length byte of 50 passes, and one of 60 is reported.
template <std::size_t N>
void CheckLength(AreaCheck &a, const ShortString<N> &text, std::string_view field, Place at,
                 const std::string &lead) {
    if (text.Length <= N) return;
    Write(a,
          {.Kind = FindingKind::Damage,
           .Problem = "length-beyond",
           .At = std::move(at),
           .Field = field,
           .Message = lead + std::string(field) + "'s length byte " + std::to_string(text.Length) +
                      " is beyond its " + std::to_string(N) + " characters"});
}

std::string StampText(std::uint32_t stamp) {
    DateTime dt;
    UnpackTime(stamp, dt);
    char time[16];
    // The remainders keep the numbers to two digits, whatever bits a damaged stamp holds, so the
    // text always fits the 16 bytes of the buffer: " 23:59:58" takes nine and the closing zero one
    // more.
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", dt.Hour % 100, dt.Min % 100, dt.Sec % 100);
    return DateText(stamp) + time;
}

// A stamp of 0 is one not set yet (a validation the board has not made), as
// the screens show it: 00/00/1980.
void CheckStamp(AreaCheck &a, std::uint32_t stamp, std::string_view field, std::int64_t record,
                const std::string &lead) {
    if (stamp == 0 || IsRealStamp(stamp)) return;
    Write(a, {.Kind = FindingKind::Damage,
              .Problem = "no-real-stamp",
              .At = PlaceOf(a, record),
              .Field = field,
              .Message = lead + std::string(field) + " " + StampText(stamp) +
                         " holds no real date and time"});
}

void PathFinding(AreaCheck &a, std::string_view problem, std::string_view field, std::string file,
                 std::string message) {
    Write(a, {.Kind = FindingKind::Path,
              .Problem = problem,
              .At = PlaceOf(a, -1, std::move(file)),
              .Field = field,
              .Message = std::move(message)});
}

// Has to run before CheckDataFile: it makes this area's directory the home listing in which
// entries' files are looked up, and it sets the flags that CheckMovable reads. A missing backslash
// or an overlong path is reported without stopping, so one area can give several findings here.
void CheckFilePath(AreaCheck &a) {
    const std::string &path = a.FilePath;
    // Returning here leaves HomeRead false, so no directory is marked in Places and CheckArea
    // skips both reports on the directory's files.
    if (path.empty()) {
        PathFinding(a, "empty", "FilePath", "", "FilePath is empty: it names no directory");
        return;
    }
    if (path.back() != '\\')
        PathFinding(a, "no-backslash", "FilePath", path,
                    "FilePath " + path + " does not end in a backslash");
    if (path.size() > EntryPathCapacity)
        PathFinding(a, "longer-than-50", "FilePath", path,
                    "FilePath " + path + " is " + std::to_string(path.size()) +
                        " characters, more than the 50 of an entry's FilePath");
    // StartAreaFiles writes the reason only when it fails, so stand means something only inside
    // the branch below.
    FileStand stand = FileStand::NoDirectory;
    a.HomeRead = StartAreaFiles(a.State.Files, path, stand);
    if (!a.HomeRead) {
        if (stand == FileStand::NoDrive)
            PathFinding(a, "no-drive", "FilePath", path,
                        "FilePath " + path + " names " + UnmappedDriveWords(path));
        else if (stand == FileStand::Unreadable)
            PathFinding(a, "unreadable-directory", "FilePath", path,
                        "FilePath " + path + " names a directory that cannot be read by user " +
                            CommandUser());
        else
            PathFinding(a, "no-directory", "FilePath", path,
                        "FilePath " + path + " names a directory that is not there");
        return;
    }
    // The mark goes by host identity, so two areas that spell one directory differently still
    // carry equal identities. The false marks it as a directory; CheckDataFile adds its own mark
    // with true.
    a.State.Places.push_back({AreaDirectory(a.State.Files).Identity, false, PlaceOf(a, -1, path)});
    a.HomeWritable = DosDirectoryWritable(path, &a.HomeSticky);
    if (!a.HomeWritable)
        PathFinding(a, "unwritable-directory", "FilePath", path,
                    "FilePath " + path + " names a directory that user " + CommandUser() +
                        " cannot write into: no file can be moved into it or out of it");
}

// An entry's file that opens, and so is no offline one, may still be one this
// user cannot take out of its directory: a move or a deletion of its file
// would stop part-way. The area's own directory, when it is shut, is said once.
void CheckMovable(AreaCheck &a, std::int64_t record, const FileRecord &entry,
                  const std::string &lead) {
    const bool home = entry.FilePath.Text() == a.FilePath;
    // In the home directory only one case needs a look at the single file: writable but sticky. If
    // it is not writable, CheckFilePath has reported that for the whole area; if it is writable
    // and not sticky, its files can be taken out whoever owns them. An entry whose path is spelled
    // otherwise than the area's is looked at by itself.
    if (home && (!a.HomeWritable || !a.HomeSticky)) return;
    const std::string full = FullDosName(entry);
    if (DosFileMovable(full)) return;
    Write(a, {.Kind = FindingKind::Path,
              .Problem = "cannot-move",
              .At = PlaceOf(a, record, full),
              .Name = entry.DosName.Text(),
              .Message = lead + full + " cannot be moved or erased by user " + CommandUser() +
                         ": its directory does not let that user take it out"});
}

void CheckOffline(AreaCheck &a, std::int64_t record, const FileRecord &entry, FileStand stand,
                  const std::string &lead) {
    // FileStand::Opens has no row, because CheckEntry comes here only for a file that does not
    // open. A new kind of stand needs a row here, or its finding goes out with an empty Problem.
    static const std::pair<FileStand, std::string_view> problems[] = {
        {FileStand::Missing, "missing"},
        {FileStand::NoDrive, "no-drive"},
        {FileStand::NoDirectory, "no-directory"},
        {FileStand::NotAFile, "not-a-file"},
        {FileStand::ReadOnly, "read-only"},
        {FileStand::Refused, "cannot-open"},
        {FileStand::Unreadable, "unreadable-directory"},
    };
    std::string_view problem;
    for (const auto &[s, word] : problems)
        if (s == stand) problem = word;
    const std::string full = FullDosName(entry);
    std::string how = " ";
    how += FileStandText(stand, full);
    // Only these two outcomes hang on who runs the command, so only they name the user; a missing
    // file or an unmapped drive is the same for everyone.
    if (stand == FileStand::Refused || stand == FileStand::Unreadable)
        how += " by user " + CommandUser();
    Write(a, {.Kind = FindingKind::Offline,
              .Problem = problem,
              .At = PlaceOf(a, record, full),
              .Name = entry.DosName.Text(),
              .Message = lead + full + how});
}

// Looks at every byte of the stored record, not only at the fields that are checked, so a single
// byte other than zero anywhere makes it an entry to be checked in full.
bool HoldsNothing(const FileRecord &entry) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(&entry);
    return std::all_of(bytes, bytes + sizeof entry, [](unsigned char b) { return b == 0; });
}

// ByteSize cannot hold more than LargestByteSize, so a larger file counts as rightly recorded when
// the field stands at that limit. A file five bytes over the limit matches a record of exactly
// LargestByteSize, but not one of LargestByteSize - 1.
bool SizeAsRecorded(std::int64_t size, std::int64_t recorded) {
    return size == recorded || (size > LargestByteSize && recorded == LargestByteSize);
}

// Checks one record by itself and leaves two things for later steps: its name in Names, for
// ReportNamesTwice, ReportUnlisted and the marks CheckArea makes, and, with Content, its file in
// State.Contents. Damaged fields do not stop it; the file is still looked up.
void CheckEntry(AreaCheck &a, std::int64_t record, const FileRecord &entry) {
    ++a.State.Writer.Counts.Entries;
    // Such a record is counted but goes no further. Otherwise its empty path and name would each
    // bring findings of their own for the one cause.
    if (HoldsNothing(entry)) {
        Write(a, {.Kind = FindingKind::Damage,
                  .Problem = "all-zero",
                  .At = PlaceOf(a, record),
                  .Message = "Record " + std::to_string(record) +
                             " holds nothing but zero bytes: a program that takes no lock may "
                             "have written past the end of the file after the editor cut it"});
        return;
    }
    const std::string lead = EntryLead(record, entry);
    const std::string full = FullDosName(entry);
    CheckLength(a, entry.Uploader, "Uploader", PlaceOf(a, record), lead);
    CheckLength(a, entry.DosName, "DosName", PlaceOf(a, record), lead);
    CheckLength(a, entry.Password, "Password", PlaceOf(a, record), lead);
    CheckLength(a, entry.FilePath, "FilePath", PlaceOf(a, record), lead);
    CheckLength(a, entry.Description, "Description", PlaceOf(a, record), lead);
    CheckLength(a, entry.FullName, "FullName", PlaceOf(a, record), lead);
    CheckLength(a, entry.PrivateFor, "PrivateFor", PlaceOf(a, record), lead);
    CheckStamp(a, entry.UploadStamp.Get(), "UploadStamp", record, lead);
    CheckStamp(a, entry.ValidationStamp.Get(), "ValidationStamp", record, lead);
    const std::string path = entry.FilePath.Text();
    if (path.empty() || path.back() != '\\')
        Write(a, {.Kind = FindingKind::Path,
                  .Problem = "no-backslash",
                  .At = PlaceOf(a, record, full),
                  .Name = entry.DosName.Text(),
                  .Field = "FilePath",
                  .Message = lead + "FilePath " + path + " does not end in a backslash"});

    const EntryFile file = LookUpEntryFile(a.State.Files, entry);
    if (!EntryFileOpens(file.Facts))
        CheckOffline(a, record, entry, file.Stand, lead);
    else
        CheckMovable(a, record, entry, lead);
    // Asks for a regular file, not for one that opens: a read-only file has been reported as
    // offline above, yet its size is still compared and its content still marked.
    if (file.Facts.Kind == DosFileKind::Regular) {
        if (!SizeAsRecorded(file.Facts.Size, entry.ByteSize.Get()))
            Write(a, {.Kind = FindingKind::Size,
                      .Problem = "size-differs",
                      .At = PlaceOf(a, record, full),
                      .Name = entry.DosName.Text(),
                      .Size = file.Facts.Size,
                      .Recorded = entry.ByteSize.Get(),
                      .Message = lead + "ByteSize " + std::to_string(entry.ByteSize.Get()) +
                                 ", but the file holds " + std::to_string(file.Facts.Size) +
                                 " bytes"});
        // Empty files are left out, since they would all count as having the same content.
        if (a.State.Options.Content && file.Facts.Size > 0)
            a.State.Contents.push_back(
                {file.Facts.Size, file.Facts.Identity, PlaceOf(a, -1, full)});
    }
    // The key is folded so that it can be compared with the names of the directory listing in
    // ReportUnlisted. An empty name is not kept, or several nameless records would be reported as
    // one name entered twice.
    const std::string name = UpCaseName(entry.DosName.Text());
    if (!name.empty()) a.Names[name].push_back(record);
}

// The file list holds the first FileTableRows entries; the rest cannot be
// edited, deleted or moved from the screens.
void ReportBehindTheList(AreaCheck &a, const std::string &name, const DataFileReading &reading,
                         const FileRecord &first) {
    // Records count from 0, so record FileTableRows is the first one past the list. In a data file
    // of FileTableRows + 3 records the message counts 3, starting with that one.
    Write(a, {.Kind = FindingKind::NotShown,
              .Problem = "behind-the-list",
              .At = PlaceOf(a, FileTableRows, name),
              .Name = first.DosName.Text(),
              .Message = name + " holds " + std::to_string(reading.Records) +
                         " entries, and entries behind the " + std::to_string(FileTableRows) +
                         "th are not shown by the file list: the " +
                         std::to_string(reading.Records - FileTableRows) + " from record " +
                         std::to_string(FileTableRows) + " (" + first.DosName.Text() + ") on"});
}

// Walks the data file block by block and hands each record to CheckEntry. If the file does not
// open, the reason is reported against DataPath, and EntriesRead stays false.
void CheckDataFile(AreaCheck &a) {
    const std::string name = DataFileName(a.Record);
    // The one reading in State is used again for each area, so it has to be closed at the end,
    // before the next area opens its own.
    DataFileReading &reading = a.State.Reading;
    if (!OpenDataFileReading(name, reading)) {
        DataFileMiss miss = WhyNoDataFile(a.Record);
        PathFinding(a, miss.Problem, "DataPath", std::move(miss.File), std::move(miss.Message));
        return;
    }
    a.EntriesRead = true;
    a.State.Places.push_back({IdentityOfDosFile(reading.File), true, PlaceOf(a, -1, name)});
    // CheckArea takes the last place in DataFiles as this area's number in its name marks, so
    // nothing else may be added to that list before the marks are made.
    a.State.DataFiles.push_back({a.Conference, a.Area, name});
    const auto damage = [&](std::string_view problem, std::string message) {
        Write(a, {.Kind = FindingKind::Damage,
                  .Problem = problem,
                  .At = PlaceOf(a, -1, name),
                  .Message = std::move(message)});
    };
    // Neither this nor the count below stops the reading: the whole records are still checked one
    // by one.
    if (reading.PartialBytes)
        damage("partial-record", name + " ends in a partial record of " +
                                     std::to_string(reading.PartialBytes) + " bytes");
    if (reading.Records > MostRecords)
        damage("over-32767", name + " holds " + std::to_string(reading.Records) +
                                 " records, more than the 32767 the board's software counts");
    std::size_t count = 0;
    while (ReadNextRecords(reading, count)) {
        // Next already stands behind the block just read, so the block's first record lies count
        // before it. With Next at 300 and a count of 100, the block holds records 200 to 299.
        const std::int64_t first = reading.Next - static_cast<std::int64_t>(count);
        for (std::size_t k = 0; k < count; ++k) {
            const std::int64_t record = first + static_cast<std::int64_t>(k);
            // Equality, not "at least", makes this fire once, at the first record past the list,
            // however many follow.
            if (record == FileTableRows) ReportBehindTheList(a, name, reading, reading.Block[k]);
            CheckEntry(a, record, reading.Block[k]);
        }
    }
    CloseDataFileReading(reading);
}

void ReportNamesTwice(AreaCheck &a) {
    std::vector<std::pair<std::int64_t, const std::string *>> twice;
    for (const auto &[name, records] : a.Names)
        if (records.size() > 1) twice.emplace_back(records.front(), &name);
    // The map has no order of its own, so the names are sorted by their first record to make the
    // output follow the data file: a name in records 2 and 30 comes before one in 7 and 9. A
    // record has one name, so no two first records are equal and the pointers never decide.
    std::sort(twice.begin(), twice.end());
    for (const auto &[first, name] : twice) {
        const std::vector<std::int64_t> &records = a.Names[*name];
        Finding f{.Kind = FindingKind::NameTwice,
                  .Problem = "entered-twice",
                  .At = PlaceOf(a),
                  .Name = *name};
        f.Message = *name + " is entered in records ";
        for (std::size_t k = 0; k < records.size(); ++k) {
            // Records 3, 8 and 12 come out as "3, 8 and 12", and two records as "3 and 8".
            if (k) f.Message += k + 1 == records.size() ? " and " : ", ";
            f.Message += std::to_string(records[k]);
            f.Places.push_back(PlaceOf(a, records[k]));
        }
        Write(a, std::move(f));
    }
}

// A file of the area's directory by its full DOS name: the directory as
// "Add Offline Files" searches it, FilePath + "\" where the backslash is
// missing.
std::string InAreaDirectory(const AreaCheck &a, const std::string &name) {
    const std::string &path = a.FilePath;
    const bool ends = !path.empty() && (path.back() == '\\' || path.back() == '/' ||
                                        (path.size() == 2 && path[1] == ':'));
    return path + (ends ? "" : "\\") + name;
}

// A file of the area's directory that no entry could name as the file it is
// (offline_lookups.h): what `vfedit add` leaves with its reason, every night.
void ReportCannotEnter(AreaCheck &a, const ListedName &listed, UploadStand stand) {
    const std::string name = HostNameText(listed.Host);
    // The size is -1 for anything but a regular file.
    Write(a, {.Kind = FindingKind::CannotEnter,
              .Problem = UploadStandProblem(stand),
              .At = PlaceOf(a, -1, InAreaDirectory(a, name)),
              .Name = name,
              .Size = listed.Facts.Kind == DosFileKind::Regular ? listed.Facts.Size : -1,
              .Message = UploadStandText(stand, listed) + ", so it cannot be entered"});
}

// What "Add Offline Files" would offer: the regular files of the area's
// directory whose names no entry of the area has, less the directory's own
// lists of its files and the files that cannot be entered, which are said so.
void ReportUnlisted(AreaCheck &a) {
    // Walks the listing that StartAreaFiles read, so it may run only when HomeRead is set.
    for (const ListedName &listed : AreaDirectory(a.State.Files).Names) {
        const UploadStand stand = StandOfUpload(listed, a.State.BoardFiles);
        // Comes before the test of Listed, so that a file left out of the listing for its name is
        // still reported with its reason.
        if (stand != UploadStand::Enterable && stand != UploadStand::NoUpload)
            ReportCannotEnter(a, listed, stand);
        if (!listed.Listed) continue;
        ++a.State.Writer.Counts.Files;
        const std::string full = InAreaDirectory(a, listed.Dos);
        // A file that an entry names has been marked by CheckEntry too, so Contents can hold one
        // file more than once; the host identity shows that it is the same one.
        if (a.State.Options.Content && listed.Facts.Size > 0)
            a.State.Contents.push_back(
                {listed.Facts.Size, listed.Facts.Identity, PlaceOf(a, -1, full)});
        // Without the entries nothing can be said to lack one, so an area whose data file did not
        // open only has its files counted.
        if (!a.EntriesRead || a.Names.count(listed.Dos) || stand != UploadStand::Enterable)
            continue;
        Write(a, {.Kind = FindingKind::Unlisted,
                  .Problem = "no-entry",
                  .At = PlaceOf(a, -1, full),
                  .Name = listed.Dos,
                  .Size = listed.Facts.Size,
                  .Message = listed.Dos + " (" + std::to_string(listed.Facts.Size) +
                             " bytes) has no entry"});
    }
}

// The order of the tests matters: PlanTakenBack narrows PlanFinishable, and that narrows
// PlanStands. Asking the wider one first would hide the more exact answer.
std::string PartialCopyFate(const CheckState &state) {
    if (state.PlanFinishable && state.PlanTakenBack)
        return "the editor's next start erases it as it takes the move back";
    if (state.PlanFinishable) return "the editor's next start erases it as it finishes the move";
    if (state.PlanStands) return "it stays with the plan until the plan can be finished";
    if (state.PlanNameStray)
        return "whether a plan stands cannot be told while the plan's name holds something "
               "else, so keep it until that is removed";
    return "no plan stands to finish it, so it can be erased";
}

// The partial copies a move across drives leaves in its target directory
// when it is cut off; while another editor's operation is at work they are
// its own.
void ReportPartialCopies(AreaCheck &a) {
    if (a.State.OperationAtWork) return;
    for (const ListedName &listed : AreaDirectory(a.State.Files).Names) {
        if (listed.Facts.Kind != DosFileKind::Regular || !IsPartialCopyName(listed.Dos)) continue;
        std::string name;
        // The finding gives the name in the board's character set, so a host name that cannot be
        // written in it is passed over.
        if (!Utf8ToCp437(listed.Host, name)) continue;
        const std::string full = InAreaDirectory(a, name);
        Write(a, {.Kind = FindingKind::Interrupted,
                  .Problem = "partial-copy",
                  .At = PlaceOf(a, -1, full),
                  .Name = name,
                  .Size = listed.Facts.Size,
                  .Message = full + " (" + std::to_string(listed.Facts.Size) +
                             " bytes) is a partial copy of an interrupted move across drives: " +
                             PartialCopyFate(a.State)});
    }
}

} // namespace

// Clears the low 16 bits to leave room for the area's place: 0x123456789ABCDEF0 becomes
// 0x123456789ABC0000. The name must be folded already, or one name gives two hashes. std::hash
// promises equal results only within one run of the program, so marks must not be stored.
std::uint64_t NameHash(std::string_view foldedName) {
    return std::hash<std::string_view>{}(foldedName) & ~AreaOfMark;
}

void CheckArea(CheckState &state, std::uint16_t conference, std::uint16_t area,
               const AreaRecord &record) {
    AreaCheck a{state, conference, area, record, record.FilePath.Text()};
    EnterPlace(state.Writer, conference, area, record.Name.Text());
    ++state.Writer.Counts.Areas;
    // Conferences count from 1 and the array from 0; a conference of 0 would read in front of it.
    const std::string areaFile(AreaDirNames[conference - 1]);
    CheckLength(a, record.Name, "Name", PlaceOf(a, -1, areaFile), "");
    CheckLength(a, record.FilePath, "FilePath", PlaceOf(a, -1, areaFile), "");
    CheckLength(a, record.DataPath, "DataPath", PlaceOf(a, -1, areaFile), "");
    // These steps build on one another: the directory must be read before entries are looked up in
    // it, and the entries before names entered twice or files without an entry can be told.
    CheckFilePath(a);
    CheckDataFile(a);
    ReportNamesTwice(a);
    if (a.HomeRead) {
        ReportUnlisted(a);
        ReportPartialCopies(a);
    }
    // The names of an area whose data file was read; its place in DataFiles
    // is the last.
    if (a.EntriesRead)
        for (const auto &entry : a.Names)
            state.Names.push_back(NameHash(entry.first) | (state.DataFiles.size() - 1));
}
