// The board writer (tests/board_writer) run beside the editor or a command:
// started in the background with its stdout on a pipe that the test reads
// line by line, so it can wait for a lock to be held or for the uploads to be
// under way; stderr goes to the test's own. One still running when the test
// ends is killed and reaped.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// Long enough for a loaded machine; a wait that passes it fails the test.
constexpr std::chrono::milliseconds BoardWriterDeadline{30000};

// As the build made it, unless BOARD_WRITER_BINARY in the environment names another.
std::string BoardWriterBinary();

struct BoardWriter {
    int Pid = -1;
    int Out = -1;      // the read end of its stdout
    std::string Lines; // its stdout so far
    std::string Problem;

    BoardWriter() = default;
    ~BoardWriter();
    BoardWriter(const BoardWriter &) = delete;
    BoardWriter &operator=(const BoardWriter &) = delete;

    bool Start(const std::vector<std::string> &arguments);
    // Reads its stdout until a whole line equal to line has come; false when
    // it ends first or the deadline passes.
    bool WaitForLine(std::string_view line,
                     std::chrono::milliseconds deadline = BoardWriterDeadline);
    // Reads its stdout to the end and reaps it; status as RunCommand gives it.
    bool WaitForEnd(int &status, std::chrono::milliseconds deadline = BoardWriterDeadline);
};
