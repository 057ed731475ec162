// The fuzz entries' working place: a temporary directory of their own, made
// once per process under TMPDIR (or /tmp) and removed at exit.
#pragma once

#include <string>

// The directory's path, or empty when it could not be made.
std::string MakeFuzzDirectory(const char *stem);
