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
// reports end with 1 when they find something), and its peak resident memory
// in bytes (the kernel's high-water mark); throws when it ends otherwise.
double TimeProcess(const Command &command, int status, double *peakBytes = nullptr);
// The high-water mark of a running process's resident memory (VmHWM), in bytes.
double PeakResident(int pid);
