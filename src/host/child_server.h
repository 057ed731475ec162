// The serving mode of a helper run under bounds (bounded_child.h): started
// once with the bounds, descriptors and environment of a bounded child, the
// helper waits on its socket (descriptor 3) for runs, in the server's box
// (child_box.h). Each request holds the run's memory and CPU bounds and its
// arguments, with the run's input and the write end of its output pipe passed
// along. For each it makes a fresh child as a child of its own parent
// (CLONE_PARENT), which then waits for, kills and reaps it. The child takes a
// session of its own, SIGKILL at its parent's end, the input as descriptor 3
// and the pipe as standard output, the server's kept file (if it was started
// with one) as HelperKeptFd, every other descriptor closed, a working
// directory where nothing can be made, its own limits and the reading's box,
// then runs run(args) and exits with its result (126 when it could not be set
// up). The answer is the child's process number, or -1 when none could be
// made. The server ends when its socket's other end is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The argument that starts a helper in this mode.
inline constexpr const char *ServeArgument = "--serve";

// The descriptor of the helper's kept file (ChildBounds::KeptFile), which a
// served child keeps too.
inline constexpr int HelperKeptFd = 4;

struct ServedRequest {
    std::uint64_t Memory;
    std::int32_t CpuSeconds;
    std::int32_t Reserved;
    // then each argument, ended by a zero byte
};
inline constexpr std::size_t ServedRequestBytes = 4096;

// Serves until the socket's other end is closed (0), or it fails or cannot
// enter its box (1). readable: the files each run may read besides the
// system's (child_box.h).
int ServeChildren(int socket, int (*run)(const std::vector<std::string> &args),
                  const std::vector<std::string> &readable = {});
// One run in this process, in the box a served child has (the helper started
// as a bounded child of its own): run's result, or 126 when the box could not
// be entered.
int RunBoxed(int (*run)(const std::vector<std::string> &args), const std::vector<std::string> &args,
             const std::vector<std::string> &readable = {});
