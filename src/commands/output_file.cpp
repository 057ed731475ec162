#include "commands/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "host/host_call.h"

namespace {

// Names planted under every name tried are a refusal, not an endless search.
constexpr int NamesTried = 64;

std::string DirectoryOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FreshName(const std::string &path, std::mt19937_64 &random) {
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    char part[24];
    std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(random()));
    return path.substr(0, base) + "." + path.substr(base) + ".vfedit-" + part;
}

bool Fail(OutputFile &file, std::string &problem, const std::string &doing) {
    const int error = errno;
    AbandonOutputFile(file);
    problem = "cannot " + doing + " " + file.Path + ": " + std::strerror(error) +
              "; it is left as it was";
    return false;
}

} // namespace

bool StartOutputFile(const std::string &path, OutputFile &file, std::string &problem) {
    file = OutputFile{};
    file.Path = path;
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^ ::getpid());
    for (int tried = 0; tried < NamesTried; ++tried) {
        file.Fresh = FreshName(path, random);
        file.Fd = HostOpen(file.Fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           0600);
        if (file.Fd >= 0) return true;
        if (errno != EEXIST) break;
    }
    file.Fresh.clear(); // nothing of ours stands under it
    return Fail(file, problem, "write");
}

bool FinishOutputFile(OutputFile &file, std::string &problem) {
    struct stat old;
    const mode_t mode =
        ::lstat(file.Path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 0777 : 0644;
    if (::fchmod(file.Fd, mode) != 0 || HostFsync(file.Fd) != 0)
        return Fail(file, problem, "write");
    const int fd = file.Fd;
    file.Fd = -1;
    if (::close(fd) != 0 && errno != EINTR) return Fail(file, problem, "write");
    if (HostRenameOver(file.Fresh.c_str(), file.Path.c_str()) != 0)
        return Fail(file, problem, "replace");
    file.Fresh.clear();
    // Renamed, the new file stands whatever the directory's flush says.
    static_cast<void>(HostFsyncDirectory(DirectoryOf(file.Path).c_str()));
    return true;
}

void AbandonOutputFile(OutputFile &file) {
    if (file.Fd >= 0) ::close(file.Fd);
    file.Fd = -1;
    if (!file.Fresh.empty()) ::unlink(file.Fresh.c_str());
    file.Fresh.clear();
}
