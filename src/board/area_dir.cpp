/*
 * Reads area records from an open directory file into a table and derives data file names, drives
 * and free space from them. The file must be opened first, then handed to LoadAreaDir, which fills
 * the table from index 1. The path functions work on their argument alone and touch none of the
 * shared tables.
 */
#include "board/area_dir.h"

#include "board/file_record.h"
#include "dos/disk.h"

const std::string_view AreaDirNames[5] = {"areadir.1", "areadir.2", "areadir.3", "areadir.4",
                                          "areadir.5"};

AreaTable Areas;
std::uint16_t AreaCount = 0;
bool AreaTagged[MaxAreas + 1];
std::uint16_t SourceArea = 0;
AreaTable DestAreas;
DosFile AreaDirFile;
DosFile DestAreaDirFile;

namespace {

// Corrects the length in the record itself, so code that reads Length directly stays within the
// field too.
template <std::size_t N> void CutLength(ShortString<N> &text) {
    if (text.Length > N) text.Length = static_cast<std::uint8_t>(N);
}

} // namespace

bool OpenAreaDir(DosFile &file, std::string_view name) {
    return OpenDosFile(file, name, sizeof(AreaRecord));
}

bool OpenAreaDirToRead(DosFile &file, std::string_view name) {
    return OpenDosFileToRead(file, name, sizeof(AreaRecord));
}

std::uint16_t LoadAreaDir(DosFile &file, AreaTable &table) {
    std::uint16_t n = 1;
    while (!DosFileAtEnd(file) && n <= MaxAreas) {
        AreaRecord &area = table[n];
        ReadDosRecord(file, &area);
        CutLength(area.Name);
        CutLength(area.FilePath);
        CutLength(area.DataPath);
        ++n;
    }
    // n is the next free slot: an empty file gives 1 - 1 = 0, a full table 51 - 1 = 50.
    return static_cast<std::uint16_t>(n - 1);
}

std::string DataFileName(const AreaRecord &area) {
    const std::string path = area.DataPath.Text();
    // "" + ".dir" or "C:\DATA\" + ".dir" would be a name without a base, which
    // DOS has no file for; the empty name resolves to nothing.
    if (path.empty() || path.back() == '\\' || path.back() == '/' || path.back() == ':') return "";
    return path + ".dir";
}

int DriveOfPath(std::string_view filePath) {
    if (filePath.empty()) return -1;
    auto c = static_cast<unsigned char>(filePath[0]);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    // "c:\files" folds to 'C', 67 - 64 = 3; '1' is 49, below 64, and gives -1.
    return c < 64 ? -1 : c - 64;
}

std::int64_t FreeSpaceOfPath(std::string_view filePath) {
    const int drive = DriveOfPath(filePath);
    const std::int64_t root = drive < 0 ? -1 : DiskFree(drive);
    // A path without a usable drive ends here, before its directory is asked about.
    if (root < 0) return root;
    // The directory may be another disk mounted or linked into the drive.
    const std::int64_t directory = DirectoryFree(filePath);
    return directory >= 0 ? directory : root;
}

bool FilePathFitsEntry(const AreaRecord &area) {
    return area.FilePath.Size() <= decltype(FileRecord::FilePath)::Capacity;
}
