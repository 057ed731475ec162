// A helper program run in a child process under hard bounds, for work on
// hostile input (the description reader's archives): whatever the input makes
// the program do, the caller gets its output or nothing within the deadline,
// and the child can neither grow without bound, nor reach the terminal or
// this program, nor put a byte into any file.
//
// The child is started without a shell (clone and execve of an absolute path,
// the program opened before the child gives up root, so that one that only
// root may reach, in a build tree below a folder of mode 0700, still starts),
// in a session of its own (no controlling terminal, its own group), with
//   - no new privileges, and, when this program runs as root, the user and
//     group nobody (65534) with no other group;
//   - an address space of Memory bytes and CpuSeconds of CPU time (each program
//     it starts in turn has the same), no file it may grow (RLIMIT_FSIZE 0)
//     and no core file;
//   - its working directory a place where nothing can be made (/proc/self/fdinfo);
//   - standard input and error /dev/null, standard output a pipe to the
//     parent, descriptor 3 the caller's input file, descriptor 4 the helper's
//     KeptFile when one is named (opened for reading here, so that the helper
//     reaches it whatever user it runs as), every other one closed;
//   - no signal blocked, and an environment of PATH and LC_ALL only;
//   - on Linux, SIGKILL when the parent ends for any reason.
// The helper enters its box itself before it reads (child_box.h). While a
// helper lives this program is not dumpable: no process of its user may
// attach to it. The parent reads the pipe until the child is done, keeping at
// most OutputBytes, and waits for its exit until the deadline. Then, or as
// soon as more output comes, the child's whole group is killed (SIGKILL) — in
// every case, so that nothing the child started stays behind — and the child
// is reaped. Only a child that exits with 0 within the bounds gives its
// output; one that dies, is killed, cannot start, or writes too much gives
// false.
//
// While it waits the parent reads no keys: keys typed meanwhile stay queued
// for the next key wait. A caller with a screen passes ChildWait, through which
// its end signals come in during the wait; one that passes none waits with
// plain poll and takes no signal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ChildBounds {
    std::uint64_t Memory = std::uint64_t(256) << 20;
    int CpuSeconds = 3; // 0: none (a server whose children have their own)
    std::size_t OutputBytes = 64 * 1024;
    std::chrono::steady_clock::time_point Deadline{};
    std::string KeptFile{}; // a file of the helper's own, as its descriptor 4; empty: none
};

struct ChildWait {
    // Waits up to ms for fd to turn readable, or for a signal; true when the
    // program is to end now. Empty: poll.
    std::function<bool(int fd, int ms)> Wait;
    // Ends the program, called once the child is killed and reaped; does not
    // return. Empty: the run gives false.
    std::function<void()> End;
};

// program: an absolute path; args follow it as argv[1] on. inputFd stays open
// and the caller's to close.
bool RunBoundedChild(const std::string &program, const std::vector<std::string> &args, int inputFd,
                     const ChildBounds &bounds, const ChildWait &wait, std::string &output);

// The same run by a pre-started helper: program started once in its serving
// mode (child_server.h), under the same bounds, with the same descriptors and
// environment, having loaded its libraries; each run it is sent inputFd and
// the pipe's write end and makes a fresh child for it, this program's own
// child, in a session of its own with its own limits (its own CPU count), which
// is waited for, killed and reaped here as above. A server that has gone or
// gives a wrong answer gives false for that run and is started anew at the
// next; one that has gone before a run is started anew for it. The server dies
// with this program (SIGKILL on Linux, and its socket's end) and at
// EndChildServer.
bool RunServedChild(const std::string &program, const std::vector<std::string> &args, int inputFd,
                    const ChildBounds &bounds, const ChildWait &wait, std::string &output);
// Ends the pre-started helper, if any, and reaps it; also at program end.
void EndChildServer();
// Its process number, or -1 when none runs.
int ChildServerProcess();

// A helper program of this one, by name: beside the running program (a build
// tree), else in ../libexec/vfedit/ from it (the installed layout); empty when
// neither holds an executable of that name.
std::string FindHelperProgram(const std::string &name);
// Where the installed layout keeps it, for saying that it is missing:
// /usr/libexec/vfedit/NAME for /usr/bin/vfedit.
std::string HelperProgramPlace(const std::string &name);
