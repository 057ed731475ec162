#include "e2e/vfedit_e2e.h"

#include <cstdlib>
#include <string>

#include "mkboard/board.h"

std::string MkboardBinary() {
    const char *path = std::getenv("MKBOARD_BINARY");
    return path && *path ? path : MKBOARD_BUILT_BINARY;
}

bool WriteSampleBoardTo(const std::string &dir, std::string &problem) {
    int status = -1;
    std::string out;
    if (!RunCommand({MkboardBinary(), dir}, "", status, out, problem)) return false;
    if (status != 0 && problem.empty()) problem = "mkboard ended with " + std::to_string(status);
    return status == 0;
}

bool WriteBareBoardTo(const std::string &dir) {
    return WriteHostFile(dir + "/areadir.1", "");
}

bool MenuShows(const PaneScreen &s) {
    return s.Has("Choose Conference") && s.Has("Conference Area 5.");
}

int HighlightedConference(const PaneScreen &s) {
    int found = 0;
    for (int n = 1; n <= 5; ++n)
        if (s.At(18, 8 + n).Foreground == PaneLightGreen) found = found ? -1 : n;
    return found;
}

bool MenuHighlights(const PaneScreen &s, int conference) {
    return MenuShows(s) && HighlightedConference(s) == conference;
}
