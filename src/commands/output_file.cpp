/*
 * Replaces a file by writing a new one beside it and renaming that over the old. StartOutputFile
 * opens the new file and sets the signal handler, the caller writes to Fd, and FinishOutputFile or
 * AbandonOutputFile ends the work. Fd is -1 once closed and Fresh is empty once nothing is left to
 * erase, so one clean-up serves every stage. The handler knows a single name, so one output file
 * may be under way at a time.
 */
#include "commands/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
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
    // "/all.txt" must give "/", as the part before its slash is empty.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "lists/all.txt" gives "lists/.all.txt.vfedit-" and 16 hex digits; staying in the directory keeps
// the later rename within it.
std::string FreshName(const std::string &path, std::mt19937_64 &random) {
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    char part[24];
    std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(random()));
    return path.substr(0, base) + "." + path.substr(base) + ".vfedit-" + part;
}

// The new file's name while it is written, for the end signals: a command
// ended by one leaves nothing of it. Written only while they are blocked.
char FreshForSignals[PATH_MAX] = {};
constexpr int EndSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT};
struct sigaction SignalsBefore[std::size(EndSignals)];

// Runs inside a signal, so it may call only what is allowed there, as unlink and raise are.
void EraseFreshAndEnd(int signal) {
    if (FreshForSignals[0] != '\0') ::unlink(FreshForSignals);
    // The action is the default again, and the signal, blocked until this
    // returns, ends the program as it would have.
    ::raise(signal);
}

void WatchEndSignals(const std::string &fresh) {
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    // A name too long for the buffer is not watched, and the signals keep their actions.
    if (fresh.size() < sizeof FreshForSignals) {
        std::memcpy(FreshForSignals, fresh.c_str(), fresh.size() + 1);
        struct sigaction erase = {};
        erase.sa_handler = EraseFreshAndEnd;
        // Puts the default action back before the handler runs; without it the raise would call
        // the handler again.
        erase.sa_flags = SA_RESETHAND;
        sigfillset(&erase.sa_mask);
        for (std::size_t k = 0; k < std::size(EndSignals); ++k)
            ::sigaction(EndSignals[k], &erase, &SignalsBefore[k]);
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void UnwatchEndSignals() {
    // No name means no handler was set, so there are no earlier actions to restore.
    if (FreshForSignals[0] == '\0') return;
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    for (std::size_t k = 0; k < std::size(EndSignals); ++k)
        ::sigaction(EndSignals[k], &SignalsBefore[k], nullptr);
    FreshForSignals[0] = '\0';
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool Fail(OutputFile &file, std::string &problem, const std::string &doing) {
    // Saved first, since the close and unlink of the clean-up can change errno.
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
        // O_EXCL refuses any name already taken; 0600 keeps the unfinished file private until
        // FinishOutputFile sets its mode.
        file.Fd = HostOpen(file.Fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           0600);
        if (file.Fd >= 0) {
            WatchEndSignals(file.Fresh);
            return true;
        }
        // Only a taken name is worth another try.
        if (errno != EEXIST) break;
    }
    file.Fresh.clear(); // nothing of ours stands under it
    return Fail(file, problem, "write");
}

bool FinishOutputFile(OutputFile &file, std::string &problem) {
    struct stat old;
    const mode_t mode =
        ::lstat(file.Path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 0777 : 0644;
    // Flushed before the rename, so that a crash does not leave the name on a file whose data
    // never reached the disk.
    if (::fchmod(file.Fd, mode) != 0 || HostFsync(file.Fd) != 0)
        return Fail(file, problem, "write");
    const int fd = file.Fd;
    // Cleared before the result of close is known, so the clean-up cannot close the number twice.
    file.Fd = -1;
    if (::close(fd) != 0 && errno != EINTR) return Fail(file, problem, "write");
    if (HostRenameOver(file.Fresh.c_str(), file.Path.c_str()) != 0)
        return Fail(file, problem, "replace");
    // Only after the rename: until then a signal must still erase the new file.
    UnwatchEndSignals();
    file.Fresh.clear();
    // Renamed, the new file stands whatever the directory's flush says.
    static_cast<void>(HostFsyncDirectory(DirectoryOf(file.Path).c_str()));
    return true;
}

void AbandonOutputFile(OutputFile &file) {
    if (file.Fd >= 0) ::close(file.Fd);
    file.Fd = -1;
    // Erased before the handler is removed, so a signal in between still finds the name. After a
    // finished or abandoned file the whole call does nothing.
    if (!file.Fresh.empty()) ::unlink(file.Fresh.c_str());
    UnwatchEndSignals();
    file.Fresh.clear();
}
