// The box that the serving helper (child_server.h) and each of its readings
// live in, for work on hostile input: whatever code the input makes a reading
// run, it reaches no terminal, no process outside the box and no file to
// change. The start of a bounded child (bounded_child.h) gives it a session of
// its own, no new privileges and, run as root, the user nobody; then
//   - EnterServerBox leaves the server nothing writable anywhere (Landlock)
//     and only the calls that making a child and a reading need (seccomp);
//   - EnterReadingBox leaves a reading read and execute under the system's
//     directories, read of the box's extra files and of its input, nothing
//     writable (Landlock), and the calls of ReadingCalls (child_box.cpp): read,
//     write to standard output and error, opens for reading only, memory, the
//     clock, its own signals, fork, execve and wait; every other call fails
//     with EPERM (ioctl with ENOTTY). What the reading starts is in its box.
// Landlock is used at the newest ABI the kernel has (up to the signal and
// socket scopes); where the kernel has none the seccomp filter alone
// applies. Any other failure to set up the box gives false, and the caller
// must then not go on.
#pragma once

#include <string>
#include <vector>

struct ReadingBox {
    std::vector<std::string> Readable; // files each reading may read besides the system's
    std::vector<unsigned char> Filter; // the readings' seccomp program, made once
};

// Made before the server enters its own box, which could not make it.
bool MakeReadingBox(const std::vector<std::string> &readable, ReadingBox &box);
bool EnterServerBox();
// input: the descriptor of the reading's input, which it may read again by
// its name (/dev/fd/N) when it is a regular file.
bool EnterReadingBox(const ReadingBox &box, int input);

// The Landlock ABI the box is built at: 0 where the kernel has none.
int LandlockAbi();
