// Where GNUstep's configuration for the reader's lsar and unar lies: beside
// the reader program (a build tree), else in ../../share/vfedit/ from it (the
// installed layout). The editor opens it for the reader before the reader
// gives up root (host/bounded_child.h, KeptFile), so that a reader which only
// root may reach still has it; a reader started otherwise looks it up itself.
#pragma once

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// The first of the places that this process can read, or empty. The places
// are the program's own, its links followed (the tests' reader is a link).
inline std::string FindReaderConfig(const std::string &readerProgram) {
    char real[PATH_MAX];
    if (!realpath(readerProgram.c_str(), real)) return "";
    std::string dir = real;
    dir.erase(dir.find_last_of('/') + 1);
    for (const std::string &path : {dir + "GNUstep.conf", dir + "../../share/vfedit/GNUstep.conf"})
        if (access(path.c_str(), R_OK) == 0) return path;
    return "";
}
