/*
 * Turns errno values into runtime codes and ends the program with a code after reporting it.
 * RuntimeError relies on two pointers set beforehand: one picks the output, the other is the
 * clean-up to run.
 */
#include "dos/runtime_error.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "kit/console.h"
#include "kit/terminal.h"

namespace {

RuntimeCleanup Cleanup = nullptr;
// Only the pointer is kept, so the text must outlive every later report; null means the console.
const char *StandardErrorProgram = nullptr; // the command reporting there

} // namespace

void SetRuntimeCleanup(RuntimeCleanup cleanup) { Cleanup = cleanup; }

void ReportRuntimeErrorsOnStandardError(const char *program) { StandardErrorProgram = program; }

int RuntimeCodeForErrno(int error, int fallback) {
    switch (error) {
    case ENOENT:
        return ErrFileNotFound;
    case ENOTDIR:
        return ErrPathNotFound;
    case EMFILE:
    case ENFILE:
        return ErrTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EEXIST:
        return ErrAccessDenied;
    case EBADF:
        return ErrInvalidHandle;
    case EXDEV:
        return ErrNotSameDevice;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return ErrDiskWrite;
    case EROFS:
        return ErrWriteProtected;
    case ESPIPE:
        return ErrSeek;
    default:
        // A read failing with EIO has no case and gives its fallback, 100, while ENOSPC gives 101
        // whatever the fallback.
        return fallback;
    }
}

void RuntimeError(int code) {
    std::string line = "Runtime error ";
    line += std::to_string(code);
    if (StandardErrorProgram) {
        // Buffered output goes first, so the report follows it.
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", StandardErrorProgram, line.c_str());
    } else {
        WriteLine(line);
    }
    // Taken out before it runs, so that a failure inside it ends the program.
    RuntimeCleanup cleanup = Cleanup;
    Cleanup = nullptr;
    if (cleanup) cleanup();
    EndProgram(code);
}
