/*
 * Carries out `vfedit list`: walks the conferences and areas the options let through and writes
 * their entries as text, CSV or JSON. ListArea reads a data file block by block and hands each
 * record to ListEntry, so an area is never held whole. Most pieces are built in Out and handed on
 * by PassOn, while a text row goes straight into the output's own buffer. The start and end
 * functions must stay paired, because in JSON they open and close the brackets around what is
 * listed between them.
 */
#include "report/list.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "areas/area_dir.h"
#include "areas/conference.h"
#include "dos/date_time.h"
#include "dos/runtime_error.h"
#include "filebase/data_file.h"
#include "report/board_read.h"
#include "report/entry_files.h"
#include "report/output.h"

namespace {

using Json = nlohmann::ordered_json;

// The columns of the text listing: name, then the size right-aligned, the
// upload date, the description.
constexpr std::size_t NameColumn = 13;
constexpr std::size_t SizeColumn = 10;

// Options is a reference, so the caller's options must outlive the state. Files and Reading are
// kept here and used again from area to area.
struct ListState {
    const ListOptions &Options;
    ReportOutput Output{};
    std::string Out{}; // being written
    EntryFiles Files{};
    DataFileReading Reading{};
    bool AnyArea = false;
    bool AnyEntry = false; // in the area being listed
};

// JSON text is converted whatever the Cp437 option says: the library's dump throws on a string
// that is not valid UTF-8.
std::string Utf8(std::string_view cp437) {
    return BoardText(cp437, false);
}

// What has been written into Out goes on to the output, in its order.
void PassOn(ListState &s) {
    if (s.Out.empty()) return;
    PutOutput(s.Output, s.Out);
    s.Out.clear();
}

// "yyyy-mm-dd", as scripts sort dates.
std::string IsoDate(std::uint32_t stamp) {
    DateTime dt;
    UnpackTime(stamp, dt);
    char text[16];
    // The remainders hold the fields to four, two and two digits, so the text fits the buffer.
    // Nothing checks that the date exists: a month of 0 would be listed as 00.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", dt.Year % 10000, dt.Month % 100,
                  dt.Day % 100);
    return text;
}

// A field is quoted only when it holds a comma, a quote or a line break, and quotes inside are
// doubled: 5" disk becomes "5"" disk".
void AppendCsvField(std::string &out, std::string_view text, bool raw) {
    const std::string shown = BoardText(text, raw);
    if (shown.find_first_of(",\"\r\n") == std::string::npos) {
        out += shown;
        return;
    }
    out += '"';
    for (char c : shown) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void StartListing(ListState &s) {
    if (s.Options.Format == ListFormat::Json) s.Out += "[";
    if (s.Options.Format == ListFormat::Csv)
        s.Out += "conference,area,area_name,record,dos_name,file_path,size,uploaded,description\n";
    PassOn(s);
}

void EndListing(ListState &s) {
    // With no area listed the opening bracket is closed on the same line, giving an empty array;
    // otherwise the bracket goes on a line of its own.
    if (s.Options.Format == ListFormat::Json) s.Out += s.AnyArea ? "\n]\n" : "]\n";
    PassOn(s);
}

void StartArea(ListState &s, std::uint16_t conference, std::uint16_t area,
               const AreaRecord &record) {
    s.AnyEntry = false;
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
        // The heading is dumped as a complete object, then loses its closing brace so that the
        // entries can be streamed into it: {"conference":1,"area":2,"name":"Games"} goes out as
        // {"conference":1,"area":2,"name":"Games","entries":[ and EndArea supplies the missing ]}.
        Json heading = {
            {"conference", conference}, {"area", area}, {"name", Utf8(record.Name.Text())}};
        std::string text = heading.dump();
        text.pop_back(); // the entries go inside
        s.Out += text;
        s.Out += ",\"entries\":[";
        break;
    }
    case ListFormat::Csv:
        break;
    }
    // Set only after the separators above have read it, so the first area gets no comma or blank
    // line before it.
    s.AnyArea = true;
    PassOn(s);
}

void EndArea(ListState &s) {
    if (s.Options.Format == ListFormat::Json) s.Out += s.AnyEntry ? "\n]}" : "]}";
    PassOn(s);
}

void ListEntry(ListState &s, std::uint16_t conference, std::uint16_t area, const AreaRecord &record,
               std::int64_t number, const FileRecord &entry) {
    const bool raw = s.Options.Cp437;
    switch (s.Options.Format) {
    case ListFormat::Text: {
        // Room for the longest line: every text at its longest in UTF-8.
        constexpr std::size_t Most = NameColumn + 15 * Utf8Bytes + 24 + 14 + 80 * Utf8Bytes + 1;
        // The Put functions get no end of the buffer, so Most has to cover the whole row; a column
        // added or widened below must be added there too. Out must be empty here, as PassOn leaves
        // it, or its text would land behind this row.
        char *const start = OutputRoom(s.Output, Most);
        char *at = PutBoardText(start, entry.DosName.View(), raw);
        // Padded by characters, not by the bytes a glyph takes in UTF-8.
        const std::size_t shown = entry.DosName.Size();
        // FILE.ZIP, 8 characters, gets 5 blanks to reach column 13. A name of 12 or more gets a
        // single blank, which also keeps the unsigned subtraction from wrapping when the name is
        // longer than the column.
        at = std::fill_n(at, shown < NameColumn - 1 ? NameColumn - shown : 1, ' ');
        at = PutNumberIn(at, entry.ByteSize.Get(), SizeColumn);
        *at++ = ' ';
        *at++ = ' ';
        at = PutDateText(at, entry.UploadStamp.Get());
        *at++ = ' ';
        *at++ = ' ';
        at = PutBoardText(at, entry.Description.View(), raw);
        *at++ = '\n';
        CommitOutput(s.Output, at);
        break;
    }
    case ListFormat::Csv:
        AppendNumber(s.Out, conference);
        s.Out += ',';
        AppendNumber(s.Out, area);
        s.Out += ',';
        AppendCsvField(s.Out, record.Name.Text(), raw);
        s.Out += ',';
        AppendNumber(s.Out, number);
        s.Out += ',';
        AppendCsvField(s.Out, entry.DosName.Text(), raw);
        s.Out += ',';
        AppendCsvField(s.Out, entry.FilePath.Text(), raw);
        s.Out += ',';
        AppendNumber(s.Out, entry.ByteSize.Get());
        s.Out += ',';
        s.Out += IsoDate(entry.UploadStamp.Get());
        s.Out += ',';
        AppendCsvField(s.Out, entry.Description.Text(), raw);
        s.Out += '\n';
        break;
    case ListFormat::Json: {
        s.Out += s.AnyEntry ? ",\n" : "\n";
        const Json j = {{"record", number},
                        {"dos_name", Utf8(entry.DosName.Text())},
                        {"file_path", Utf8(entry.FilePath.Text())},
                        {"size", entry.ByteSize.Get()},
                        {"uploaded", IsoDate(entry.UploadStamp.Get())},
                        {"description", Utf8(entry.Description.Text())}};
        s.Out += j.dump();
        break;
    }
    }
    s.AnyEntry = true;
    PassOn(s);
}

void ListArea(ListState &s, std::uint16_t conference, std::uint16_t area,
              const AreaRecord &record) {
    // The heading goes out before the data file is tried, so an area without one still appears,
    // with no entries.
    StartArea(s, conference, area, record);
    DataFileReading &reading = s.Reading;
    const std::string name = DataFileName(record);
    if (!OpenDataFileReading(name, reading)) {
        // Told on standard error, which keeps the listing parseable, and the exit status is not
        // changed by it. When no file name could be formed, the DataPath is shown as the area
        // record holds it.
        std::fprintf(
            stderr, "vfedit list: conference %u, area %u: no data file %s\n", unsigned{conference},
            unsigned{area},
            BoardText(name.empty() ? record.DataPath.Text() : name, s.Options.Cp437).c_str());
        EndArea(s);
        return;
    }
    if (s.Options.OfflineOnly) {
        FileStand stand;
        StartAreaFiles(s.Files, record.FilePath.Text(), stand);
    }
    std::size_t count = 0;
    while (ReadNextRecords(reading, count)) {
        // Next already stands behind the block just read: with Next at 300 and a count of 100, the
        // block's first record is 200.
        const std::int64_t first = reading.Next - static_cast<std::int64_t>(count);
        for (std::size_t k = 0; k < count; ++k) {
            const FileRecord &entry = reading.Block[k];
            // Every stand but Opens counts as offline, not just a missing file. Records passed
            // over keep their numbers, so the listed ones can have gaps.
            if (s.Options.OfflineOnly &&
                LookUpEntryFile(s.Files, entry.FilePath.Text(), entry.DosName.Text()).Stand ==
                    FileStand::Opens)
                continue;
            ListEntry(s, conference, area, record, first + static_cast<std::int64_t>(k), entry);
        }
    }
    CloseDataFileReading(reading);
    EndArea(s);
}

} // namespace

int RunListCommand(const ListOptions &options) {
    ReportRuntimeErrorsOnStandardError("vfedit list");
    ListState s{options};
    StartListing(s);
    for (std::uint16_t conference = 1; conference <= ConferenceCount; ++conference) {
        // A filter left at zero lets every conference through; the area filter below works the
        // same way.
        if (options.Conference && conference != options.Conference) continue;
        AreaDirContents contents;
        ReadConferenceAreas(conference, contents);
        for (std::size_t k = 0; k < contents.Areas.size(); ++k) {
            const auto area = static_cast<std::uint16_t>(k + 1);
            if (options.Area && area != options.Area) continue;
            ListArea(s, conference, area, contents.Areas[k]);
        }
    }
    // Reached even when the filters matched nothing, so the JSON is still a complete document.
    EndListing(s);
    std::string problem;
    if (!FinishOutput(s.Output, problem)) {
        std::fprintf(stderr, "vfedit list: %s\n", problem.c_str());
        return 2;
    }
    return 0;
}
