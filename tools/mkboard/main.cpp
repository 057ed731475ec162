// mkboard DIR: writes the sample board into DIR (made if missing). --help
// prints the usage; any other word that starts with '-' is refused, so that
// an option mistyped never becomes a board directory of its name.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "mkboard/board.h"

namespace {

constexpr const char *Usage =
    "usage: mkboard DIR\n"
    "Writes the sample board (the demo board of make demo) into DIR, made if\n"
    "missing. A directory whose name starts with '-' is given as ./-NAME.\n";

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        const bool written = std::fputs(Usage, stdout) >= 0 && std::fflush(stdout) == 0;
        return written ? 0 : 2;
    }
    if (argc == 2 && argv[1][0] == '-') {
        std::fprintf(stderr, "mkboard: unknown option '%s'; %s", argv[1], Usage);
        return 2;
    }
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs(Usage, stderr);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    std::string problem;
    if (error || !WriteSampleBoard(argv[1], problem)) {
        std::fprintf(stderr, "mkboard: %s\n", error ? error.message().c_str() : problem.c_str());
        return 1;
    }
    return 0;
}
