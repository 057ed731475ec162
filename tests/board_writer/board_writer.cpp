// board_writer: a data file written as a running board writes it, for the e2e
// tests that set the editor beside one. It honours the editor's locks as a DOS
// emulator that maps the board's file locking onto host locks does: before it
// changes bytes it takes an open-file-description write lock over them,
// waiting for as long as another holder keeps it (F_OFD_SETLKW), and lets go
// once they are written.
//
//   board_writer append FILE COUNT INTERVAL_MS [FIRST]
//       COUNT uploads, INTERVAL_MS apart: entries UP<n>.ZIP for n from FIRST
//       (1) on, each behind the last whole record as the file is under a lock
//       from that place to the end and beyond;
//   board_writer downloads FILE RECORD VALUE
//       a download: record RECORD (from 0) read and written back under a lock
//       over it, its Downloads set to VALUE;
//   board_writer hold FILE MILLISECONDS
//       a lock over the whole file and beyond its end, held for that long;
//   board_writer upload FILE UPLOAD DOSPATH BLOCKS BYTES INTERVAL_MS ENTER_MS
//       a caller's upload as it arrives: the host file UPLOAD made and written
//       in BLOCKS blocks of BYTES bytes, INTERVAL_MS apart ("wrote 1" ...,
//       then "whole"); then, unless ENTER_MS is "never", after that many ms
//       the board's own entry for it (DOSPATH its FilePath, its name upper-
//       cased, its size, "Entered by the board") appended ("entered").
//
// FILE is a host path. Each step's line on stdout ("appended UP00001.ZIP",
// "held", "released") comes once it is done; exit status 0, or 1 with what
// failed on stderr, 2 for a wrong command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "board/file_record.h"
#include "board_writer/upload_entry.h"

namespace {

constexpr off_t RecordBytes = sizeof(FileRecord);

[[noreturn]] void Fail(const std::string &what) {
    std::fprintf(stderr, "board_writer: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

void SetLock(int fd, short type, off_t start, off_t length) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    while (::fcntl(fd, F_OFD_SETLKW, &range) != 0)
        if (errno != EINTR) Fail("lock");
}

off_t WholeRecordsEnd(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) Fail("fstat");
    return st.st_size / RecordBytes * RecordBytes;
}

// The end is taken again under the lock: another writer may have moved it
// while this one waited, and the lock must cover the place written.
void Append(int fd, const FileRecord &entry) {
    for (;;) {
        const off_t end = WholeRecordsEnd(fd);
        SetLock(fd, F_WRLCK, end, 0);
        if (WholeRecordsEnd(fd) == end) {
            if (::pwrite(fd, &entry, RecordBytes, end) != RecordBytes) Fail("write");
            SetLock(fd, F_UNLCK, end, 0);
            return;
        }
        SetLock(fd, F_UNLCK, end, 0);
    }
}

void SetDownloads(int fd, long record, int value) {
    const off_t at = static_cast<off_t>(record) * RecordBytes;
    SetLock(fd, F_WRLCK, at, RecordBytes);
    FileRecord entry;
    if (::pread(fd, &entry, RecordBytes, at) != RecordBytes) Fail("read of that record");
    entry.Downloads.Set(static_cast<std::int16_t>(value));
    if (::pwrite(fd, &entry, RecordBytes, at) != RecordBytes) Fail("write");
    SetLock(fd, F_UNLCK, at, RecordBytes);
}

FileRecord BoardsEntry(const std::string &upload, const char *dosPath, off_t size) {
    std::string name = upload.substr(upload.rfind('/') + 1);
    for (char &c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return MakeEntry({.DosName = name,
                      .FilePath = dosPath,
                      .Description = "Entered by the board",
                      .ByteSize = static_cast<std::int32_t>(size),
                      .UploadStamp = Stamp(1996, 5, 2),
                      .ValidationStamp = Stamp(1996, 5, 2),
                      .Uploader = "A Caller"});
}

void Say(const std::string &line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Pause(long milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool Number(const char *text, long &value) {
    char *end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 0;
}

int Usage() {
    std::fprintf(stderr, "usage: board_writer append FILE COUNT INTERVAL_MS [FIRST]\n"
                         "       board_writer downloads FILE RECORD VALUE\n"
                         "       board_writer hold FILE MILLISECONDS\n"
                         "       board_writer upload FILE UPLOAD DOSPATH BLOCKS BYTES INTERVAL_MS "
                         "ENTER_MS\n");
    return 2;
}

void Upload(const char *dataFile, const std::string &upload, const char *dosPath, long blocks,
            long bytes, long interval, long enterAfter) {
    const int out = ::open(upload.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) Fail(upload);
    const std::string block(static_cast<std::size_t>(bytes), 'u');
    for (long n = 1; n <= blocks; ++n) {
        if (n > 1) Pause(interval);
        if (::write(out, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
            Fail("write of " + upload);
        Say("wrote " + std::to_string(n));
    }
    if (::close(out) != 0) Fail("close of " + upload);
    Say("whole");
    if (enterAfter < 0) return;
    Pause(enterAfter);
    const int fd = ::open(dataFile, O_RDWR | O_CLOEXEC);
    if (fd < 0) Fail(dataFile);
    Append(fd, BoardsEntry(upload, dosPath, static_cast<off_t>(blocks * bytes)));
    ::close(fd);
    Say("entered");
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4) return Usage();
    const std::string command = argv[1];
    if (command == "upload") {
        long blocks = 0, bytes = 0, interval = 0, enterAfter = -1;
        if (argc != 9 || !Number(argv[5], blocks) || !Number(argv[6], bytes) ||
            !Number(argv[7], interval) ||
            (std::strcmp(argv[8], "never") != 0 && !Number(argv[8], enterAfter)))
            return Usage();
        Upload(argv[2], argv[3], argv[4], blocks, bytes, interval, enterAfter);
        return 0;
    }
    long a = 0, b = 0, first = 1;
    if (!Number(argv[3], a) || (argc > 4 && !Number(argv[4], b)) ||
        (argc > 5 && !Number(argv[5], first)))
        return Usage();
    const int fd = ::open(argv[2], O_RDWR | O_CLOEXEC);
    if (fd < 0) Fail(argv[2]);
    if (command == "append" && (argc == 5 || argc == 6)) {
        for (long n = first; n < first + a; ++n) {
            if (n > first) Pause(b);
            const FileRecord entry = UploadEntry(n);
            Append(fd, entry);
            Say("appended " + entry.DosName.Text());
        }
    } else if (command == "downloads" && argc == 5) {
        SetDownloads(fd, a, static_cast<int>(b));
        Say("rewritten");
    } else if (command == "hold" && argc == 4) {
        SetLock(fd, F_WRLCK, 0, 0);
        Say("held");
        Pause(a);
        SetLock(fd, F_UNLCK, 0, 0);
        Say("released");
    } else {
        return Usage();
    }
    return ::close(fd) == 0 ? 0 : 1;
}
