/*
 * Reads the areas of every conference into one AddAreas, with the identities of the board
 * directory and of the chosen areas' directories, and then judges single areas against it.
 * ReadAddAreas therefore has to run before RefuseAddArea. An area is refused at the first test it
 * fails, with one line through ReportSkipped, which takes the conference and area from the report,
 * so EnterAddArea comes before these tests. An area that passes leaves its data file open for the
 * caller to close.
 */
#include "commands/add_areas.h"

#include "board/area_dir.h"
#include "board/data_file.h"
#include "board/offline_entry.h"

void ReadAddAreas(std::uint16_t conference, std::uint16_t area, AddAreas &areas) {
    areas.BoardKnown = IdentityOfDosName(".", areas.Board);
    areas.Directories.clear();
    for (std::uint16_t c = 1; c <= ConferenceCount; ++c) {
        AreaDirContents &contents = areas.Conferences[c - 1];
        // Read before the choice of conference is applied: the caller collects the board's data
        // files from all conferences, also when the run enters only one.
        ReadConferenceAreas(c, contents);
        if (conference && c != conference) continue;
        for (std::size_t k = 0; k < contents.Areas.size(); ++k) {
            const auto a = static_cast<std::uint16_t>(k + 1);
            const std::string path = contents.Areas[k].FilePath.Text();
            HostIdentity identity;
            // A path that is empty or yields no identity is left out here without a line;
            // RefuseAddArea tests the area's directory again when its turn comes.
            if ((area && a != area) || path.empty() || !IdentityOfDosName(path, identity)) continue;
            areas.Directories.push_back({identity, {c, a}, path});
        }
    }
}

namespace {

// True, with the area's line, when its paths make it one whose entries the
// board could not serve.
bool RefusePaths(AddReport &report, const AddAreas &areas, AreaPlace here, const AreaRecord &record,
                 const DosDirectory &dir) {
    const std::string filePath = record.FilePath.Text();
    // back() needs a path that is not empty; AddArea returns earlier for an empty one. With
    // FilePath C:\UP the file A.ZIP would be entered as C:\UPA.ZIP.
    if (filePath.back() != '\\') {
        ReportSkipped(report, "no-backslash",
                      "FilePath " + filePath +
                          " does not end in a backslash, so its entries would name other "
                          "files (" +
                          filePath + " followed by the file's name)");
        return true;
    }
    // Without BoardKnown there is no identity to compare with, so the test is passed over.
    if (areas.BoardKnown && dir.Identity == areas.Board) {
        ReportSkipped(report, "board-directory",
                      "FilePath " + filePath +
                          " names the board directory, whose files are the board's own");
        return true;
    }
    // Identities are compared, not paths, so two spellings of one directory still meet. The area's
    // own entry in the list is passed over by its place, and the first other match is the one
    // named.
    for (const AddAreas::Directory &other : areas.Directories) {
        if (other.Identity != dir.Identity ||
            (other.Place.Conference == here.Conference && other.Place.Area == here.Area))
            continue;
        ReportSkipped(report, "shared-directory",
                      "FilePath " + filePath + " names the directory of conference " +
                          std::to_string(other.Place.Conference) + ", area " +
                          std::to_string(other.Place.Area) + " too (FilePath " + other.FilePath +
                          "), so an upload there would be entered in both");
        return true;
    }
    return false;
}

} // namespace

bool SkipPartialDataFile(AddReport &report, DosFile &file, const std::string &name) {
    // The bytes behind the last whole record: three records and 10 bytes more give 10, an empty
    // file gives 0 and passes. EnterFound asks again, because the file may have changed since the
    // area was opened.
    const std::int64_t partial = DosFileBytes(file) % static_cast<std::int64_t>(sizeof(FileRecord));
    if (partial == 0) return false;
    ReportSkipped(report, "partial-record",
                  "data file " + name + " ends in a partial record of " + std::to_string(partial) +
                      " bytes; nothing added until it is mended (vfedit check names it)");
    return true;
}

bool RefuseAddArea(AddReport &report, const AddAreas &areas, EntryFiles &files, AreaPlace here,
                   const AreaRecord &record, DosFile &file) {
    const std::string filePath = record.FilePath.Text();
    // The tests down to the opening return directly, since no data file is open yet; after it, a
    // refusal has to reach the close at the end.
    if (!FilePathFitsEntry(record)) {
        ReportSkipped(report, "longer-than-50",
                      "FilePath " + filePath + " is " + std::to_string(filePath.size()) +
                          " characters, more than the 50 of an entry's FilePath");
        return true;
    }
    const std::string name = DataFileName(record);
    if (name.empty()) {
        ReportSkipped(report, "no-data-file",
                      "DataPath " + record.DataPath.Text() + " names no data file");
        return true;
    }
    if (!OpenDataFile(file, name)) {
        if (DosNameExists(name))
            ReportSkipped(report, "cannot-open",
                          "data file " + name + " cannot be opened for reading and writing");
        else
            ReportSkipped(report, "data-file-missing", "data file " + name + " is missing");
        return true;
    }
    FileStand stand = FileStand::NoDirectory;
    bool refused = false;
    if (!StartAreaFiles(files, filePath, stand)) {
        if (stand == FileStand::NoDrive)
            ReportSkipped(report, "no-drive",
                          "FilePath " + filePath + " names drive " + filePath.substr(0, 2) +
                              ", which is not mapped");
        else
            ReportSkipped(report, "no-directory",
                          "FilePath " + filePath + " names a directory that is not there");
        refused = true;
    }
    // The order of the || matters: AreaDirectory is asked for only when the directory was read,
    // and the first refusal stops the rest, so an area gets one line and counts once as skipped.
    refused = refused || RefusePaths(report, areas, here, record, AreaDirectory(files)) ||
              SkipPartialDataFile(report, file, name);
    if (refused) CloseDosFile(file);
    return refused;
}
