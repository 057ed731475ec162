// vfedit add as cron runs it and as it is ended: no terminal and no
// environment, an end signal during a long reading or while an area's
// entries are appended, a file-size limit met in the middle of a record.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "commands/upload_board.h"
#include "mkboard/archives.h"
#include "mkboard/hostile_uploads.h"
#include "support/processes.h"
#include "support/run_command.h"
#include "support/seam_skip.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const ArchiveMember Diz{"FILE_ID.DIZ", "Doom v1.9 shareware\r\nid Software\r\n"};

// The built vfedit add in the board directory, started as cron starts it but
// with nothing at all in its environment: no terminal (a session of its own),
// standard input /dev/null, standard output the pipe whose end is returned.
pid_t StartAdd(const TestBoard &board, int &out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const std::string binary = VfeditBinary();
    const pid_t child = fork();
    if (child == 0) {
        const int input = open("/dev/null", O_RDONLY);
        if (setsid() < 0 || input < 0 || dup2(input, 0) < 0 || dup2(pipeEnds[1], 1) < 0 ||
            dup2(pipeEnds[1], 2) < 0 || chdir(board.Dir.Path.c_str()) != 0)
            _exit(120);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        char *const argv[] = {const_cast<char *>("vfedit"), const_cast<char *>("add"), nullptr};
        char *const envp[] = {nullptr};
        execve(binary.c_str(), argv, envp);
        _exit(127);
    }
    close(pipeEnds[1]);
    out = pipeEnds[0];
    return child;
}

std::int64_t SizeOf(const TestBoard &board, const std::string &below) {
    return static_cast<std::int64_t>(fs::file_size(board.Path(below)));
}

TEST(AddEnding, RunsWithNoTerminalAndNothingInItsEnvironment) {
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Uploads", "C:\\FILES\\UP\\", "C:\\DATA\\UP")});
    board.WriteEntries("DATA/UP.dir", {});
    ASSERT_TRUE(WriteArchive(board.Path("FILES/UP/DOOM.ZIP"), ArchiveKind::Zip, {Diz}));
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/UP/NOTES.TXT"), "notes"));
    ASSERT_TRUE(
        WriteHostFile(board.Path("FILES/UP/FILES.BBS"), "NOTES.TXT  The sysop's notes\r\n"));
    QuietUploads(board, "FILES");
    int out = -1;
    const pid_t add = StartAdd(board, out);
    ASSERT_GT(add, 0);
    const std::string said = ReadAndClose(out);
    int raw = 0;
    ASSERT_EQ(waitpid(add, &raw, 0), add);
    ASSERT_TRUE(WIFEXITED(raw)) << said;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << said;
    const std::string lead = "added: conference 1, area 1 (Uploads): ";
    EXPECT_EQ(said, lead + "DOOM.ZIP, " + std::to_string(SizeOf(board, "FILES/UP/DOOM.ZIP")) +
                        " bytes: Doom v1.9 shareware id Software\n" + lead +
                        "NOTES.TXT, 5 bytes: The sysop's notes\n"
                        "Summary: 2 entries added in 1 area, 0 areas skipped, 0 files left\n");
    const std::vector<FileRecord> entries = board.ReadEntries("DATA/UP.dir");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Description.Text(), "Doom v1.9 shareware id Software");
    EXPECT_EQ(entries[1].Description.Text(), "The sysop's notes");
}

// The processes the given one has started, and theirs, that still run.
std::vector<pid_t> DescendantsOf(pid_t parent) {
    std::vector<pid_t> found;
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                       "/children");
    for (pid_t pid; list >> pid;) {
        found.push_back(pid);
        for (pid_t below : DescendantsOf(pid))
            found.push_back(below);
    }
    return found;
}

// True once a descendant of add holds the file open, within the time.
bool ReadingUnderWay(pid_t add, const std::string &file, std::chrono::milliseconds within) {
    const auto until = Clock::now() + within;
    while (Clock::now() < until) {
        for (pid_t pid : DescendantsOf(add))
            if (HoldsOpen(pid, file)) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Every process left behind by the one ended comes to this one, the test,
// and is reaped here: true once none is left within the time.
bool NoDescendantLeft(const std::vector<pid_t> &seen, std::chrono::milliseconds within) {
    const auto until = Clock::now() + within;
    while (Clock::now() < until) {
        const pid_t reaped = waitpid(-1, nullptr, WNOHANG);
        if (reaped < 0 && errno == ECHILD) return true;
        if (reaped == 0) std::this_thread::sleep_for(10ms);
    }
    for (pid_t pid : seen)
        kill(-pid, SIGKILL);
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    return false;
}

TEST(AddEnding, AnEndSignalDuringALongReadingEndsItWithTheReaderGone) {
    TestBoard board;
    board.WriteAreas(1, {MakeArea("First", "C:\\FILES\\ONE\\", "C:\\DATA\\ONE"),
                         MakeArea("Second", "C:\\FILES\\TWO\\", "C:\\DATA\\TWO")});
    board.WriteEntries("DATA/ONE.dir", {});
    board.WriteEntries("DATA/TWO.dir", {});
    ASSERT_TRUE(WriteArchive(board.Path("FILES/ONE/DOOM.ZIP"), ArchiveKind::Zip, {Diz}));
    // Described in a moment, then the reading that runs to the deadline.
    ASSERT_TRUE(WriteArchive(board.Path("FILES/TWO/A.ZIP"), ArchiveKind::Zip, {Diz}));
    ASSERT_TRUE(WriteHostFile(board.Path("FILES/TWO/SLOW.TBZ"),
                              MakeHostileUpload(HostileUpload::Bzip2ZeroSkip)));
    QuietUploads(board, "FILES");

    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int out = -1;
    const pid_t add = StartAdd(board, out);
    ASSERT_GT(add, 0);
    // The first area's line, then the second area's reading under way.
    std::string said;
    char c = 0;
    while (said.find('\n') == std::string::npos && read(out, &c, 1) == 1)
        said += c;
    const bool underWay =
        ReadingUnderWay(add, fs::canonical(board.Path("FILES/TWO/SLOW.TBZ")).string(), 2500ms);
    const std::vector<pid_t> readers = DescendantsOf(add);
    const auto asked = Clock::now();
    kill(add, SIGTERM);
    int raw = 0;
    while (waitpid(add, &raw, 0) < 0 && errno == EINTR) {
    }
    const auto took = Clock::now() - asked;
    said += ReadAndClose(out);
    const bool noneLeft = NoDescendantLeft(readers, 2000ms);
    prctl(PR_SET_CHILD_SUBREAPER, 0);

    EXPECT_TRUE(underWay);
    ASSERT_TRUE(WIFSIGNALED(raw)) << said;
    EXPECT_EQ(WTERMSIG(raw), SIGTERM);
    EXPECT_LT(took, 1000ms);
    EXPECT_TRUE(noneLeft);
    EXPECT_EQ(said, "added: conference 1, area 1 (First): DOOM.ZIP, " +
                        std::to_string(SizeOf(board, "FILES/ONE/DOOM.ZIP")) +
                        " bytes: Doom v1.9 shareware id Software\n");
    const std::vector<FileRecord> first = board.ReadEntries("DATA/ONE.dir");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].DosName.Text(), "DOOM.ZIP");
    EXPECT_EQ(board.ReadBytes("DATA/TWO.dir"), "");
}

// Three files of the first area, and SIGTERM as soon as the first is in.
void TermAtFirstAppend(AddStep step, std::uint16_t, std::uint16_t area) {
    if (step == AddStep::Appended && area == 1) kill(getpid(), SIGTERM);
}

void WriteTwoAreas(const TestBoard &board) {
    board.WriteAreas(1, {MakeArea("First", "C:\\FILES\\ONE\\", "C:\\DATA\\ONE"),
                         MakeArea("Second", "C:\\FILES\\TWO\\", "C:\\DATA\\TWO")});
    board.WriteEntries("DATA/ONE.dir", {});
    board.WriteEntries("DATA/TWO.dir", {});
    for (const char *name :
         {"FILES/ONE/A.ZIP", "FILES/ONE/B.ZIP", "FILES/ONE/C.ZIP", "FILES/TWO/D.ZIP"})
        board.WriteFile(name, 10);
    QuietUploads(board, "FILES");
}

std::vector<FileRecord> FirstAreasEntries() {
    std::vector<FileRecord> entries;
    for (const char *name : {"A.ZIP", "B.ZIP", "C.ZIP"})
        entries.push_back(AddedEntry(name, "C:\\FILES\\ONE\\", 10, ClockStamp(0)));
    return entries;
}

TEST(AddEnding, AnEndSignalWhileAnAreaIsAppendedEndsItOnceTheAreaIsWhole) {
#ifndef VFEDIT_FAULT_SEAM
    // The run takes the add's step hook.
    GTEST_SKIP() << WithoutFaultSeam;
#endif
    TestBoard board;
    WriteTwoAreas(board);
    AddOptions options;
    options.Describe = false;
    const CommandRun run = RunAdd(board, options, TermAtFirstAppend);
    EXPECT_EQ(run.Status, 128 + SIGTERM) << run.Out << run.Err;
    const std::string lead = "added: conference 1, area 1 (First): ";
    EXPECT_EQ(run.Out, lead + "A.ZIP, 10 bytes: (no description)\n" + lead +
                           "B.ZIP, 10 bytes: (no description)\n" + lead +
                           "C.ZIP, 10 bytes: (no description)\n");
    EXPECT_EQ(board.ReadBytes("DATA/ONE.dir"), EntryBytes(FirstAreasEntries()));
    EXPECT_EQ(board.ReadBytes("DATA/TWO.dir"), "");
}

// The limit met in the second of the area's records: none of them stays.
TEST(AddEnding, AFileSizeLimitInTheMiddleOfARecordLeavesWholeRecords) {
    TestBoard board;
    WriteTwoAreas(board);
    AddOptions options;
    options.Describe = false;
    const CommandRun run = RunAdd(board, options, nullptr, [] {
        const rlimit limit{sizeof(FileRecord) + 100, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
    });
    EXPECT_EQ(run.Status, 101) << run.Out << run.Err;
    EXPECT_EQ(run.Err, "vfedit add: Runtime error 101\n");
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(board.ReadBytes("DATA/ONE.dir"), "");
    EXPECT_EQ(board.ReadBytes("DATA/TWO.dir"), "");
}

} // namespace
