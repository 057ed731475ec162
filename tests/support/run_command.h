// Running a built program as the operator's shell would: where the built
// vfedit is (as the build made it, unless VFEDIT_BINARY in the environment
// names another), and a command run to its end with its output and status.
#pragma once

#include <string>
#include <vector>

std::string VfeditBinary();

// Runs argv in dir (unless empty) with stdin from /dev/null; status is its exit
// status (128 + signal when a signal ended it). False when it could not run.
bool RunCommand(const std::vector<std::string> &argv, const std::string &dir, int &status,
                std::string &out, std::string &err);
