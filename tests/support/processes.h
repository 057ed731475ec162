// The processes of a parent, read from /proc: for tests that check that
// nothing a program started outlives it.
#pragma once

#include <vector>

// The process numbers whose parent is parent; ended ones that are not yet
// reaped (zombies) too, unless withEnded is false.
std::vector<int> ChildProcesses(int parent, bool withEnded = true);
