/*
 * Counts findings and writes them out one at a time, as text grouped by place or as one JSON
 * object, so none has to be kept for the end. The caller runs StartFindings, then EnterPlace ahead
 * of a place's findings, WriteFinding for each of them, and EndFindings last; in JSON the first
 * and last calls write the brackets around the rest, so the order matters. The steps share the
 * FindingWriter: findings and summary are built in Out, passed to PutOutput and cleared, while
 * HeadingDue and AnyWritten decide what separates one piece from the next.
 */
#include "commands/findings.h"

#include <nlohmann/json.hpp>

#include "commands/output.h"

namespace {

using Json = nlohmann::ordered_json;

struct KindText {
    std::string_view Id;    // in the text and in JSON
    std::string_view Words; // in the summary
};

// The words fit the summary's line of 80 characters.
const KindText Kinds[FindingKinds] = {
    {"offline", "entries whose file is missing or will not open"},
    {"unlisted", "files in an area's directory without an entry"},
    {"cannot-enter", "files in an area's directory that cannot be entered"},
    {"name-twice", "DOS names entered twice in one area"},
    {"name-in-several-areas", "DOS names entered in several areas"},
    {"same-content", "files of one size and content in several places"},
    {"size", "entries whose ByteSize is not their file's size"},
    {"damage", "damaged records and files"},
    {"path", "paths naming no usable place, or another area's"},
    {"swap-file", "swap files left in the board directory"},
    {"interrupted", "operations interrupted, and their partial copies"},
    {"not-shown", "areas and entries the editor cannot show"},
    {"not-its-own", "the editor's own names holding something else"},
};

// The enum's value is the row in Kinds: Size is 6 and finds "size". A new kind therefore needs its
// row at the same position and FindingKinds raised; a row too few still compiles and leaves empty
// texts at the end.
const KindText &TextOf(FindingKind kind) {
    return Kinds[static_cast<int>(kind)];
}

// JSON goes through here whatever Raw says, because nlohmann's dump throws on a string that is not
// valid UTF-8.
std::string Utf8(std::string_view cp437) {
    return BoardText(cp437, false);
}

// Every finding is told as a sentence (each message begins as one): the
// stop at its end is added here.
std::string Sentence(std::string text) {
    if (!text.empty() && text.back() != '.' && text.back() != '?') text += '.';
    return text;
}

// Keys without a value are left out. Conference and area are unset at 0 but a record at -1, so
// record 0 is written.
Json PlaceJson(const Place &place) {
    Json j;
    if (place.Conference) j["conference"] = place.Conference;
    if (place.Area) j["area"] = place.Area;
    if (place.Record >= 0) j["record"] = place.Record;
    if (!place.File.empty()) j["file"] = Utf8(place.File);
    return j;
}

Json FindingJson(const FindingWriter &writer, const Finding &f) {
    Json j;
    j["kind"] = TextOf(f.Kind).Id;
    j["problem"] = f.Problem;
    if (f.At.Conference) j["conference"] = f.At.Conference;
    if (f.At.Area) {
        j["area"] = f.At.Area;
        // The name comes from the writer, not the finding, so EnterPlace must last have named the
        // area that f.At gives.
        j["area_name"] = Utf8(writer.AreaName);
    }
    if (f.At.Record >= 0) j["record"] = f.At.Record;
    if (!f.Name.empty()) j["name"] = Utf8(f.Name);
    if (!f.At.File.empty()) j["file"] = Utf8(f.At.File);
    if (!f.Field.empty()) j["field"] = f.Field;
    // An empty file's size of 0 is written; only -1 means there is none.
    if (f.Size >= 0) j["size"] = f.Size;
    if (f.Recorded >= 0) j["byte_size"] = f.Recorded;
    if (!f.Places.empty()) {
        Json places = Json::array();
        for (const Place &p : f.Places)
            places.push_back(PlaceJson(p));
        j["places"] = std::move(places);
    }
    j["message"] = Utf8(Sentence(f.Message));
    return j;
}

void WriteHeading(FindingWriter &w) {
    if (w.AnyWritten) w.Out += '\n';
    if (w.Conference == 0 && w.Area == 0) {
        w.Out += w.AreaName; // "Board directory" or "Across areas"
    } else {
        w.Out += "Conference ";
        AppendNumber(w.Out, w.Conference);
        // Area 0 is the conference itself, and its heading ends after the number: "Conference 2".
        if (w.Area) {
            w.Out += ", area ";
            AppendNumber(w.Out, w.Area);
            w.Out += ": ";
            AppendBoardText(w.Out, w.AreaName, w.Raw);
        }
    }
    w.Out += '\n';
}

void WriteTextSummary(FindingWriter &w) {
    const FindingCounts &c = w.Counts;
    if (w.AnyWritten) w.Out += '\n';
    w.Out += "Summary: ";
    AppendNumber(w.Out, c.Conferences);
    w.Out += c.Conferences == 1 ? " conference, " : " conferences, ";
    AppendNumber(w.Out, c.Areas);
    w.Out += c.Areas == 1 ? " area, " : " areas, ";
    AppendNumber(w.Out, c.Entries);
    w.Out += c.Entries == 1 ? " entry, " : " entries, ";
    AppendNumber(w.Out, c.Files);
    w.Out += c.Files == 1 ? " file checked: " : " files checked: ";
    AppendNumber(w.Out, c.Total());
    w.Out += c.Total() == 1 ? " finding\n" : " findings\n";
    for (int k = 0; k < FindingKinds; ++k) {
        w.Out += "  ";
        // The longest id, name-in-several-areas, has 21 characters, so a width of 22 keeps a blank
        // behind it.
        AppendPadded(w.Out, Kinds[k].Id, 22);
        // Without a comparison of contents a 0 would read as "no duplicates found", so this row
        // shows a dash, set to the same six places as a number.
        const bool compared = k != static_cast<int>(FindingKind::SameContent) || c.ContentCompared;
        if (compared)
            AppendNumberIn(w.Out, c.Of[k], 6);
        else
            w.Out += "     -";
        w.Out += "  ";
        w.Out += compared ? Kinds[k].Words : "not compared (use --content)";
        w.Out += '\n';
    }
}

void WriteJsonSummary(FindingWriter &w) {
    const FindingCounts &c = w.Counts;
    Json counts;
    for (int k = 0; k < FindingKinds; ++k) {
        const bool compared = k != static_cast<int>(FindingKind::SameContent) || c.ContentCompared;
        // Null tells a script that contents were not compared, where 0 says that nothing was
        // found.
        counts[std::string(Kinds[k].Id)] = compared ? Json(c.Of[k]) : Json(nullptr);
    }
    Json summary;
    summary["checked"] = {{"conferences", c.Conferences},
                          {"areas", c.Areas},
                          {"entries", c.Entries},
                          {"files", c.Files}};
    summary["counts"] = std::move(counts);
    summary["findings"] = c.Total();
    // Closes the array StartFindings opened: without findings it reads "[]" on one line, otherwise
    // the bracket gets its own. The last brace below closes the whole object.
    w.Out += w.AnyWritten ? "\n],\n\"summary\": " : "],\n\"summary\": ";
    w.Out += summary.dump();
    w.Out += "}\n";
}

} // namespace

std::int64_t FindingCounts::Total() const {
    std::int64_t total = 0;
    for (std::int64_t n : Of)
        total += n;
    return total;
}

void StartFindings(FindingWriter &writer) {
    if (writer.Json) PutOutput(writer.Output, "{\"findings\": [");
}

// Writes nothing itself: the heading waits for a first finding, so a place without one leaves no
// trace in the text. The name is copied, and for conference 0 with area 0 it is replaced by fixed
// words.
void EnterPlace(FindingWriter &writer, std::uint16_t conference, std::uint16_t area,
                std::string_view areaName, bool across) {
    writer.Conference = conference;
    writer.Area = area;
    writer.AreaName = conference == 0 && area == 0
                          ? std::string(across ? "Across areas" : "Board directory")
                          : std::string(areaName);
    writer.HeadingDue = true;
}

void WriteFinding(FindingWriter &w, const Finding &finding) {
    ++w.Counts.Of[static_cast<int>(finding.Kind)];
    if (w.Json) {
        // The comma goes before a finding, not after it, as no finding knows whether another
        // follows.
        w.Out += w.AnyWritten ? ",\n" : "\n";
        w.Out += FindingJson(w, finding).dump();
    } else {
        if (w.HeadingDue) WriteHeading(w);
        w.Out += "  ";
        w.Out += TextOf(finding.Kind).Id;
        w.Out += ": ";
        AppendBoardText(w.Out, Sentence(finding.Message), w.Raw);
        w.Out += '\n';
    }
    // Both flags change only once the piece is built: WriteHeading and the comma above need
    // AnyWritten as it stood before this finding.
    w.HeadingDue = false;
    w.AnyWritten = true;
    PutOutput(w.Output, w.Out);
    w.Out.clear();
}

void EndFindings(FindingWriter &writer) {
    if (writer.Json)
        WriteJsonSummary(writer);
    else
        WriteTextSummary(writer);
    PutOutput(writer.Output, writer.Out);
    writer.Out.clear();
}

std::string PlaceText(const Place &place) {
    std::string text = "conference " + std::to_string(place.Conference);
    if (place.Area) text += " area " + std::to_string(place.Area);
    if (place.Record >= 0) text += " (record " + std::to_string(place.Record) + ")";
    return text;
}
