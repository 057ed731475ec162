// mkboard DIR: writes the sample board into DIR (made if missing).
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkboard/board.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkboard DIR\n");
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
