// vfedit-describe: the description reader's own program, which the editor
// starts for the archives it reads (host/bounded_child.h sets its bounds). It
// reads the upload open as descriptor 3 and writes the raw bytes of its
// FILE_ID.DIZ or DESC.SDI member (member_name.h) to standard output.
//
//   vfedit-describe MEMBER-BYTES MEMBERS
//   vfedit-describe --serve
//
// Exit status 0 with the member's first MEMBER-BYTES bytes written; 1 when the
// upload is no archive read here or holds no such member that reads whole
// within MEMBERS members; 2 on wrong arguments; 126 when its box could not be
// entered. Every reading is in the box of host/child_box.h, GNUstep.conf
// (FindGnustepConfig) readable besides the system's files; it opens no file by name
// but the upload again (/dev/fd/3) for The Unarchiver's programs. With --serve
// it is the pre-started reader (host/child_server.h): each reading is a fresh
// child of the editor's, made by it with the same two arguments.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "describe/reader/libarchive_member.h"
#include "describe/reader/unar_member.h"
#include "describe/reader/upload_kind.h"
#include "describe/reader_config.h"
#include "host/child_server.h"

namespace {

constexpr int UploadFd = 3;

bool ReadNumber(const char *text, long long low, long long high, long long &value) {
    char *end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

bool WriteAll(const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// GNUstep's configuration for lsar and unar: the one the editor opened for
// this program as its kept file, else looked up beside it (reader_config.h);
// found before the box, in which the program's own place is not to be
// looked up.
std::string GnustepConfig;

std::string FindGnustepConfig() {
    struct stat kept {};
    if (fstat(HelperKeptFd, &kept) == 0 && S_ISREG(kept.st_mode))
        return "/proc/self/fd/" + std::to_string(HelperKeptFd);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    return FindReaderConfig(std::string(self, static_cast<std::size_t>(n)));
}

// The first bytes of the upload, which tell its kind.
std::string ReadHead() {
    std::string head(32, '\0');
    const ssize_t n = ::pread(UploadFd, head.data(), head.size(), 0);
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return head;
}

// One reading, in this process or in a child of the serving mode.
int ReadUpload(const std::vector<std::string> &args) {
    long long memberBytes = 0, members = 0;
    if (args.size() != 2 || !ReadNumber(args[0].c_str(), 1, 1 << 30, memberBytes) ||
        !ReadNumber(args[1].c_str(), 1, 1 << 30, members))
        return 2;
    ReaderLimits limits;
    limits.MemberBytes = static_cast<std::size_t>(memberBytes);
    limits.Members = static_cast<int>(members);
    std::string raw;
    const UploadKind kind = KindOfUpload(ReadHead());
    if (kind == UploadKind::Arj || kind == UploadKind::ArcOrZoo) {
        if (!ReadUnarMember(limits, kind == UploadKind::Arj, GnustepConfig, raw)) return 1;
    } else if (ReadLibarchiveMember(UploadFd, limits, kind == UploadKind::Zip, raw) !=
               ArchiveReading::Found) {
        return 1;
    }
    return WriteAll(raw) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    GnustepConfig = FindGnustepConfig();
    std::vector<std::string> readable;
    if (!GnustepConfig.empty()) readable.push_back(GnustepConfig);
    if (argc == 2 && std::strcmp(argv[1], ServeArgument) == 0)
        return ServeChildren(UploadFd, ReadUpload, readable);
    return RunBoxed(ReadUpload, std::vector<std::string>(argv + 1, argv + argc), readable);
}
