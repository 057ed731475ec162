/*
 * Turns what the run decides about areas and files into text lines or one JSON document. Text
 * lines are put out as they are reported and flushed by FlushAddReport, while JSON items gather in
 * strings, one for each kind, until EndAddReport joins them. EnterAddArea sets the place that the
 * following lines and items carry, so it has to be called before anything of an area is reported.
 * The counts are kept in both forms and end in the summary.
 */
#include "commands/add_report.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Converts whatever Raw says, because JSON is UTF-8 and dump() throws on a string that is not.
std::string Utf8(std::string_view cp437) {
    return BoardText(cp437, false);
}

Json PlaceJson(const AddReport &r) {
    return {{"conference", r.Conference}, {"area", r.Area}, {"area_name", Utf8(r.AreaName)}};
}

// Items are kept as finished text, one to a line, with the comma put before each but the first, so
// nothing has to be removed at the end.
void AddItem(std::string &items, const Json &item) {
    items += items.empty() ? "\n" : ",\n";
    items += item.dump();
}

// "added: conference 1, area 2 (Games): "
void StartLine(AddReport &r, std::string_view what) {
    std::string line(what);
    line += ": conference ";
    AppendNumber(line, r.Conference);
    line += ", area ";
    AppendNumber(line, r.Area);
    line += " (";
    AppendBoardText(line, r.AreaName, r.Raw);
    line += "): ";
    PutOutput(r.Output, line);
}

// Completes the line StartLine left open; the two calls belong together, with nothing put out
// between them.
void EndLine(AddReport &r, std::string_view cp437) {
    std::string line = BoardText(cp437, r.Raw);
    line += '\n';
    PutOutput(r.Output, line);
}

// Only 1 takes the singular: 0 gives "0 bytes", 1 gives "1 byte".
std::string Plural(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string JsonArray(const std::string &items) {
    return items.empty() ? "[]" : "[" + items + "\n]";
}

} // namespace

void EnterAddArea(AddReport &report, std::uint16_t conference, std::uint16_t area,
                  std::string_view areaName) {
    report.Conference = conference;
    report.Area = area;
    report.AreaName = areaName;
    // Cleared for each area, so that its first added entry counts the area.
    report.AreaAdded = false;
}

void ReportAdded(AddReport &r, const FileRecord &entry, std::int64_t size, std::int64_t record,
                 const AreaPlace *alsoIn) {
    ++r.AddedCount;
    // Counts an area once, however many entries it gets: three entries in one area raise
    // AddedCount by 3 and AreasAdded by 1.
    if (!r.AreaAdded) ++r.AreasAdded;
    r.AreaAdded = true;
    if (r.Json) {
        Json item = PlaceJson(r);
        // A dry run passes -1, since no record has been written, and the key is then left out.
        if (record >= 0) item["record"] = record;
        item["dos_name"] = Utf8(entry.DosName.Text());
        item["file"] = Utf8(FullDosName(entry));
        // The caller's size is that of the file as it was found; byte_size is what the entry
        // itself holds.
        item["size"] = size;
        item["byte_size"] = entry.ByteSize.Get();
        item["description"] = Utf8(entry.Description.Text());
        if (alsoIn) item["also_in"] = {{"conference", alsoIn->Conference}, {"area", alsoIn->Area}};
        AddItem(r.Added, item);
        return;
    }
    StartLine(r, r.DryRun ? "would add" : "added");
    std::string text = entry.DosName.Text() + ", " + Plural(size, "byte", "bytes") + ": ";
    // The filler stands in the text line only; the JSON item keeps the empty description.
    text += entry.Description.Size() ? entry.Description.Text() : "(no description)";
    if (alsoIn)
        text += " (also in conference " + std::to_string(alsoIn->Conference) + ", area " +
                std::to_string(alsoIn->Area) + ")";
    EndLine(r, text);
}

namespace {

// A line of something not added: an area skipped, or a file of it left.
void ReportNotAdded(AddReport &r, std::string_view what, std::string &items,
                    std::string_view dosName, std::string_view problem,
                    const std::string &message) {
    if (r.Json) {
        Json item = PlaceJson(r);
        // Skipped areas and notes pass no name and get no dos_name key. A text line shows neither
        // the name nor the problem word, so the message has to name the file itself.
        if (!dosName.empty()) item["dos_name"] = Utf8(dosName);
        item["problem"] = problem;
        item["message"] = Utf8(message);
        AddItem(items, item);
        return;
    }
    StartLine(r, what);
    EndLine(r, message);
}

} // namespace

void ReportSkipped(AddReport &r, std::string_view problem, const std::string &message) {
    // A skipped area or a left file makes the command's exit status 1, through these counts; a
    // note raises no count and leaves the status alone.
    ++r.SkippedCount;
    ReportNotAdded(r, "skipped", r.Skipped, "", problem, message);
}

void ReportLeft(AddReport &r, const std::string &dosName, std::string_view problem,
                const std::string &message) {
    ++r.LeftCount;
    ReportNotAdded(r, "left", r.Left, dosName, problem, message);
}

void ReportNote(AddReport &r, std::string_view problem, const std::string &message) {
    ReportNotAdded(r, "note", r.Notes, "", problem, message);
}

bool FlushAddReport(AddReport &report, std::string &problem) {
    // In JSON nothing is put out before EndAddReport, so there is nothing to flush and no failure
    // to tell.
    return report.Json || FinishOutput(report.Output, problem);
}

bool EndAddReport(AddReport &r, std::string &problem) {
    if (r.Json) {
        const Json summary = {{"added", r.AddedCount},
                              {"areas", r.AreasAdded},
                              {"skipped", r.SkippedCount},
                              {"left", r.LeftCount}};
        // Joined by hand because the arrays are already serialized text. A run that found nothing
        // still gives all the keys, with [] for each array.
        std::string out = "{\"dry_run\":";
        out += r.DryRun ? "true" : "false";
        out += ",\n\"added\":" + JsonArray(r.Added);
        out += ",\n\"skipped\":" + JsonArray(r.Skipped);
        out += ",\n\"left\":" + JsonArray(r.Left);
        out += ",\n\"notes\":" + JsonArray(r.Notes);
        out += ",\n\"summary\":" + summary.dump() + "}\n";
        PutOutput(r.Output, out);
        return FinishOutput(r.Output, problem);
    }
    // Three entries in one area and two files left read "Summary: 3 entries added in 1 area, 0
    // areas skipped, 2 files left".
    std::string line = r.DryRun ? "Summary (dry run, nothing changed): " : "Summary: ";
    line += Plural(r.AddedCount, r.DryRun ? "entry to add" : "entry added",
                   r.DryRun ? "entries to add" : "entries added");
    line += " in " + Plural(r.AreasAdded, "area", "areas");
    line += ", " + Plural(r.SkippedCount, "area", "areas") + " skipped, ";
    line += Plural(r.LeftCount, "file", "files") + " left\n";
    PutOutput(r.Output, line);
    return FinishOutput(r.Output, problem);
}
