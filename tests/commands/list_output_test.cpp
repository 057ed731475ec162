// list --output FILE: the listing replaces FILE whole, through a new file
// beside it made exclusively; a reader meanwhile gets the old list whole, a
// failed write (a full filesystem, a read error of the board) leaves the old
// one byte for byte and nothing of the new.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "commands/list.h"
#include "commands/options.h"
#include "commands/report_board.h"
#include "support/run_command.h"
#include "support/seam_skip.h"

#ifdef VFEDIT_FAULT_SEAM
#include "host/fault_seam.h"
#endif

namespace {

namespace fs = std::filesystem;

// Checks what `list --output` leaves in a directory of its own, www, after success, failure and
// interruption. A case typically puts OldList in place, runs the command, then compares the file's
// bytes and the full set of names in www, so that a leftover temporary file shows. Moments inside
// the command are reached through the fault seam, which runs a hook or returns an error at the nth
// operation of a kind; without the seam in the build those tests are skipped. LongBoard makes the
// listing long enough to need several writes, which the cases at the second write rely on.
const std::string OldList = "the list of last night\r\n";

// A set gives sorted names whatever order the directory returns them in. Names beginning with a
// dot are included, which matters since the temporary file has such a name.
std::set<std::string> NamesIn(const std::string &dir) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t ModeOf(const std::string &path) {
    struct stat st;
    // lstat looks at the name itself, so a link left in place would show as a link and not as the
    // file it leads to. 0 stands for no such name and equals no expected mode, as those include
    // the file type.
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A board whose listing takes several of the output's writes.
struct LongBoard : CleanBoard {
    LongBoard() {
        // A line takes 41 characters up to the description, 56 for it and a line end: 98 bytes, so
        // 3000 entries come to 294000. Fewer entries or a shorter text could bring the listing
        // below the 262144 bytes asserted further down.
        for (int k = 0; k < 3000; ++k) {
            FileRecord entry =
                StampedEntry("F" + std::to_string(k) + ".ZIP", "C:\\FILES\\UTIL\\", k);
            entry.Description.Assign("An entry of a board whose listing takes a while to write");
            Util.push_back(entry);
        }
        // Written once after the loop; until then the entries are in memory only.
        Rewrite();
        MakeHostDir(Path("www"));
    }
};

TEST(ListOutput, ANewFileHas0644AndALinkAtTheNameIsReplacedNotFollowed) {
    struct Case {
        const char *Name;
        std::function<void(const TestBoard &)> Before;
        mode_t Mode;
    };
    // An old regular file passes its mode on, 0640 here. A link passes nothing on: the new file
    // gets 0644 as if there had been none, and the link's target keeps its bytes.
    const Case cases[] = {
        {"no list yet", [](const TestBoard &) {}, 0644},
        {"an old list of 0640",
         [](const TestBoard &b) {
             ASSERT_TRUE(WriteHostFile(b.Path("www/list.txt"), OldList));
             ASSERT_EQ(::chmod(b.Path("www/list.txt").c_str(), 0640), 0);
         },
         0640},
        {"a link to another file",
         [](const TestBoard &b) {
             ASSERT_TRUE(WriteHostFile(b.Path("www/other.txt"), OldList));
             // The target is relative to the link's own directory, so it is www/other.txt.
             ASSERT_EQ(::symlink("other.txt", b.Path("www/list.txt").c_str()), 0);
         },
         0644},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        LongBoard board;
        c.Before(board);
        // The same listing on standard output is the reference for the bytes in the file.
        const std::string listing = RunVfedit(board, {"list"}).Out;
        const CommandRun run = RunVfedit(board, {"list", "--output", "www/list.txt"});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(board.ReadBytes("www/list.txt"), listing);
        // Type and permissions are compared in one go, so a link at the name fails as surely as a
        // wrong mode.
        EXPECT_EQ(ModeOf(board.Path("www/list.txt")), S_IFREG | c.Mode);
        std::set<std::string> names = {"list.txt"};
        if (board.Exists("www/other.txt")) {
            names.insert("other.txt");
            EXPECT_EQ(board.ReadBytes("www/other.txt"), OldList);
        }
        EXPECT_EQ(NamesIn(board.Path("www")), names);
    }
}

TEST(ListOutput, AFileThatCannotBeMadeIsStatusTwoAndItsReason) {
    CleanBoard board;
    // The directory none does not exist, so not even the temporary file can be made. The message
    // still speaks of the name the user gave.
    const CommandRun run = RunVfedit(board, {"list", "--output", "none/list.txt"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "vfedit list: cannot write none/list.txt: No such file or directory; it "
                       "is left as it was\n");
}

// A mount namespace of the test's own, with a tmpfs of 64 KiB at dir, made
// full; false where this process may not make one.
bool MountFullFilesystem(const std::string &dir) {
    // Root gets a mount namespace directly. Another user needs a user namespace along with it, in
    // which the process holds the rights to mount.
    if (::unshare(CLONE_NEWNS) != 0) {
        // Read before unshare: inside a new user namespace without a mapping both calls would
        // return the overflow id instead of the user's own.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied, so
        // this comes first. Each stream is a temporary, closed at the end of its statement, which
        // keeps the writes in this order.
        std::ofstream("/proc/self/setgroups") << "deny";
        // Inside id, outside id, length: for user 1000 the line is "0 1000 1", making that one
        // user root within the namespace.
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Mounts are made private, recursively, before the tmpfs is added; otherwise it could spread
    // to the namespace the test came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        return false;
    // The old list goes in while there is room; FillUp takes the rest afterwards.
    return WriteHostFile(dir + "/list.txt", OldList);
}

void FillUp(const std::string &path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'f');
    // Ends at the first write that returns nothing or an error, here when the space is used up,
    // after 16 blocks at most. A failed open ends it at once, as a write to -1 fails. The file
    // stays, so the space stays taken.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

TEST(ListOutput, AFullFilesystemLeavesTheOldListAndIsStatusTwo) {
    LongBoard board;
    // The change of namespace holds for the whole process, so it is made in a child. The tmpfs can
    // be seen only from there, which is why the child prints its findings for the parent to
    // compare. 77 is its word for a namespace that could not be made, 3 for a command that did not
    // start.
    const CommandRun run = RunInChild(board.Dir.Path, [] {
        if (!MountFullFilesystem("www")) return 77;
        FillUp("www/filler");
        CommandRun list;
        if (!RunCommand({VfeditBinary(), "list", "--output", "www/list.txt"}, "", list.Status,
                        list.Out, list.Err))
            return 3;
        std::string names;
        for (const std::string &name : NamesIn("www"))
            names += name + " ";
        std::printf("%d\n%s\n%s%s", list.Status,
                    ReadHostFile("www/list.txt") == OldList ? "kept" : "changed", names.c_str(),
                    list.Err.c_str());
        return 0;
    });
    if (run.Status == 77) GTEST_SKIP() << "no mount namespace with a tmpfs can be made here";
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The names are sorted and each is followed by a blank; a temporary file left behind would
    // stand among them.
    EXPECT_EQ(run.Out, "2\nkept\nfiller list.txt vfedit list: cannot write www/list.txt: No space "
                       "left on device; it is left as it was\n");
}

#ifdef VFEDIT_FAULT_SEAM
// list --output list.txt in a child, with before run once before the nth
// operation of its kind.
CommandRun ListWith(const TestBoard &board, HostOperation kind, int nth,
                    std::function<void()> before, int error = 0) {
    return RunInChild(board.Dir.Path, [=] {
        ListOptions options;
        std::string problem;
        if (!ParseListOptions({"--output", "www/list.txt"}, options, problem)) return 3;
        // An error number makes the nth operation fail with it; 0 means that the hook runs
        // instead. With an error the hook is not used and may be null.
        if (error != 0)
            ArmFaultOn(kind, nth, error);
        else
            RunBeforeOperationOf(kind, nth, before);
        return RunListCommand(options);
    });
}
#endif

TEST(ListOutput, AReaderWhileItIsWrittenGetsTheOldListWhole) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    // Each moment comes before the rename has taken effect, the last one just before it, so a
    // reader must still find the old list.
    const struct {
        HostOperation Kind;
        int Nth;
    } moments[] = {{HostOperation::Write, 1},
                   {HostOperation::Write, 2},
                   {HostOperation::Fsync, 1},
                   {HostOperation::Rename, 1}};
    LongBoard board;
    const std::string listing = RunVfedit(board, {"list"}).Out;
    ASSERT_GT(listing.size(), std::size_t{1} << 18); // more than two of the output's writes
    for (const auto &m : moments) {
        SCOPED_TRACE(std::string(HostOperationName(m.Kind)) + " " + std::to_string(m.Nth));
        ASSERT_TRUE(WriteHostFile(board.Path("www/list.txt"), OldList));
        // The hook acts as the reader, inside the child and relative to the board's directory: it
        // copies what stands under the name at that moment to seen.txt.
        const CommandRun run = ListWith(board, m.Kind, m.Nth, [] {
            WriteHostFile("www/seen.txt", ReadHostFile("www/list.txt"));
        });
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(board.ReadBytes("www/seen.txt"), OldList);
        EXPECT_EQ(board.ReadBytes("www/list.txt"), listing);
        // The new list was made beside the old one, exclusively, following no link.
        const auto made = std::find_if(run.Opens.begin(), run.Opens.end(), [](const auto &open) {
            return (open.second & O_CREAT) != 0;
        });
        ASSERT_NE(made, run.Opens.end());
        EXPECT_EQ(fs::path(made->first).parent_path(), "www");
        // rfind with position 0 tests for a prefix; what follows it in the name is left open.
        EXPECT_EQ(fs::path(made->first).filename().string().rfind(".list.txt.vfedit-", 0), 0u);
        EXPECT_EQ(made->second & (O_EXCL | O_NOFOLLOW), O_EXCL | O_NOFOLLOW);
        EXPECT_EQ(NamesIn(board.Path("www")), (std::set<std::string>{"list.txt", "seen.txt"}));
    }
#endif
}

TEST(ListOutput, AFailureOnTheWayLeavesTheOldListAndNothingOfTheNew) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    // Failures of the output end with 2, a read error of the board with 100. ENOSPC strikes at the
    // second write, when part of the new list has already been written and has to be removed.
    const struct {
        const char *Name;
        HostOperation Kind;
        int Nth, Error, Status;
    } cases[] = {
        {"the disk fills up", HostOperation::Write, 2, ENOSPC, 2},
        {"the flush fails", HostOperation::Fsync, 1, EIO, 2},
        {"the rename is refused", HostOperation::Rename, 1, EACCES, 2},
        // The first read is areadir.1's, the second the first data file's.
        {"a read error of the board", HostOperation::Read, 2, EIO, 100},
    };
    LongBoard board;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteHostFile(board.Path("www/list.txt"), OldList));
        const CommandRun run = ListWith(board, c.Kind, c.Nth, nullptr, c.Error);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_EQ(board.ReadBytes("www/list.txt"), OldList);
        EXPECT_EQ(NamesIn(board.Path("www")), std::set<std::string>{"list.txt"});
        EXPECT_EQ(run.Err.rfind("vfedit list: ", 0), 0u) << run.Err;
        // One line end in the whole of standard error: the reason is given once, not again by a
        // later step of the clean-up.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
#endif
}

TEST(ListOutput, AnEndSignalWhileItIsWrittenLeavesNothingOfTheNewList) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    LongBoard board;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        ASSERT_TRUE(WriteHostFile(board.Path("www/list.txt"), OldList));
        // The signal comes before the second write, with the temporary file already made. Its
        // default action would end the process and leave that file behind, so the set of names
        // below shows that it was removed.
        const CommandRun run =
            ListWith(board, HostOperation::Write, 2, [signal] { ::raise(signal); });
        // For SIGTERM, 15, this is 143.
        EXPECT_EQ(run.Status, 128 + signal) << run.Err;
        EXPECT_EQ(board.ReadBytes("www/list.txt"), OldList);
        EXPECT_EQ(NamesIn(board.Path("www")), std::set<std::string>{"list.txt"});
    }
#endif
}

} // namespace
