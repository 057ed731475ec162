// Runtime errors: a failing operation on a file that was opened successfully ends
// the program with "Runtime error " and the code on the console, the code as the
// exit code. Codes follow the DOS-era runtime numbering; errno maps onto them in
// one table.
//
// Clean-up: an operation that must not be left half done (a move of files with
// their entries) is an object that hands itself in as the clean-up before its
// first step and clears it (nullptr) after its last; one that ends while it is
// the clean-up is no longer one. RuntimeError takes it out and runs its
// CleanUp once, after its message and before the program ends, so that it can
// undo the step in progress by what the object knows. A failure inside
// CleanUp ends the program through RuntimeError again, without a clean-up,
// with the code of that failure. An orderly end (EndProgram) never runs it;
// an operation that stops itself cleans up first.
//
// The report is written as every stop's last line is (host/program_stop.h):
// on the console in the editor; a command, which has no screen, writes
// "<program>: Runtime error N" on standard error, and the exit status is N.
#pragma once

enum RuntimeCode : int {
    ErrFileNotFound = 2,
    ErrPathNotFound = 3,
    ErrTooManyOpenFiles = 4,
    ErrAccessDenied = 5,
    ErrInvalidHandle = 6,
    ErrNotSameDevice = 17,
    ErrDiskRead = 100,
    ErrDiskWrite = 101,
    ErrFileNotOpen = 103,
    ErrWriteProtected = 150,
    ErrSeek = 156,
};

// The code for a failed host call; fallback is the code of the kind of operation
// (ErrDiskRead for reads, ErrDiskWrite for writes ...) when errno has no closer one.
int RuntimeCodeForErrno(int error, int fallback);

class RuntimeCleanup {
  public:
    RuntimeCleanup() = default;
    RuntimeCleanup(const RuntimeCleanup &) = delete;
    RuntimeCleanup &operator=(const RuntimeCleanup &) = delete;
    virtual ~RuntimeCleanup();
    virtual void CleanUp() = 0;
};
// nullptr clears it.
void SetRuntimeCleanup(RuntimeCleanup *cleanup);

[[noreturn]] void RuntimeError(int code);
