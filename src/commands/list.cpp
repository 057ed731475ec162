#include "commands/list.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "board/area_dir.h"
#include "board/conference.h"
#include "board/data_file.h"
#include "board/entry_file.h"
#include "commands/board_read.h"
#include "commands/entry_files.h"
#include "commands/list_callers.h"
#include "commands/list_files.h"
#include "commands/list_html.h"
#include "commands/output.h"
#include "commands/output_file.h"
#include "dos/date_time.h"
#include "dos/runtime_error.h"
#include "host/end_signals.h"
#include "host/program_stop.h"

namespace {

using Json = nlohmann::ordered_json;

// The columns of the text listing: name, then the size right-aligned, the
// upload date, the description. A column holds its field at its longest (a
// DosName of 15, a ByteSize of 11 with its sign), so no record moves the
// columns behind it.
constexpr std::size_t NameCapacity = decltype(FileRecord::DosName)::Capacity;
constexpr std::size_t NameColumn = NameCapacity + 1;
constexpr std::size_t SizeColumn = 11;

// A text written once and put many times.
struct WrittenText {
    char Bytes[64 + 2 * JsonBytes * 256] = {};
    std::size_t Size = 0;
};

// A short one is copied in one step of a fixed size, which takes no call;
// the room behind the output's end allows for it.
char *PutWritten(char *out, const WrittenText &text) {
    constexpr std::size_t Short = 64;
    if (text.Size > Short) return std::copy_n(text.Bytes, text.Size, out);
    std::memcpy(out, text.Bytes, Short);
    return out + text.Size;
}

struct ListState {
    const ListOptions &Options;
    bool Callers = false; // the files list or the page
    ReportOutput Output{};
    std::string Out{}; // being written
    EntryFiles Files{};
    DataFileReading Reading{};
    bool AnyArea = false;
    bool AnyUnread = false;   // a data file that gave nothing to read: exit status 1
    bool AnyEntry = false;    // in the area being listed
    bool AreaStarted = false; // its heading written
    WrittenText AreaName{};   // what each CSV row of the area begins with
    // The last FilePath field and how the format writes it: entries of an
    // area mostly share their area's, so it is written once per area.
    decltype(FileRecord::FilePath) PathRead{};
    bool PathKnown = false;
    WrittenText PathWritten{};
    // The lists for callers: the conference whose heading stands, the totals.
    std::uint16_t ConferenceShown = 0;
    CallerTotals AreaTotals{}, BoardTotals{};
    HtmlPage Page{};
    std::string Header{}, Footer{};
};

// FilePath as put writes it, from the last one written when the field is the same.
template <typename Put>
char *PutFilePath(ListState &s, char *out, const decltype(FileRecord::FilePath) &path, Put put) {
    if (!s.PathKnown || std::memcmp(&path, &s.PathRead, sizeof path) != 0) {
        s.PathRead = path;
        s.PathKnown = true;
        s.PathWritten.Size =
            static_cast<std::size_t>(put(s.PathWritten.Bytes, path.View()) - s.PathWritten.Bytes);
    }
    return PutWritten(out, s.PathWritten);
}

std::string Utf8(std::string_view cp437) {
    return BoardText(cp437, false);
}

// What has been written into Out goes on to the output, in its order.
void PassOn(ListState &s) {
    if (s.Out.empty()) return;
    PutOutput(s.Output, s.Out);
    s.Out.clear();
}

void StartListing(ListState &s) {
    if (s.Options.Format == ListFormat::Json) s.Out += "[";
    if (s.Options.Format == ListFormat::Csv)
        s.Out += "conference,area,area_name,record,dos_name,file_path,size,uploaded,description\n";
    if (s.Options.Format == ListFormat::Files) s.Out += s.Header;
    if (s.Options.Format == ListFormat::Html) StartHtmlPage(s.Page, s.Options.Since);
    PassOn(s);
}

void EndListing(ListState &s) {
    const bool utf8 = s.Options.Utf8;
    switch (s.Options.Format) {
    case ListFormat::Json:
        s.Out += s.AnyArea ? "\n]\n" : "]\n";
        break;
    case ListFormat::Files:
        PutFilesEnd(s.Output, utf8, s.BoardTotals);
        s.Out += s.Footer;
        break;
    case ListFormat::Html:
        EndHtmlPage(s.Page, s.Output, s.BoardTotals);
        break;
    case ListFormat::Text:
    case ListFormat::Csv:
        break;
    }
    PassOn(s);
}

void StartArea(ListState &s, std::uint16_t conference, std::uint16_t area,
               const AreaRecord &record) {
    s.AnyEntry = false;
    s.AreaStarted = true;
    s.AreaTotals = CallerTotals{};
    const bool newConference = s.ConferenceShown != conference;
    s.ConferenceShown = conference;
    switch (s.Options.Format) {
    case ListFormat::Text:
        if (s.AnyArea) s.Out += '\n';
        s.Out += "Conference ";
        AppendNumber(s.Out, conference);
        s.Out += ", area ";
        AppendNumber(s.Out, area);
        s.Out += ": ";
        AppendBoardText(s.Out, record.Name.Text(), s.Options.Cp437);
        s.Out += '\n';
        break;
    case ListFormat::Json: {
        s.Out += s.AnyArea ? ",\n" : "\n";
        Json heading = {
            {"conference", conference}, {"area", area}, {"name", Utf8(record.Name.Text())}};
        std::string text = heading.dump();
        text.pop_back(); // the entries go inside
        s.Out += text;
        s.Out += ",\"entries\":[";
        break;
    }
    case ListFormat::Csv: {
        char *const row = s.AreaName.Bytes;
        char *at = PutNumberIn(row, conference, 0);
        *at++ = ',';
        at = PutNumberIn(at, area, 0);
        *at++ = ',';
        at = PutCsvText(at, record.Name.View(), s.Options.Cp437);
        *at++ = ',';
        s.AreaName.Size = static_cast<std::size_t>(at - row);
        break;
    }
    case ListFormat::Files:
        if (newConference) PutFilesConference(s.Output, s.Options.Utf8, conference, !s.AnyArea);
        PutFilesArea(s.Output, s.Options.Utf8, area, record.Name.View());
        break;
    case ListFormat::Html:
        if (newConference) PutHtmlConference(s.Page, conference);
        PutHtmlArea(s.Page, conference, area, record.Name.View());
        break;
    }
    s.AnyArea = true;
    PassOn(s);
}

void EndArea(ListState &s) {
    if (!s.AreaStarted) return;
    if (s.Options.Format == ListFormat::Json) s.Out += s.AnyEntry ? "\n]}" : "]}";
    if (s.Options.Format == ListFormat::Files)
        PutFilesAreaEnd(s.Output, s.Options.Utf8, s.AreaTotals);
    if (s.Options.Format == ListFormat::Html) PutHtmlAreaEnd(s.Page, s.AreaTotals);
    s.BoardTotals.Files += s.AreaTotals.Files;
    s.BoardTotals.Bytes += s.AreaTotals.Bytes;
    ++s.BoardTotals.Areas;
    s.AreaStarted = false;
    PassOn(s);
}

// An entry of a list for callers, with its marks, and counted.
void ListCallerEntry(ListState &s, const FileRecord &record, bool offline) {
    CallerEntry entry;
    MakeCallerEntry(record, s.Options.All, offline, entry);
    if (s.Options.Format == ListFormat::Files)
        PutFilesEntry(s.Output, s.Options.Utf8, entry);
    else
        PutHtmlEntry(s.Page, entry);
    ++s.AreaTotals.Files;
    s.AreaTotals.Bytes += record.ByteSize.Get();
    s.AnyEntry = true;
}

// A text field whose text goes out as it is: the whole field copied in one
// step of a fixed size (which takes no call), the place behind its text
// returned. Texts that need more go through put.
template <std::size_t N, typename Put>
char *PutField(char *out, const ShortString<N> &field, char a, char b, Put put) {
    const std::string_view text = field.View();
    if (!PlainWithout(text, a, b)) return put(out, text);
    std::memcpy(out, field.Chars, N);
    return out + text.size();
}

// An upload date that is a real one; one of 0 was never set, and any other
// is damage (check names it): the text says which in the date's ten places,
// CSV leaves the field empty and JSON gives null.
char *PutShownStampOf(char *out, std::uint32_t stamp) {
    if (IsRealStamp(stamp)) return PutShownDate(out, stamp);
    return std::copy_n(stamp == 0 ? "not set   " : "not a date", 10, out);
}

// Room for the longest line of any format: every text at its longest, each
// character escaped or doubled at its most.
constexpr std::size_t MostOfALine = 512 + (15 + 50 + 80) * 2 * JsonBytes;

// Written straight into the output: a listing writes millions of them.
void ListEntry(ListState &s, std::int64_t number, const FileRecord &entry) {
    const bool raw = s.Options.Cp437;
    char *at = OutputRoom(s.Output, MostOfALine + s.AreaName.Size);
    switch (s.Options.Format) {
    case ListFormat::Text: {
        const auto text = [raw](char *out, std::string_view t) {
            return PutBoardText(out, t, raw);
        };
        at = PutField(at, entry.DosName, '\x7F', '\x7F', text);
        // Padded by characters, not by the bytes a glyph takes in UTF-8.
        at = std::fill_n(at, NameColumn - entry.DosName.Size(), ' ');
        at = PutNumberIn(at, entry.ByteSize.Get(), SizeColumn);
        *at++ = ' ';
        *at++ = ' ';
        at = PutShownStampOf(at, entry.UploadStamp.Get());
        *at++ = ' ';
        *at++ = ' ';
        at = PutField(at, entry.Description, '\x7F', '\x7F', text);
        *at++ = '\n';
        break;
    }
    case ListFormat::Csv: {
        const auto csv = [raw](char *out, std::string_view t) { return PutCsvText(out, t, raw); };
        at = PutWritten(at, s.AreaName);
        at = PutNumberIn(at, number, 0);
        *at++ = ',';
        at = PutField(at, entry.DosName, ',', '"', csv);
        *at++ = ',';
        at = PutFilePath(s, at, entry.FilePath, csv);
        *at++ = ',';
        at = PutNumberIn(at, entry.ByteSize.Get(), 0);
        *at++ = ',';
        if (IsRealStamp(entry.UploadStamp.Get())) at = PutIsoDate(at, entry.UploadStamp.Get());
        *at++ = ',';
        at = PutField(at, entry.Description, ',', '"', csv);
        *at++ = '\n';
        break;
    }
    case ListFormat::Json: {
        static constexpr std::string_view Record = "{\"record\":", DosName = ",\"dos_name\":",
                                          FilePath = ",\"file_path\":", Size = ",\"size\":",
                                          Uploaded = ",\"uploaded\":", Null = "null",
                                          Description = ",\"description\":";
        if (s.AnyEntry) *at++ = ',';
        *at++ = '\n';
        at = std::copy(Record.begin(), Record.end(), at);
        at = PutNumberIn(at, number, 0);
        at = std::copy(DosName.begin(), DosName.end(), at);
        *at++ = '"';
        at = PutField(at, entry.DosName, '"', '\\', PutJsonChars);
        *at++ = '"';
        at = std::copy(FilePath.begin(), FilePath.end(), at);
        at = PutFilePath(s, at, entry.FilePath, PutJsonText);
        at = std::copy(Size.begin(), Size.end(), at);
        at = PutNumberIn(at, entry.ByteSize.Get(), 0);
        at = std::copy(Uploaded.begin(), Uploaded.end(), at);
        if (IsRealStamp(entry.UploadStamp.Get())) {
            *at++ = '"';
            at = PutIsoDate(at, entry.UploadStamp.Get());
            *at++ = '"';
        } else {
            at = std::copy(Null.begin(), Null.end(), at);
        }
        at = std::copy(Description.begin(), Description.end(), at);
        *at++ = '"';
        at = PutField(at, entry.Description, '"', '\\', PutJsonChars);
        *at++ = '"';
        *at++ = '}';
        break;
    }
    case ListFormat::Files:
    case ListFormat::Html:
        break; // ListCallerEntry's
    }
    CommitOutput(s.Output, at);
    s.AnyEntry = true;
}

// Whether the entry is listed: for callers neither private nor protected by a
// password (unless All), nor offline (unless Offline, which marks it); for
// scripts every entry, or with Offline those whose file does not open; in
// each only the entries uploaded since the date asked for, if one was.
bool IsListed(ListState &s, const FileRecord &entry, bool &offline) {
    const ListOptions &o = s.Options;
    offline = false;
    if (s.Callers && !o.All && IsHiddenFromCallers(entry)) return false;
    if (o.Since != 0) {
        const std::uint32_t stamp = entry.UploadStamp.Get();
        if (stamp == 0 || !IsRealDate(stamp) || (stamp >> 16) < o.Since) return false;
    }
    if (!s.Callers && !o.Offline) return true;
    if (!s.Callers) return !EntryFileOpens(LookUpEntryFile(s.Files, entry).Facts);
    // The board reads what it serves: a file the editor could not write (a
    // read-only one, another user's) is no less there for a caller to fetch.
    offline = !EntryFileIsThere(s.Files, entry);
    return !offline || o.Offline;
}

// An area is listed, heading and all, only once it has an entry to list when
// the listing leaves entries out (for callers, offline ones, since a date);
// for scripts every area is, else.
void ListArea(ListState &s, std::uint16_t conference, std::uint16_t area,
              const AreaRecord &record) {
    const bool leavesOut = s.Callers || s.Options.Offline || s.Options.Since != 0;
    if (!leavesOut) StartArea(s, conference, area, record);
    DataFileReading &reading = s.Reading;
    const std::string name = DataFileName(record);
    if (!OpenDataFileReading(name, reading)) {
        std::fprintf(stderr, "vfedit list: conference %u, area %u: %s\n", unsigned{conference},
                     unsigned{area},
                     BoardText(WhyNoDataFile(record).Message, s.Options.Cp437).c_str());
        s.AnyUnread = true;
        EndArea(s);
        return;
    }
    if (s.Callers || s.Options.Offline) {
        FileStand stand;
        StartAreaFiles(s.Files, record.FilePath.Text(), stand);
    }
    std::size_t count = 0;
    while (ReadNextRecords(reading, count)) {
        const std::int64_t first = reading.Next - static_cast<std::int64_t>(count);
        for (std::size_t k = 0; k < count; ++k) {
            const FileRecord &entry = reading.Block[k];
            bool offline = false;
            if (leavesOut && !IsListed(s, entry, offline)) continue;
            if (!s.AreaStarted) StartArea(s, conference, area, record);
            if (s.Callers)
                ListCallerEntry(s, entry, offline);
            else
                ListEntry(s, first + static_cast<std::int64_t>(k), entry);
        }
    }
    CloseDataFileReading(reading);
    EndArea(s);
}

// The output file being written, erased by a runtime error's end.
OutputFile *Writing = nullptr;

void AbandonWriting(int) {
    if (Writing) AbandonOutputFile(*Writing);
}

bool ReadText(const std::string &path, std::string &text) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[1 << 14];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

bool ReadTexts(ListState &s) {
    for (const auto &[path, text] :
         {std::pair{&s.Options.Header, &s.Header}, std::pair{&s.Options.Footer, &s.Footer}}) {
        if (path->empty() || ReadText(*path, *text)) continue;
        std::fprintf(stderr, "vfedit list: cannot read %s: %s\n", path->c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

int RunListCommand(const ListOptions &options) {
    StopLinesToStandardError("vfedit list", AbandonWriting);
    IgnoreBrokenPipeSignal();
    ListState s{options};
    s.Callers = options.Format == ListFormat::Files || options.Format == ListFormat::Html;
    if (!ReadTexts(s)) return 2;
    OutputFile file;
    std::string problem;
    if (!options.Output.empty()) {
        if (!StartOutputFile(options.Output, file, problem)) {
            std::fprintf(stderr, "vfedit list: %s\n", problem.c_str());
            return 2;
        }
        Writing = &file;
        s.Output.Fd = file.Fd;
    }
    // The files list for callers is CP437 unless asked for in UTF-8.
    s.Output.Cp437 = options.Cp437 || (options.Format == ListFormat::Files && !options.Utf8);
    StartListing(s);
    // Once a write has failed nothing more can be said: the listing stops.
    for (std::uint16_t conference = 1; conference <= ConferenceCount && !s.Output.Error;
         ++conference) {
        if (options.Conference && conference != options.Conference) continue;
        AreaDirContents contents;
        ReadConferenceAreas(conference, contents);
        for (std::size_t k = 0; k < contents.Areas.size() && !s.Output.Error; ++k) {
            const auto area = static_cast<std::uint16_t>(k + 1);
            if (options.Area && area != options.Area) continue;
            ListArea(s, conference, area, contents.Areas[k]);
        }
    }
    EndListing(s);
    bool done = FinishOutput(s.Output, problem);
    if (!options.Output.empty()) {
        Writing = nullptr;
        if (done) {
            done = FinishOutputFile(file, problem);
        } else {
            AbandonOutputFile(file);
            problem = "cannot write " + options.Output + ": " + std::strerror(s.Output.Error) +
                      "; it is left as it was";
        }
    }
    if (!done) {
        std::fprintf(stderr, "vfedit list: %s\n", problem.c_str());
        return 2;
    }
    return s.AnyUnread ? 1 : 0;
}
