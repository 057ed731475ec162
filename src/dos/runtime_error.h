// Runtime errors: a failing operation on a file that was opened successfully ends
// the program with "Runtime error " and the code on the console, the code as the
// exit code. Codes follow the DOS-era runtime numbering; errno maps onto them in
// one table.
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

[[noreturn]] void RuntimeError(int code);
