// A running editor's swap files told from ones left behind: while a string
// table exists, the open file of its swap file holds a write lock over the
// whole file (an open-file-description lock: it goes when the file is closed,
// and with the process however it ends). Whoever looks asks for the lock
// without taking it. Where the host keeps no locks, nothing is held and a
// swap file in use looks left behind.
#pragma once

#include <string>

// Taken on the swap file just made; a refusal of the host is no failure.
void HoldSwapFile(int handle);

enum class SwapFileUse {
    None,    // nothing under the name
    InUse,   // a running program holds it
    Left,    // nobody holds it: left by a program that ended without erasing it
    Unknown, // it cannot be opened to ask (another user's)
};
// name in the current directory, as the tables name their swap files.
SwapFileUse LookAtSwapFile(const std::string &name);
