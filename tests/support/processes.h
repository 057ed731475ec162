// The processes of a parent, read from /proc: for tests that check that
// nothing a program started outlives it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// The process numbers whose parent is parent; ended ones that are not yet
// reaped (zombies) too, unless withEnded is false.
std::vector<int> ChildProcesses(int parent, bool withEnded = true);

// Processes of the host whose command line holds marker. Read tolerantly: a
// process that ends during the scan is not counted, and ended ones (whose
// command line is empty) are not either.
int ProcessesWith(const std::string &marker);
// Waits up to bound for the processes with marker to go (a killed one may
// still be listed for a moment); the number left then.
int ProcessesLeftWith(const std::string &marker, std::chrono::milliseconds bound);
// Waits up to bound for the children of parent that have not ended to be
// those wanted (a killed one may still be running for a moment); the ones
// there then.
std::vector<int> ChildProcessesLeft(int parent, const std::vector<int> &wanted,
                                    std::chrono::milliseconds bound);

// Whether process pid holds the file at hostPath (canonical) open now.
bool HoldsOpen(int pid, const std::string &hostPath);
// Waits up to bound for process pid to hold it open; whether it does then.
bool HoldsOpenWithin(int pid, const std::string &hostPath, std::chrono::milliseconds bound);
