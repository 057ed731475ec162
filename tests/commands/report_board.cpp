/*
 * Builds the board the command tests start from, runs a function in a forked child and picks a
 * report's text apart. A board keeps its records in vectors, which are written to disk in one go,
 * so a test changes a vector and then writes the board again. The child's output, errors and noted
 * opens come back through temporary files or pseudo-terminals, read only after it has ended. The
 * report helpers all split at the first "Summary: ".
 */
#include "commands/report_board.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "mkboard/board.h"
#include "support/run_command.h"

#ifdef VFEDIT_FAULT_SEAM
#include "host/fault_seam.h"
#endif

const std::uint32_t BoardStamp = Stamp(1995, 3, 5, 10, 30, 2);

FileRecord StampedEntry(const std::string &name, const std::string &path, std::int32_t size) {
    return MakeEntry({.DosName = name,
                      .FilePath = path,
                      .ByteSize = size,
                      .UploadStamp = BoardStamp,
                      .ValidationStamp = BoardStamp});
}

FileRecord BoardEntry(const std::string &name, const std::string &path, std::int32_t size,
                      const std::string &description) {
    return MakeEntry({.DosName = name,
                      .FilePath = path,
                      .Description = description,
                      .ByteSize = size,
                      .UploadStamp = BoardStamp,
                      .ValidationStamp = BoardStamp,
                      .Uploader = "Sysop"});
}

namespace {

// The rewind is needed because a forked child shares the file's offset, which its writing leaves
// at the end. Takes over the file and closes it.
std::string ReadAll(std::FILE *file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

} // namespace

CleanBoard::CleanBoard() {
    Conference1 = {MakeArea("Utilities", "C:\\FILES\\UTIL\\", "C:\\DATA\\UTIL"),
                   MakeArea("Games", "D:\\GAMES\\", "C:\\DATA\\GAMES")};
    Conference2 = {MakeArea("Caf\x82 Corner", "C:\\FILES\\CAFE\\", "C:\\DATA\\CAFE")};
    Util = {BoardEntry("A.ZIP", "C:\\FILES\\UTIL\\", 100, "First utility"),
            BoardEntry("B.ZIP", "C:\\FILES\\UTIL\\", 200, "Second utility")};
    Games = {BoardEntry("C.ZIP", "D:\\GAMES\\", 300, "A game")};
    Cafe = {BoardEntry("D.ZIP", "C:\\FILES\\CAFE\\", 400, "Caf\x82 menu, \"daily\"")};
    Rewrite();
    // Rewrite writes only the records, so the files they describe are made here. The four sizes
    // differ, so no two files match by size until a test makes them.
    WriteFile("FILES/UTIL/A.ZIP", 100);
    WriteFile("FILES/UTIL/B.ZIP", 200);
    WriteFile("DRIVE_D/GAMES/C.ZIP", 300);
    WriteFile("FILES/CAFE/D.ZIP", 400);
}

void CleanBoard::Rewrite() const {
    WriteAreas(1, Conference1);
    WriteAreas(2, Conference2);
    WriteEntries("DATA/UTIL.dir", Util);
    WriteEntries("DATA/GAMES.dir", Games);
    WriteEntries("DATA/CAFE.dir", Cafe);
}

namespace {} // namespace

CommandRun RunInChild(const std::string &dir, const std::function<int()> &body, bool errTerminal,
                      bool outTerminal) {
    CommandRun run;
    std::FILE *out = std::tmpfile(), *err = std::tmpfile(), *opens = std::tmpfile();
    int errMaster = -1, errSlave = -1, outMaster = -1, outSlave = -1;
    termios raw{};
    // Without raw mode the terminal would turn each "\n" of the output into "\r\n".
    cfmakeraw(&raw);
    if (!out || !err || !opens ||
        (errTerminal && openpty(&errMaster, &errSlave, nullptr, nullptr, nullptr) != 0) ||
        (outTerminal && openpty(&outMaster, &outSlave, nullptr, &raw, nullptr) != 0))
        throw std::runtime_error("cannot make the child's files");
    // Text still buffered here would be copied into the child and written a second time by its own
    // flush.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // A body that hangs is killed by SIGALRM, which comes back as status 128 + 14 = 142.
        alarm(60);
        const int input = open("/dev/null", O_RDONLY);
        if (input < 0 || dup2(input, 0) < 0 || dup2(outTerminal ? outSlave : fileno(out), 1) < 0 ||
            dup2(errTerminal ? errSlave : fileno(err), 2) < 0 || chdir(dir.c_str()) != 0)
            _exit(120);
#ifdef VFEDIT_FAULT_SEAM
        ForgetOpens();
#endif
        const int status = body();
        // _exit does not flush stdio, so output still buffered would be lost.
        std::fflush(nullptr);
#ifdef VFEDIT_FAULT_SEAM
        for (const OpenSeen &seen : OpensSeen())
            std::fprintf(opens, "%d %s\n", seen.Flags, seen.HostPath.c_str());
        std::fflush(opens);
#endif
        // Leaves without the exit handlers and static destructors inherited from the test program.
        // Only the low eight bits of the status reach the parent.
        _exit(status);
    }
    // A master reports the end of output only once every copy of its slave is closed, the parent's
    // included.
    for (const int slave : {errSlave, outSlave})
        if (slave >= 0) close(slave);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // ReadAll closes the file it reads; a terminal's file is closed unread.
    run.Out = outTerminal ? ReadAndClose(outMaster) : ReadAll(out);
    run.Err = errTerminal ? ReadAndClose(errMaster) : ReadAll(err);
    if (outTerminal) std::fclose(out);
    if (errTerminal) std::fclose(err);
    std::istringstream lines(ReadAll(opens));
    int flags;
    std::string path;
    // Reads back "flags path" lines; getline takes the rest of the line, so a path with spaces
    // stays whole.
    while (lines >> flags && std::getline(lines >> std::ws, path))
        run.Opens.emplace_back(path, flags);
    return run;
}

// "x\n\nSummary: 1" gives "x\n"; a report without a summary comes back whole.
std::string FindingsPart(const std::string &report) {
    const std::size_t summary = report.find("Summary: ");
    std::string part = report.substr(0, summary == std::string::npos ? report.size() : summary);
    if (!part.empty() && part.back() == '\n' && summary != std::string::npos && summary > 0)
        part.pop_back(); // the blank line before the summary
    return part;
}

std::string SummaryPart(const std::string &report) {
    const std::size_t summary = report.find("Summary: ");
    return summary == std::string::npos ? "" : report.substr(summary);
}

int SummaryCount(const std::string &report, const std::string &kind) {
    std::istringstream lines(SummaryPart(report));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, count;
        // The kind must be the line's whole first word. stoi stops at the first non-digit, so "2,"
        // counts as 2, and a "-" gives -1, the same as a missing kind.
        if (words >> first >> count && first == kind) return count == "-" ? -1 : std::stoi(count);
    }
    return -1;
}
