// The scripted backend, for tests: keys come from a list of keyboard words, and
// the screen is recorded at every key wait into a file descriptor, one raw
// ScreenSnapshot each (the reader is the same program, forked). When the list
// runs out the program ends with ScriptEndExitCode, so a test never hangs; a
// program end records a last snapshot with its exit code.
//
// Keys between ScriptTypedAhead and ScriptTypedAheadEnd in the list were typed
// while the program was busy, before it looked again: read one by one they
// are keys like any other, but DropTypedKeys, called while they are next (or
// among them), drops them all.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tui/console.h"

enum : std::uint8_t {
    SnapshotKeyWait = 0,   // waiting for the next key of the script
    SnapshotScriptEnd = 1, // waiting for a key when the script had none left
    SnapshotProgramEnd = 2 // EndProgram, with its exit code
};

struct ScreenSnapshot {
    Cell Cells[ScreenHeight][ScreenWidth];
    std::int32_t CursorX, CursorY;
    std::uint8_t CursorShown;
    std::uint8_t Kind;
    std::int32_t Beeps; // beeps sounded since the script started
    std::int32_t ExitCode;
};

constexpr int ScriptEndExitCode = 86;

constexpr std::uint16_t ScriptTypedAhead = 0xFFFE;
constexpr std::uint16_t ScriptTypedAheadEnd = 0xFFFF;

void StartScriptedTerminal(const std::vector<std::uint16_t> &keys, int snapshotFd);

// Called at every key wait of the script, after the screen is recorded and
// before key k (counted from 0, markers not counted) is taken: a test's way
// to act as another program does while this one waits for the operator.
void SetScriptKeyWaitHook(std::function<void(int k)> hook);
