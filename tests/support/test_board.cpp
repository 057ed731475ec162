/*
 * Builds a throwaway board directory for a test, fills it and reads it back. The TestBoard methods
 * take names below the board, turn them into host paths with Path, and throw when a file they
 * write cannot be written. The free functions make area and file records, rewrite a file without
 * replacing it, hand the board to an unprivileged user and take a picture of the whole tree that
 * can be compared with a later one.
 */
#include "support/test_board.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

TestBoard::TestBoard() {
    if (!MapDrive(Dir.Path, 'c', "..") || !MapDrive(Dir.Path, 'd', "../DRIVE_D"))
        throw std::runtime_error("cannot map the test board's drives");
}

bool TestBoard::Exists(const std::string &below) const {
    struct stat st;
    // lstat does not follow links, so a symbolic link exists even when its target does not.
    return lstat(Path(below).c_str(), &st) == 0;
}

void TestBoard::WriteAreas(int conference, const std::vector<AreaRecord> &areas) const {
    if (!WriteAreaDir(Path("areadir." + std::to_string(conference)), areas))
        throw std::runtime_error("cannot write an area directory file");
}

void TestBoard::WriteEntries(const std::string &below,
                             const std::vector<FileRecord> &entries) const {
    if (!WriteDataFile(Path(below), entries)) throw std::runtime_error("cannot write " + below);
}

void TestBoard::WriteFile(const std::string &below, std::size_t size) const {
    if (!WriteHostFile(Path(below), std::string(size, 'x')))
        throw std::runtime_error("cannot write " + below);
}

std::vector<FileRecord> TestBoard::ReadEntries(const std::string &below) const {
    return ReadDataFile(Path(below));
}

std::string TestBoard::ReadBytes(const std::string &below) const {
    return ReadHostFile(Path(below));
}

bool TestBoard::LinkToOtherFilesystem(const std::string &below) const {
    struct stat shm, here;
    // The device numbers tell whether /dev/shm really is another file system than the board's; if
    // it is not, or cannot be written, nothing is made.
    if (::stat("/dev/shm", &shm) != 0 || !S_ISDIR(shm.st_mode) || ::access("/dev/shm", W_OK) != 0 ||
        ::stat(Dir.Path.c_str(), &here) != 0 || shm.st_dev == here.st_dev)
        return false;
    auto made = std::make_unique<TempDir>("/dev/shm");
    std::error_code ignored;
    fs::create_directories(fs::path(Path(below)).parent_path(), ignored);
    if (::symlink(made->Path.c_str(), Path(below).c_str()) != 0) return false;
    // Elsewhere takes over the directory so that it outlasts this call. When the symlink fails,
    // made still owns it and removes it on return.
    Elsewhere.push_back(std::move(made));
    return true;
}

// Writes bytes over the start of the file, which stays the same inode and is not truncated:
// "abcdef" rewritten with "XY" becomes "XYcdef". With timePutBack the access and modification
// times are as before, and only the status-change time tells of the write.
bool RewriteInPlace(const std::string &path, const std::string &bytes, bool timePutBack) {
    struct stat was, now;
    if (::stat(path.c_str(), &was) != 0) return false;
    // A tick of that clock past its status change, seen on a file beside it.
    const std::string probe = path + ".clock";
    // File timestamps move in steps, so a write soon after the last change could get the same
    // status-change time. Each round writes the probe anew and compares its time, sleeping 1 ms in
    // between; after 1000 rounds the rewrite goes ahead regardless.
    for (int k = 0; k < 1000; ++k) {
        if (!WriteHostFile(probe, "tick") || ::stat(probe.c_str(), &now) != 0) return false;
        if (now.st_ctim.tv_sec != was.st_ctim.tv_sec || now.st_ctim.tv_nsec != was.st_ctim.tv_nsec)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::error_code ignored;
    fs::remove(probe, ignored);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::pwrite(fd, bytes.data(), bytes.size(), 0) == std::ssize(bytes);
    if (::close(fd) != 0 || !written) return false;
    // Set after the write and the close, since a write would move the modification time again.
    const struct timespec times[2] = {was.st_atim, was.st_mtim};
    return !timePutBack || ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

namespace {

constexpr uid_t Nobody = 65534;

} // namespace

// Does nothing unless the process is root. There is no way back afterwards, so it belongs in a
// child process.
void BecomeNobody() {
    if (geteuid() != 0) return;
    // The groups have to go before the user: after setuid the process has no right to change them.
    // Exit code 121 marks a step that failed.
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(121);
}

// Has to run while the process is still root, so before BecomeNobody. The walk does not yield the
// board directory itself, hence the separate call for it. lchown changes a link and not its
// target, and the walk does not enter linked directories, so what lies behind a link keeps its
// owner.
void GiveBoardToNobody(const TestBoard &board) {
    if (geteuid() != 0) return;
    std::error_code error;
    ::lchown(board.Dir.Path.c_str(), Nobody, Nobody);
    for (auto it = fs::recursive_directory_iterator(board.Dir.Path, error);
         it != fs::recursive_directory_iterator(); it.increment(error))
        ::lchown(it->path().c_str(), Nobody, Nobody);
}

// Numbers from 1: area 2 is "Area 2" with the data name C:\DATA\A2. The areas share one files
// directory, and n = 0 gives an empty list.
std::vector<AreaRecord> NumberedAreas(int n) {
    std::vector<AreaRecord> areas;
    for (int i = 1; i <= n; ++i) {
        std::string k = std::to_string(i);
        areas.push_back(MakeArea("Area " + k, "C:\\FILES\\", "C:\\DATA\\A" + k));
    }
    return areas;
}

// Fields not named here keep the defaults of EntryFields.
FileRecord PlainEntry(const std::string &name, std::int32_t size, std::uint32_t uploaded) {
    return MakeEntry({.DosName = name,
                      .FilePath = "C:\\FILES\\",
                      .Description = "About " + name,
                      .ByteSize = size,
                      .UploadStamp = uploaded,
                      .ValidationStamp = uploaded});
}

// The values differ from field to field, so that one lost or swapped on the way shows up in a
// comparison.
EntryFields FullFields(const std::string &name, const std::string &filePath, std::int32_t size) {
    return {.DosName = name,
            .FilePath = filePath,
            .Description = "All of " + name,
            .ByteSize = size,
            .UploadStamp = Stamp(1994, 7, 12, 13, 14, 16),
            .ValidationStamp = Stamp(1994, 7, 13),
            .Uploader = "Sysop",
            .Password = "SECRET",
            .FullName = "Long " + name,
            .PrivateFor = "Someone",
            .Points = -1,
            .Downloads = 77,
            .ValidationPoints = 5,
            .DiskNumber = 2,
            .DiskCount = 3,
            .Reserved1 = 0xA1,
            .Reserved2 = 0xA2};
}

FileRecord FullEntry(const EntryFields &fields) {
    FileRecord entry = MakeEntry(fields);
    // The filler goes in after the texts, because it depends on where each of them ends.
    FillBehindTexts(entry, 0xB1);
    return entry;
}

FileRecord FullEntry(const std::string &name, const std::string &filePath, std::int32_t size) {
    return FullEntry(FullFields(name, filePath, size));
}

// Each text field gets a filler byte of its own, so bytes carried from one field into another can
// be told apart: from 0xB1, Uploader has 0xB1 and PrivateFor 0xB7.
void FillBehindTexts(FileRecord &entry, std::uint8_t first) {
    FillBehind(entry.Uploader, first);
    FillBehind(entry.DosName, static_cast<std::uint8_t>(first + 1));
    FillBehind(entry.Password, static_cast<std::uint8_t>(first + 2));
    FillBehind(entry.FilePath, static_cast<std::uint8_t>(first + 3));
    FillBehind(entry.Description, static_cast<std::uint8_t>(first + 4));
    FillBehind(entry.FullName, static_cast<std::uint8_t>(first + 5));
    FillBehind(entry.PrivateFor, static_cast<std::uint8_t>(first + 6));
}

// Pictures are equal when the names, file bytes and link targets are; owners, modes and times are
// not part of them.
std::map<std::string, std::string> BoardPicture(const TestBoard &board) {
    std::map<std::string, std::string> picture;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(board.Dir.Path, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        // The name keeps its leading slash, as in "/DATA/A1"; ReadBytes below gets it without.
        const std::string name = it->path().string().substr(board.Dir.Path.size());
        // symlink_status describes the link itself; status would describe its target, and a link
        // would pass for a file or directory.
        const fs::file_status status = it->symlink_status(error);
        if (fs::is_symlink(status))
            picture[name] = "link to " + fs::read_symlink(it->path(), error).string();
        else if (fs::is_regular_file(status))
            picture[name] = board.ReadBytes(name.substr(1));
        else if (fs::is_directory(status))
            picture[name] = "directory";
        else
            picture[name] = "special file";
    }
    return picture;
}
