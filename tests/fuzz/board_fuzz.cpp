// The fuzz entry: one input is a DOS path, an area directory file and a data
// file, fed through what reads them — LoadAreaDir, OpenDataFile and the file
// table, every row text (AreaRowText, FileRowText in its three views,
// DestAreaRowText, OfflineRowText) and DOS path resolution (the path itself,
// each area's DataPath and FilePath, each entry's FilePath + DosName, and a
// directory search). Nothing here may end the program: an input that makes it
// stop, crash or trip a sanitizer is a fault.
//
// Input: one byte n, n bytes of DOS path; two bytes m (little-endian), m bytes
// of area directory file; the rest is the data file. A short input leaves the
// later parts empty.
//
// Built with clang's libFuzzer by `make fuzz`; built with g++ into test_robust,
// whose replay test runs it over every file kept in tests/fuzz.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/area_dir.h"
#include "board/data_file.h"
#include "board/file_table.h"
#include "board/offline_table.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/find.h"
#include "dos/string_table.h"
#include "fuzz_dir.h"
#include "mkboard/board.h"
#include "screens/areas/area_list.h"
#include "screens/filebase/file_list.h"
#include "screens/transfer/destination.h"
#include "tui/console.h"

namespace {

// Rows read from the data file per input: enough to reach every view and the
// tables' cells, few enough to keep an input fast.
constexpr std::uint16_t RowsRead = 40;

// A board of its own in a temporary directory, the current one from here on:
// C: is the board, D: its DRIVE_D, with a few names for paths to find.
bool PrepareBoard() {
    const std::string dir = MakeFuzzDirectory("vfedit-fuzz");
    if (dir.empty()) return false;
    if (!MapDrive(dir, 'c', "..") || !MapDrive(dir, 'd', "../DRIVE_D")) return false;
    for (const char *file : {"FILES/A.ZIP", "FILES/SUB/B.ZIP", "DRIVE_D/FILES/C.ZIP", "NEW/D.TXT"})
        if (!WriteHostFile(dir + "/" + file, "x")) return false;
    if (chdir(dir.c_str()) != 0) return false;
    InitConsole();
    InitStringTables();
    CreateFileTable();
    CreateOfflineTable();
    return true;
}

std::string_view Take(const std::uint8_t *&data, std::size_t &size, std::size_t n) {
    if (n > size) n = size;
    std::string_view part(reinterpret_cast<const char *>(data), n);
    data += n;
    size -= n;
    return part;
}

// The sum keeps the compiler from dropping the work whose results go unused.
std::size_t Checksum = 0;

void Note(const std::string &text) {
    Checksum += text.size();
}

void ResolveAll(std::string_view dosPath) {
    std::string host;
    Checksum += ResolveDosPath(dosPath, host) ? host.size() : 0;
    Checksum += DosNameExists(dosPath) ? 1 : 0;
}

void SearchFor(std::string_view dosPath) {
    SearchRec found;
    std::uint16_t row = 1;
    for (bool more = FindFirst(std::string(dosPath) + "\\*.*", AttrAnyFile, found);
         more && row <= RowsRead; more = FindNext(found), ++row) {
        SetOfflineRow(row, found);
        Note(OfflineRowText(row));
    }
}

void LoadAreas(std::string_view areaBytes) {
    if (!WriteHostFile("areadir.1", areaBytes)) std::abort();
    if (!OpenAreaDir(AreaDirFile, "areadir.1")) return;
    AreaCount = LoadAreaDir(AreaDirFile, Areas);
    CloseDosFile(AreaDirFile);
    if (!OpenAreaDir(DestAreaDirFile, "areadir.1")) std::abort();
    const std::uint16_t destCount = LoadAreaDir(DestAreaDirFile, DestAreas);
    CloseDosFile(DestAreaDirFile);
    for (std::uint16_t n = 1; n <= AreaCount; ++n) {
        AreaTagged[n] = n % 2 == 0;
        Note(AreaRowText(n));
        const AreaRecord &area = Areas[n];
        ResolveAll(DataFileName(area));
        ResolveAll(area.FilePath.Text());
        Checksum += static_cast<std::size_t>(FreeSpaceOfPath(area.FilePath.Text()));
    }
    for (std::uint16_t n = 1; n <= destCount; ++n)
        Note(DestAreaRowText(n));
}

void LoadEntries(std::string_view dataBytes) {
    if (!WriteHostFile("FUZZ.dir", dataBytes)) std::abort();
    if (!OpenDataFile(DataFile, "C:\\FUZZ.dir")) return;
    FileRecord entry;
    std::uint16_t rows = 0;
    while (!DosFileAtEnd(DataFile) && rows < RowsRead) {
        ReadDosRecord(DataFile, &entry);
        ++rows;
        SetFileRow(rows, entry);
        if (rows % 3 == 0) SetTableText(FileTable, rows, FileColumnTag, "TRUE");
        ResolveAll(entry.FilePath.Text() + entry.DosName.Text());
        SearchRec offered;
        offered.Name = entry.DosName.Text();
        offered.Size = entry.ByteSize.Get();
        offered.Time = entry.UploadStamp.Get();
        SetOfflineRow(rows, offered);
        if (rows % 2 == 0) ToggleOfflineTag(rows);
        Note(OfflineRowText(rows));
    }
    CloseDosFile(DataFile);
    FileCount = static_cast<std::int16_t>(rows);
    for (std::uint16_t view = 0; view < 3; ++view) {
        ListMode = view;
        for (std::uint16_t row = 1; row <= rows; ++row)
            Note(FileRowText(row));
    }
    // Rows of this input only: the next one starts from untagged rows.
    for (std::uint16_t row = 1; row <= rows; ++row)
        SetTableText(FileTable, row, FileColumnTag, "FALSE");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const bool ready = PrepareBoard();
    if (!ready) std::abort();
    const std::size_t pathLength = size > 0 ? data[0] : 0;
    Take(data, size, 1);
    const std::string_view path = Take(data, size, pathLength);
    std::size_t areaLength = 0;
    if (size >= 2) areaLength = data[0] | static_cast<std::size_t>(data[1]) << 8;
    Take(data, size, 2);
    const std::string_view areaBytes = Take(data, size, areaLength);
    const std::string_view dataBytes = Take(data, size, size);

    ResolveAll(path);
    SearchFor(path);
    LoadAreas(areaBytes);
    LoadEntries(dataBytes);
    return 0;
}
