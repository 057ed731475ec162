/*
 * Counts host operations as they are announced to FaultFires, and settles there whether one fails,
 * ends the process or is preceded by a test's action. The arming functions only fill file-wide
 * state, which FaultFires reads and advances in a fixed order: action, log, count, kill, fault.
 * The pretended lock error, the pretended free space, the kept opens and the log are separate from
 * it, and arming or disarming leaves them as they are.
 */
#ifdef VFEDIT_FAULT_SEAM

#include "host/fault_seam.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>

#include "host/host_call.h"

namespace {

struct FaultState {
    int Seen = 0;                      // operations of every kind
    int SeenOfKind = 0;                // operations of the armed kind
    int ArmedAt = 0;                   // 0: nothing armed
    std::optional<HostOperation> Kind; // none: any kind counts
    int Error = 0;
    std::size_t PartBytes = 0;
    int KillAt = 0; // 0: no kill armed
    int Fsyncs = 0;
    std::vector<int> DirectoryFlushes;
};

FaultState Fault;

// The other program's action, and whether it runs now.
struct ActionState {
    std::function<void()> Action;
    std::optional<HostOperation> Kind; // none: any kind counts
    int At = 0;
    int Seen = 0;
};
ActionState Before;
bool InAction = false;

void RunActionBefore(HostOperation kind) {
    // Seen rises only when an action is held and the kind matches, so the order of these tests
    // matters. With Kind Write and At 2, a write, an fsync and a write leave Seen at 1, 1 and 2,
    // and the action runs before the second write.
    if (!Before.Action || (Before.Kind && *Before.Kind != kind) || ++Before.Seen != Before.At)
        return;
    // Taken out and the slot cleared before the call, so that an action which sets up another one
    // does not have it wiped afterwards.
    const std::function<void()> action = std::move(Before.Action);
    Before = ActionState{};
    InAction = true;
    action();
    InAction = false;
}

int LogFile = -1;

std::string Canonical(const char *path) {
    // weakly_canonical accepts a path whose last parts do not exist yet, such as a file about to
    // be created; on an error the result is empty and the path is kept as given.
    std::error_code ignored;
    const std::filesystem::path canonical =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
    return canonical.empty() ? std::string(path) : canonical.string();
}

std::string PathOfOpenFile(int fd) {
    char link[PATH_MAX + 1];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    // readlink adds no ending zero, so the string is built from the length it returns.
    const ssize_t n = ::readlink(proc.c_str(), link, PATH_MAX);
    return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : "fd " + std::to_string(fd);
}

void LogOperation(HostOperation kind, const HostTarget &on) {
    if (LogFile < 0) return;
    std::string line = HostOperationName(kind);
    line += on.Directory ? "\tdir\t" : "\t-\t";
    line += on.Path ? Canonical(on.Path) : PathOfOpenFile(on.Fd);
    line += '\t';
    line += on.To ? Canonical(on.To) : "-";
    line += '\n';
    (void)!::write(LogFile, line.data(), line.size());
}

std::int64_t PretendedFree = -1;
int PretendedLockFailure = 0;
std::vector<OpenSeen> Opens;

} // namespace

void ArmFault(int operation, int error) {
    // Starting afresh makes the count run from now and drops an armed kill; a waiting action
    // stays.
    Fault = FaultState{};
    Fault.ArmedAt = operation > 0 ? operation : 0;
    Fault.Error = error;
}

void ArmFaultOn(HostOperation kind, int nth, int error, std::size_t partBytes) {
    // Must come first, as it resets the Kind and PartBytes set below.
    ArmFault(nth, error);
    Fault.Kind = kind;
    Fault.PartBytes = partBytes;
}

void DisarmFault() {
    Fault = FaultState{};
    Before = ActionState{};
}

void ArmKillAt(int operation) {
    Fault = FaultState{};
    Fault.KillAt = operation > 0 ? operation : 0;
}

int FileOperationsSeen() {
    return Fault.Seen;
}

const std::vector<int> &DirectoryFlushesSeen() {
    return Fault.DirectoryFlushes;
}

void NoteDirectoryFlush() {
    // Fsyncs is the number of the latest fsync counted, so this belongs after FaultFires has seen
    // that fsync.
    if (!InAction) Fault.DirectoryFlushes.push_back(Fault.Fsyncs);
}

void RunBeforeOperation(int nth, std::function<void()> action) {
    Before = ActionState{std::move(action), std::nullopt, nth, 0};
}

void RunBeforeOperationOf(HostOperation kind, int nth, std::function<void()> action) {
    Before = ActionState{std::move(action), kind, nth, 0};
}

void PretendLocksFail(int error) {
    PretendedLockFailure = error;
}

int PretendedLockError() {
    return PretendedLockFailure;
}

void PretendDiskFree(std::int64_t bytes) {
    PretendedFree = bytes;
}

bool PretendedDiskFree(std::int64_t &bytes) {
    bytes = PretendedFree;
    return PretendedFree >= 0;
}

void ForgetOpens() {
    Opens.clear();
}

const std::vector<OpenSeen> &OpensSeen() {
    return Opens;
}

void NoteOpen(const char *path, int flags) {
    Opens.push_back({path, flags});
}

void KeepOperationsIn(const std::string &hostPath) {
    if (LogFile >= 0) ::close(LogFile);
    LogFile = hostPath.empty()
                  ? -1
                  : ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

const char *HostOperationName(HostOperation kind) {
    switch (kind) {
    case HostOperation::Open:
        return "open";
    case HostOperation::Read:
        return "read";
    case HostOperation::Write:
        return "write";
    case HostOperation::Copy:
        return "copy";
    case HostOperation::Seek:
        return "seek";
    case HostOperation::Truncate:
        return "truncate";
    case HostOperation::Rename:
        return "rename";
    case HostOperation::Erase:
        return "erase";
    case HostOperation::Fsync:
        return "fsync";
    }
    return "?";
}

bool FaultFires(HostOperation kind, const HostTarget &on, std::size_t *partBytes) {
    if (InAction) return false;
    // Runs ahead of the count: an arming made by the action zeroes Seen, and this operation then
    // becomes number 1.
    RunActionBefore(kind);
    LogOperation(kind, on);
    ++Fault.Seen;
    if (kind == HostOperation::Fsync) ++Fault.Fsyncs;
    if (Fault.KillAt != 0 && Fault.Seen == Fault.KillAt) ::_exit(KilledExitCode);
    if (Fault.ArmedAt == 0) return false;
    if (Fault.Kind) {
        // SeenOfKind moves only on a matching kind. Armed on the second Fsync, the run write,
        // fsync, write, fsync fires at the fourth operation.
        if (*Fault.Kind != kind || ++Fault.SeenOfKind != Fault.ArmedAt) return false;
    } else if (Fault.Seen != Fault.ArmedAt) {
        return false;
    }
    // One failure per arming: what follows (an orderly end, a clean-up) runs as usual.
    Fault.ArmedAt = 0;
    const bool parts = kind == HostOperation::Write || kind == HostOperation::Copy;
    if (partBytes) *partBytes = parts ? Fault.PartBytes : 0;
    errno = Fault.Error;
    return true;
}

#endif
