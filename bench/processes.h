// Programs run beside vfedit as the references of its figures: each is started
// directly (no shell between), with its output thrown away, and timed from
// the spawn to the end of its wait, so a run costs the process's start-up too.
// StartupSeconds times `true` the same way, so a table can say what that
// start-up is and take it off.
#pragma once

#include <string>
#include <vector>

using Command = std::vector<std::string>;

// Runs the command to its end; output and input go to /dev/null. False when it
// cannot be started or ends with a status other than 0.
bool RunProcess(const Command &command);
// Seconds the commands take, run one after another; throws when one fails.
double TimeProcesses(const std::vector<Command> &commands);
// Seconds `true` takes from spawn to end, times the count of processes.
double StartupSeconds(int processes);

// Seconds one command takes that is to end with the given exit status (the
// reports end with 1 when they find something); throws when it ends otherwise.
double TimeProcess(const Command &command, int status);
// The peak resident memory of the command, in bytes, as the kernel counts it
// for a process that ends with status. A child's count starts from what its
// parent held when it was spawned, so the command is spawned by a fresh
// process of this program (RunForPeak), which holds little.
double PeakOfProcess(const Command &command, int status);
// Main's part of that: with argv "--peak-of FILE command...", runs the command,
// writes its peak into FILE and gives its exit status; -1 for other arguments.
int RunForPeak(int argc, char **argv);
// The high-water mark of a running process's resident memory (VmHWM), in bytes.
double PeakResident(int pid);
