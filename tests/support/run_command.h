// Running a built program as the operator's shell would: where the built
// vfedit is (as the build made it, unless VFEDIT_BINARY in the environment
// names another), and a command run to its end with its output and status.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/test_board.h"

std::string VfeditBinary();

// Runs argv in dir (unless empty) with stdin from /dev/null; status is its exit
// status (128 + signal when a signal ended it). False when it could not run.
bool RunCommand(const std::vector<std::string> &argv, const std::string &dir, int &status,
                std::string &out, std::string &err);

// What fd gives until its end (or, for a pseudo-terminal whose child is gone,
// its EIO); fd is closed.
std::string ReadAndClose(int fd);

struct CommandRun {
    int Status = -1;
    std::string Out, Err;
    std::vector<std::pair<std::string, int>> Opens; // host path and flags, in a child
};

// The built vfedit with args in the board directory; stdin is /dev/null,
// stdout and stderr pipes. Throws when it cannot be run at all.
CommandRun RunVfedit(const TestBoard &board, const std::vector<std::string> &args);
