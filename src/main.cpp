// vfedit: the Vantorix v1.40 File Base Editor. No arguments, no settings: the
// board's files are found in the current directory.
#include <cstdio>
#include <string>

#include "kit/terminal_curses.h"
#include "shell/startup.h"

int main() {
    std::string problem;
    if (!StartCursesTerminal(problem)) {
        std::fprintf(stderr, "vfedit: %s\n", problem.c_str());
        return 2;
    }
    StartProgram();
}
