// What the e2e tests share about the program under test: where the built
// binaries are (as the build made them, unless VFEDIT_BINARY or MKBOARD_BINARY
// in the environment names others), running a command outside tmux, and
// reading the conference menu off a captured pane.
#pragma once

#include <string>
#include <vector>

#include "e2e/tmux_session.h"

std::string VfeditBinary();
std::string MkboardBinary();

// Runs argv in dir (unless empty) with stdin from /dev/null; status is its exit
// status (128 + signal when a signal ended it). False when it could not run.
bool RunCommand(const std::vector<std::string> &argv, const std::string &dir, int &status,
                std::string &out, std::string &err);

// tmux gives colours in the terminal's numbering; these are the DOS colours of
// the program's screens as the ncurses backend maps them.
constexpr int PaneBlack = 0, PaneGreen = 2, PaneBlue = 4, PaneLightGrey = 7, PaneLightGreen = 10,
              PaneYellow = 11, PaneWhite = 15;

// Writes the sample board into dir with the built mkboard; false, with what it
// said, when it fails.
bool WriteSampleBoardTo(const std::string &dir, std::string &problem);
// The least the program starts in: an empty area directory file for
// conference 1, so every conference has no file areas.
bool WriteBareBoardTo(const std::string &dir);

bool MenuShows(const PaneScreen &s); // title, heading and all five rows
// The conference whose row is in the highlight colour; 0 for none, -1 for several.
int HighlightedConference(const PaneScreen &s);
bool MenuHighlights(const PaneScreen &s, int conference);
