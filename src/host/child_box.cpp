#include "host/child_box.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace {

// The kernel's Landlock interface by its numbers, of which Debian 12's
// headers know only the first two ABIs.
namespace Fs {
constexpr std::uint64_t Execute = 1ULL << 0, WriteFile = 1ULL << 1, ReadFile = 1ULL << 2,
                        ReadDir = 1ULL << 3, Refer = 1ULL << 13, Truncate = 1ULL << 14,
                        IoctlDev = 1ULL << 15;
constexpr std::uint64_t Reading = Execute | ReadFile | ReadDir;
} // namespace Fs
constexpr std::uint64_t NetBindTcp = 1, NetConnectTcp = 2;
constexpr std::uint64_t ScopeAbstractUnixSocket = 1, ScopeSignal = 2;

struct RulesetAttr {
    std::uint64_t HandledFs, HandledNet, Scoped;
};

// What the ABI lets a ruleset handle: every file right it has, TCP, and the
// scopes of signals and abstract sockets.
std::uint64_t HandledFsOf(int abi) {
    std::uint64_t rights = (1ULL << 13) - 1; // execute to making a symbolic link
    if (abi >= 2) rights |= Fs::Refer;
    if (abi >= 3) rights |= Fs::Truncate;
    if (abi >= 5) rights |= Fs::IoctlDev;
    return rights;
}

std::size_t AttrSizeOf(int abi) {
    if (abi >= 6) return sizeof(RulesetAttr);
    return abi >= 4 ? 2 * sizeof(std::uint64_t) : sizeof(std::uint64_t);
}

// A ruleset that handles what the ABI has of handledFs, no TCP and, with the
// scopes, no signal or abstract socket out of the box; -1 on failure.
int NewRuleset(int abi, std::uint64_t handledFs) {
    const RulesetAttr attr{handledFs & HandledFsOf(abi), NetBindTcp | NetConnectTcp,
                           ScopeAbstractUnixSocket | ScopeSignal};
    return static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, AttrSizeOf(abi), 0));
}

// rights on what fd is (a directory and what is below it, or a file);
// a file takes only the rights of a file.
bool AllowBeneath(int ruleset, int fd, std::uint64_t rights) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) rights &= Fs::Execute | Fs::ReadFile;
    landlock_path_beneath_attr beneath{};
    beneath.allowed_access = rights;
    beneath.parent_fd = fd;
    return syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) == 0;
}

// A path that is not there is no rule.
bool AllowPath(int ruleset, const std::string &path, std::uint64_t rights) {
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
    const bool added = AllowBeneath(ruleset, fd, rights);
    close(fd);
    return added;
}

bool Restrict(int ruleset) {
    const bool done = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                      syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return done;
}

// The system's programs, libraries and their data; /etc for the loader's
// cache, the users and the libraries' settings.
struct SystemPlace {
    const char *Path;
    std::uint64_t Rights;
};
constexpr SystemPlace SystemPlaces[] = {
    {"/usr", Fs::Reading}, {"/lib", Fs::Reading},  {"/lib64", Fs::Reading},
    {"/bin", Fs::Reading}, {"/sbin", Fs::Reading}, {"/etc", Fs::ReadFile | Fs::ReadDir},
};

// Seccomp. Every call not named fails with EPERM.
constexpr int Refused = EPERM;

// What a reading needs besides the calls with conditions below: reading its
// input and the system's files, memory, threads' bookkeeping, the clock, its
// own signals, starting lsar or unar and waiting for them, and its end.
constexpr const char *ReadingCalls[] = {
    "read",
    "pread64",
    "readv",
    "preadv",
    "preadv2",
    "lseek",
    "close",
    "fstat",
    "stat",
    "lstat",
    "newfstatat",
    "statx",
    "access",
    "faccessat",
    "faccessat2",
    "readlink",
    "readlinkat",
    "getcwd",
    "getdents64",
    "fstatfs",
    "statfs",
    "mmap",
    "munmap",
    "mprotect",
    "mremap",
    "brk",
    "madvise",
    "futex",
    "set_tid_address",
    "set_robust_list",
    "rseq",
    "arch_prctl",
    "getrandom",
    "clock_gettime",
    "clock_getres",
    "clock_nanosleep",
    "nanosleep",
    "gettimeofday",
    "time",
    "rt_sigaction",
    "rt_sigprocmask",
    "rt_sigreturn",
    "sigaltstack",
    "restart_syscall",
    "getpid",
    "gettid",
    "getppid",
    "getuid",
    "geteuid",
    "getgid",
    "getegid",
    "getgroups",
    "getresuid",
    "getresgid",
    "getpgrp",
    "getpgid",
    "getsid",
    "uname",
    "sysinfo",
    "getrusage",
    "times",
    "sched_yield",
    "sched_getaffinity",
    "getrlimit",
    "pipe",
    "pipe2",
    "dup",
    "dup2",
    "dup3",
    "poll",
    "ppoll",
    "select",
    "pselect6",
    "wait4",
    "waitid",
    "execve",
    "exit",
    "exit_group",
};

// What making a child and setting it up takes besides: the requests and
// answers on the socket, the child's session, working directory, descriptors,
// limits and box.
constexpr const char *ServerCalls[] = {
    "recvmsg",
    "sendmsg",
    "sendto",
    "setsid",
    "chdir",
    "close_range",
    "setrlimit",
    "prlimit64",
    "landlock_create_ruleset",
    "landlock_add_rule",
    "landlock_restrict_self",
};

// The prctl options a reading uses: the death signal its programs take,
// names, and what reads its own state.
constexpr int ReadingOptions[] = {PR_SET_PDEATHSIG, PR_GET_PDEATHSIG,   PR_SET_NAME,
                                  PR_GET_NAME,      PR_GET_DUMPABLE,    PR_CAPBSET_READ,
                                  PR_GET_SECCOMP,   PR_GET_NO_NEW_PRIVS};
constexpr int ServerOptions[] = {PR_SET_NO_NEW_PRIVS, PR_SET_SECCOMP};

// An open that could write, make or empty a file.
constexpr std::uint32_t WritingOpen =
    O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | (O_TMPFILE & ~O_DIRECTORY);
// A child in new namespaces (an unprivileged user namespace among them); and,
// for a reading, one given to its parent, out of its group's reach (the
// server makes its children so).
constexpr std::uint64_t NewNamespaces = CLONE_NEWNS | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET |
                                        CLONE_NEWIPC | CLONE_NEWUTS | CLONE_NEWCGROUP;
constexpr std::uint64_t ReadingRefusedClone = NewNamespaces | CLONE_PARENT;
// The fcntl commands of a descriptor's own state; none that has the kernel
// signal a process (F_SETOWN, F_SETSIG, F_NOTIFY, F_SETLEASE), nor locks.
constexpr int DescriptorCommands[] = {F_DUPFD, F_DUPFD_CLOEXEC, F_GETFD, F_SETFD, F_GETFL, F_SETFL};

// A call this architecture does not have is left out.
int CallNumber(const char *name) {
    return seccomp_syscall_resolve_name(name);
}

bool Allow(scmp_filter_ctx ctx, const char *name) {
    const int call = CallNumber(name);
    return call == __NR_SCMP_ERROR || seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 0) == 0;
}

bool AllowIf(scmp_filter_ctx ctx, const char *name, scmp_arg_cmp condition) {
    const int call = CallNumber(name);
    return call == __NR_SCMP_ERROR ||
           seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, call, 1, &condition) == 0;
}

bool Answer(scmp_filter_ctx ctx, const char *name, int error) {
    const int call = CallNumber(name);
    return call == __NR_SCMP_ERROR || seccomp_rule_add(ctx, SCMP_ACT_ERRNO(error), call, 0) == 0;
}

bool AddReadingRules(scmp_filter_ctx ctx, bool server) {
    bool added = true;
    for (const char *name : ReadingCalls)
        added = added && Allow(ctx, name);
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO})
        for (const char *name : {"write", "writev"})
            added = added && AllowIf(ctx, name, SCMP_A0_32(SCMP_CMP_EQ, fd));
    const std::uint64_t refusedClone = server ? NewNamespaces : ReadingRefusedClone;
    added = added && AllowIf(ctx, "open", SCMP_A1_32(SCMP_CMP_MASKED_EQ, WritingOpen, 0)) &&
            AllowIf(ctx, "openat", SCMP_A2_32(SCMP_CMP_MASKED_EQ, WritingOpen, 0)) &&
            AllowIf(ctx, "clone", SCMP_A0_64(SCMP_CMP_MASKED_EQ, refusedClone, 0));
    for (const int command : DescriptorCommands)
        added = added && AllowIf(ctx, "fcntl", SCMP_A1_32(SCMP_CMP_EQ, command));
    for (const int option : ReadingOptions)
        added = added && AllowIf(ctx, "prctl", SCMP_A0_32(SCMP_CMP_EQ, option));
    // Its own limits, read only.
    if (!server) {
        const scmp_arg_cmp own[] = {SCMP_A0_32(SCMP_CMP_EQ, 0), SCMP_A2_64(SCMP_CMP_EQ, 0)};
        const int call = CallNumber("prlimit64");
        added = added && (call == __NR_SCMP_ERROR ||
                          seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, call, 2, own) == 0);
    }
    // glibc starts a process with clone when clone3 is not there.
    return added && Answer(ctx, "clone3", ENOSYS) && Answer(ctx, "ioctl", ENOTTY);
}

bool AddServerRules(scmp_filter_ctx ctx) {
    bool added = AddReadingRules(ctx, true);
    for (const char *name : ServerCalls)
        added = added && Allow(ctx, name);
    for (const int option : ServerOptions)
        added = added && AllowIf(ctx, "prctl", SCMP_A0_32(SCMP_CMP_EQ, option));
    return added;
}

struct Filter {
    scmp_filter_ctx Ctx = seccomp_init(SCMP_ACT_ERRNO(Refused));
    ~Filter() { seccomp_release(Ctx); }
};

// The program of the filter, read back through a pipe that it fits in.
bool ExportFilter(scmp_filter_ctx ctx, std::vector<unsigned char> &program) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    bool whole = seccomp_export_bpf(ctx, ends[1]) == 0;
    close(ends[1]);
    program.clear();
    unsigned char block[4096];
    for (ssize_t n; whole && (n = read(ends[0], block, sizeof block)) != 0;) {
        if (n < 0) {
            whole = false;
            break;
        }
        program.insert(program.end(), block, block + n);
    }
    close(ends[0]);
    return whole && !program.empty() && program.size() % sizeof(sock_filter) == 0;
}

} // namespace

int LandlockAbi() {
#ifdef VFEDIT_BOX_WITHOUT_LANDLOCK
    return 0; // the tests' stand-in for a kernel without it
#else
    static const int abi = [] {
        const long version =
            syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
        return version > 0 ? static_cast<int>(version) : 0;
    }();
    return abi;
#endif
}

bool MakeReadingBox(const std::vector<std::string> &readable, ReadingBox &box) {
    LandlockAbi(); // asked now: the boxes to come may not ask
    box.Readable = readable;
    Filter filter;
    return filter.Ctx && AddReadingRules(filter.Ctx, false) && ExportFilter(filter.Ctx, box.Filter);
}

bool EnterServerBox() {
    if (const int abi = LandlockAbi()) {
        const int ruleset = NewRuleset(abi, ~Fs::Reading);
        if (ruleset < 0 || !Restrict(ruleset)) return false;
    }
    Filter filter;
    return filter.Ctx && AddServerRules(filter.Ctx) && seccomp_load(filter.Ctx) == 0;
}

bool EnterReadingBox(const ReadingBox &box, int input) {
    if (const int abi = LandlockAbi()) {
        const int ruleset = NewRuleset(abi, ~0ULL);
        if (ruleset < 0) return false;
        bool added = true;
        for (const SystemPlace &place : SystemPlaces)
            added = added && AllowPath(ruleset, place.Path, place.Rights);
        for (const std::string &path : box.Readable)
            added = added && AllowPath(ruleset, path, Fs::ReadFile);
        struct stat info {};
        if (fstat(input, &info) == 0 && S_ISREG(info.st_mode))
            added = added && AllowBeneath(ruleset, input, Fs::ReadFile);
        if (!added) {
            close(ruleset);
            return false;
        }
        if (!Restrict(ruleset)) return false;
    }
    sock_fprog program{};
    program.len = static_cast<unsigned short>(box.Filter.size() / sizeof(sock_filter));
    program.filter =
        reinterpret_cast<sock_filter *>(const_cast<unsigned char *>(box.Filter.data()));
    return program.len > 0 && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}
