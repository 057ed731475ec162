// What the e2e tests share about the program under test: where the built
// mkboard is (as the build made it, unless MKBOARD_BINARY in the environment
// names another; vfedit's and running a command outside tmux are in
// support/run_command.h), reading the conference menu off a captured pane, and
// big files whose copy takes long.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// A file of size bytes (at least 2 MiB) whose first and last MiB hold a
// pattern and whose rest is a hole: it costs little disk while its copy,
// which writes every byte, takes long.
bool WriteBigFile(const std::string &path, std::size_t size);
// The file holds exactly what WriteBigFile wrote.
::testing::AssertionResult WholeBigFile(const std::string &path, std::size_t size);
// -1 when there is no such file.
off_t HostFileSize(const std::string &path);
