#include "dos/runtime_error.h"

#include <cerrno>
#include <string>

#include "host/program_stop.h"

namespace {

RuntimeCleanup *Cleanup = nullptr;

} // namespace

// The clean-up set is always an object that still lives.
RuntimeCleanup::~RuntimeCleanup() {
    if (Cleanup == this) Cleanup = nullptr;
}

void SetRuntimeCleanup(RuntimeCleanup *cleanup) {
    Cleanup = cleanup;
}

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
    StopLine(line);
    // Taken out before it runs, so that a failure inside it ends the program.
    RuntimeCleanup *cleanup = Cleanup;
    Cleanup = nullptr;
    if (cleanup) cleanup->CleanUp();
    EndProgram(code);
}
