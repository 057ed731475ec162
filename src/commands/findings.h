// What `vfedit check` finds, and how it writes it: as readable text, grouped
// under a heading per conference and area, or as JSON for scripts, one object
// per finding. Findings are written as they are found, so that the report of
// a large board keeps nothing but counts; the summary closes either form.
//
// Texts in a finding are the board's CP437 bytes; the writer shows them as
// UTF-8 unless raw (--cp437, text only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/output.h"

enum class FindingKind : std::uint8_t {
    Offline,     // an entry whose file is missing or cannot be opened
    Unlisted,    // a file in an area's directory with no entry there
    CannotEnter, // a file in an area's directory that no entry could name as it is
    NameTwice,   // a DOS name entered twice (or more) in one area
    NameAcross,  // a DOS name entered in several areas
    SameContent, // files of one size and one content in several places
    Size,        // an entry's ByteSize that differs from its file's size
    Damage,      // a partial record, a length byte beyond its field, a stamp of no real time ...
    Path,        // a FilePath or DataPath that names no usable place, or the place of another area
    SwapFile,    // a swap file left in the board directory
    Interrupted, // a standing plan of an operation, a partial copy of a move
    NotShown,    // what the editor cannot show: entries past the list's end, a conference
    NotItsOwn,   // a link, directory or FIFO under one of the program's own names
};
constexpr int FindingKinds = 13;

// Where a finding is: conference 0 for the board directory, area 0 for a
// conference's area directory file, record -1 for an area or a file.
struct Place {
    std::uint16_t Conference = 0;
    std::uint16_t Area = 0;
    std::int64_t Record = -1;
    std::string File{}; // a full DOS name, when the place is a file
};

struct Finding {
    FindingKind Kind = FindingKind::Damage;
    std::string_view Problem{}; // a short fixed word for scripts: "missing", "partial-record" ...
    Place At{};
    std::string Name{};          // an entry's or a file's DOS name
    std::string_view Field{};    // the record's field concerned
    std::int64_t Size = -1;      // a file's size
    std::int64_t Recorded = -1;  // an entry's ByteSize
    std::vector<Place> Places{}; // every place of a finding that has several
    std::string Message{};       // the finding in words: a sentence, its stop added when written
};

struct FindingCounts {
    std::int64_t Of[FindingKinds] = {};
    std::int64_t Conferences = 0, Areas = 0, Entries = 0, Files = 0;
    bool ContentCompared = false;
    std::int64_t Total() const;
};

struct FindingWriter {
    bool Json = false;
    bool Raw = false;
    FindingCounts Counts;
    ReportOutput Output;
    std::string Out; // being written
    // The heading of the place now being checked, written before its first finding.
    std::uint16_t Conference = 0, Area = 0;
    std::string AreaName;
    bool HeadingDue = false;
    bool AnyWritten = false;
};

void StartFindings(FindingWriter &writer);
// From now on findings are of this place (conference 0: the board directory;
// area 0: the conference itself; conference and area 0 with across: of several areas).
void EnterPlace(FindingWriter &writer, std::uint16_t conference, std::uint16_t area,
                std::string_view areaName, bool across = false);
void WriteFinding(FindingWriter &writer, const Finding &finding);
// The summary, and everything on its way to standard output (FinishOutput).
void EndFindings(FindingWriter &writer);

// "conference 1 area 2 (record 4)", the way places are written in messages.
std::string PlaceText(const Place &place);
