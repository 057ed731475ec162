/*
 * Keeps one installed pair of hooks, a line writer and a finish, through which a stop writes its
 * last line and cleans up before the exit.
 */
#include "host/program_stop.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

ProgramStop Installed;
const char *StandardErrorProgram = nullptr;

void WriteOnStandardError(std::string_view line) {
    // Flushed first, so that output still buffered comes before the stop line where both streams
    // share a terminal.
    std::fflush(stdout);
    if (StandardErrorProgram) std::fprintf(stderr, "%s: ", StandardErrorProgram);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

} // namespace

void InstallProgramStop(const ProgramStop &stop) {
    Installed = stop;
}

// Only the pointer is kept, so the text of program must live until the last stop line.
void StopLinesToStandardError(const char *program, void (*finish)(int exitCode)) {
    StandardErrorProgram = program;
    Installed = ProgramStop{WriteOnStandardError, finish};
}

void StopLine(std::string_view line) {
    (Installed.WriteLine ? Installed.WriteLine : WriteOnStandardError)(line);
}

void EndProgram(int exitCode) {
    // Taken out first: an end during the finish must not come back here.
    auto finish = Installed.Finish;
    Installed.Finish = nullptr;
    if (finish) finish(exitCode);
    std::fflush(stdout);
    std::exit(exitCode);
}

void StopWithMessage(std::string_view message) {
    StopLine(message);
    EndProgram(1);
}
