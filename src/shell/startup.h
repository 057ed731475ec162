// Start-up and the outermost screens: the conference menu and the exit screen.
// StartProgram initialises the kit's services, binds the five extra pick keys
// (Tab, Ins, Del, "[", "." to CmdTab .. CmdPeriod; "Keyboard Error!" and exit
// code 1 if the pick refuses one) and runs the conference menu, which ends the
// program through the exit screen with exit code 1. It never returns.
#pragma once

#include <cstdint>
#include <string>

constexpr std::uint16_t ConferenceCount = 5;

extern std::uint16_t CurrentConference; // highlighted and chosen in the menu, 1..5
extern std::uint16_t SourceConference;  // whose area list is open

[[noreturn]] void StartProgram();
[[noreturn]] void ConferenceMenu(std::uint16_t &conference);
std::string ConferenceRowText(std::uint16_t item);

// The screen every orderly stop shows: a message line at the cursor, exit code 1.
[[noreturn]] void StopWithMessage(const std::string &message);
