/*
 * Brings the program up and then stays in the conference menu for good. The pick and the string
 * tables are set up first, then leftovers in the board directory are dealt with, and only then
 * does the menu loop open an area list for the chosen conference. The way out of the loop is a
 * pick command the switch does not name, which leads to the exit screen.
 */
#include "shell/startup.h"

#include <string>

#include "board/conference.h"
#include "dos/string_table.h"
#include "plan/plan.h"
#include "screens/areas/area_list.h"
#include "screens/filebase/file_list.h"
#include "shell/interrupted.h"
#include "shell/own_files.h"
#include "tui/console.h"
#include "tui/keys.h"
#include "tui/pick.h"
#include "tui/screen_helpers.h"
#include "tui/terminal.h"

namespace {

// The second credit line is the program's own; the board's software names no one.
[[noreturn]] void ShowExitScreen() {
    ClearRegion();
    WriteAt(24, 10, "Vantorix v1.40 File Editor v1.3");
    WriteAt(34, 12, "Written by:");
    WriteAt(31, 13, "The vfedit developers");
    WriteAt(29, 15, "for Vantorix board operators");
    EndProgram(1);
}

// The low byte of each key is its character: 0x5B in 0x1A5B is "[", and Ins and Del, which have
// none, carry 0.
void BindExtraKeys() {
    struct Binding {
        std::uint8_t Command;
        std::uint16_t Key;
    };
    const Binding bindings[] = {
        {CmdTab, 0x0F09},     {CmdIns, 0x5200},    {CmdDel, 0x5300},
        {CmdBracket, 0x1A5B}, {CmdPeriod, 0x342E},
    };
    for (const Binding &b : bindings)
        if (!BindPickKey(b.Command, 1, b.Key, 0)) StopWithMessage("Keyboard Error!");
}

} // namespace

void StartProgram() {
    InitPick();
    InitStringTables();
    CurrentConference = 1;
    ListMode = 0;
    BindExtraKeys();
    ShowStrayOwnFiles();
    std::string stray;
    OwnFileKind kind;
    // With something foreign under a plan name the plan cannot be read as ours, so finishing is
    // left out and the menu follows directly.
    if (!StrayPlanFile(stray, kind)) FinishInterruptedOperation();
    ConferenceMenu(CurrentConference);
}

// The reference lets the pick write the chosen row back, so each redraw starts on the conference
// used last.
void ConferenceMenu(std::uint16_t &conference) {
    for (;;) {
        DrawTitleFrame();
        WriteAt(33, 7, "Choose Conference");
        PickSearchMode = 4;
        if (!PickWindow(ConferenceRowText, ConferenceCount, 16, 8, 65, 18, true, PickColours, "",
                        conference))
            StopWithMessage("Unable to execute PickWindow -Not Enough Memory-");
        switch (PickCommand) {
        case CmdEnter:
            SourceConference = conference;
            AreaList(conference);
            break;
        // Bound for all picks but without a meaning here: the menu is simply drawn again.
        case CmdDel:
        case CmdBracket:
        case CmdPeriod:
            break;
        default:
            ShowExitScreen();
        }
    }
}
