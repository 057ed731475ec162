// What the e2e tests share about the program under test: where the built
// mkboard is (as the build made it, unless MKBOARD_BINARY in the environment
// names another; vfedit's and running a command outside tmux are in
// support/run_command.h), and reading the conference menu off a captured pane.
#pragma once

#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/run_command.h"

std::string MkboardBinary();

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
