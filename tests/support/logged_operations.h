// The file operations a run logged through the fault seam (KeepOperationsIn),
// a line each: kind, "dir" or "-", host path, new name or "-". For the tests
// that aim a fault or another program's action at one operation: they log a
// run first, then count to it in a run of the same steps.
#pragma once

#include <string>
#include <vector>

// The lines of the log at hostPath (none when it is not there).
std::vector<std::string> LoggedOperations(const std::string &hostPath);
// A field of a line (0 its kind).
std::string LoggedField(const std::string &line, int field);
// Which operation of its kind is the nth of that kind on a path ending in
// pathEnd; 0, with a failure, when there is none.
int NthOfKindOn(const std::vector<std::string> &operations, const std::string &kind,
                const std::string &pathEnd, int nth = 1);
