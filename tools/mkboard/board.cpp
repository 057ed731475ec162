/*
 * Turns records, texts and sizes into host files and reads data files back. The record writers
 * copy their vector into one byte string and pass it to WriteHostFile, so a file on disk is the
 * structs' memory laid end to end, with no header or count; ReadDataFile takes it apart by the
 * same struct size. Filesystem calls take an error_code, and their refusals come back as false.
 */
#include "mkboard/board.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dos/date_time.h"

namespace fs = std::filesystem;

namespace {

bool MakeParent(const std::string &path) {
    std::error_code error;
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent, so there is no directory to make.
    if (parent.empty()) return true;
    fs::create_directories(parent, error);
    return !error;
}

template <typename Record>
bool WriteRecords(const std::string &path, const std::vector<Record> &records) {
    std::string bytes(records.size() * sizeof(Record), '\0');
    // An empty vector's data() may be null, so the copy is skipped; the file is still written,
    // with zero bytes.
    if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return WriteHostFile(path, bytes);
}

} // namespace

AreaRecord MakeArea(std::string_view name, std::string_view filePath, std::string_view dataPath) {
    AreaRecord area;
    // Cleared before the first Assign: the struct goes to disk whole, and bytes left unset would
    // hold whatever was on the stack.
    std::memset(&area, 0, sizeof area);
    area.Name.Assign(name);
    area.FilePath.Assign(filePath);
    area.DataPath.Assign(dataPath);
    return area;
}

FileRecord MakeEntry(const EntryFields &f) {
    FileRecord r;
    std::memset(&r, 0, sizeof r);
    r.Uploader.Assign(f.Uploader);
    r.UploadStamp.Set(f.UploadStamp);
    r.ValidationStamp.Set(f.ValidationStamp);
    r.DosName.Assign(f.DosName);
    r.Password.Assign(f.Password);
    r.FilePath.Assign(f.FilePath);
    r.Points.Set(f.Points);
    r.ByteSize.Set(f.ByteSize);
    r.Description.Assign(f.Description);
    r.Downloads.Set(f.Downloads);
    r.Reserved1 = f.Reserved1;
    r.Reserved2 = f.Reserved2;
    r.FullName.Assign(f.FullName);
    r.DiskNumber = f.DiskNumber;
    r.DiskCount = f.DiskCount;
    r.ValidationPoints.Set(f.ValidationPoints);
    r.PrivateFor.Assign(f.PrivateFor);
    return r;
}

std::uint32_t Stamp(int year, int month, int day, int hour, int minute, int second) {
    return PackTime(DateTime{year, month, day, hour, minute, second});
}

bool WriteAreaDir(const std::string &path, const std::vector<AreaRecord> &areas) {
    return WriteRecords(path, areas);
}

bool WriteDataFile(const std::string &path, const std::vector<FileRecord> &entries) {
    return WriteRecords(path, entries);
}

bool WriteHostFile(const std::string &path, std::string_view content) {
    if (!MakeParent(path)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A failed open leaves the stream failed and turns this write into a no-op, so the test below
    // catches it too.
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

bool MakeHostDir(const std::string &path) {
    std::error_code error;
    fs::create_directories(path, error);
    return !error;
}

bool WriteHostFileOfSize(const std::string &path, std::uint64_t size) {
    if (!MakeParent(path)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    // Sparse: a large sample file costs no disk.
    bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    // close stands first so that the descriptor is released even when ftruncate has failed.
    return ::close(fd) == 0 && ok;
}

bool MapDrive(const std::string &boardDir, char letter, const std::string &target) {
    std::error_code error;
    fs::path devices = fs::path(boardDir) / "dosdevices";
    fs::create_directories(devices, error);
    if (error) return false;
    // Resolved from dosdevices, as the link will be: "../DRIVE_D" makes DRIVE_D beside it.
    fs::create_directories(devices / target, error);
    if (error) return false;
    std::string name = std::string(1, static_cast<char>(std::tolower(letter))) + ":";
    // An existing link would make the symlink call fail on a second run over the same board. Only
    // the link is removed, not the directory behind it.
    fs::remove(devices / name, error);
    fs::create_directory_symlink(target, devices / name, error);
    return !error;
}

std::string ReadHostFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<FileRecord> ReadDataFile(const std::string &path) {
    std::string bytes = ReadHostFile(path);
    // The division drops a partial record at the end; an unreadable or empty file gives no
    // records.
    std::vector<FileRecord> records(bytes.size() / sizeof(FileRecord));
    if (!records.empty())
        std::memcpy(records.data(), bytes.data(), records.size() * sizeof(FileRecord));
    return records;
}
