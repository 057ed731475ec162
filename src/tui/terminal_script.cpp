/*
 * Plays a fixed list of key words as if they were typed, and sends raw copies of the screen out
 * through a file descriptor. Each key wait steps over markers, records the screen, runs the hook
 * and then hands out the next key. One static object holds the position and counters; starting
 * resets it, hook included, so a hook has to be set after the start.
 */
#include "tui/terminal_script.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "tui/terminal.h"

namespace {

struct ScriptedTerminal final : Terminal {
    std::vector<std::uint16_t> Keys;
    std::size_t Next = 0;
    int Fd = -1;
    int Beeps = 0;
    bool Ahead = false; // among keys typed ahead
    int Taken = 0;      // keys taken so far
    std::function<void(int)> Hook;

    // Past the markers that stand next.
    void SkipMarkers() {
        // Ahead follows the last marker passed: true after an opening one, false after a closing
        // one.
        while (Next < Keys.size() &&
               (Keys[Next] == ScriptTypedAhead || Keys[Next] == ScriptTypedAheadEnd))
            Ahead = Keys[Next++] == ScriptTypedAhead;
    }

    void Record(const ScreenState &screen, std::uint8_t kind, int exitCode) {
        ScreenSnapshot shot;
        std::memcpy(shot.Cells, screen.Cells, sizeof shot.Cells);
        shot.CursorX = screen.CursorX;
        shot.CursorY = screen.CursorY;
        shot.CursorShown = screen.CursorShown ? 1 : 0;
        shot.Kind = kind;
        shot.Beeps = Beeps;
        shot.ExitCode = exitCode;
        const char *p = reinterpret_cast<const char *>(&shot);
        std::size_t left = sizeof shot;
        // A write may take only part of the snapshot, so the rest follows from where it stopped.
        // An interrupted write is tried again; any other failure gives up silently.
        while (left > 0) {
            ssize_t n = ::write(Fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }

    void Show(const ScreenState &) override {}

    std::uint16_t ReadKeyWord(const ScreenState &screen) override {
        SkipMarkers();
        if (Next >= Keys.size()) {
            Record(screen, SnapshotScriptEnd, ScriptEndExitCode);
            Fd = -1; // Finish records nothing more
            EndProgram(ScriptEndExitCode);
        }
        Record(screen, SnapshotKeyWait, 0);
        if (Hook) Hook(Taken);
        ++Taken;
        return Keys[Next++];
    }

    void Beep() override { ++Beeps; }

    void DropTypedKeys() override {
        // With the list A, FFFE, B, C, FFFF, D, a drop after A moves Next from 1 to 4 and then
        // past the closing marker to 5, so D is read next. After B, Ahead is true and only C is
        // dropped.
        if (!Ahead && (Next >= Keys.size() || Keys[Next] != ScriptTypedAhead)) return;
        while (Next < Keys.size() && Keys[Next] != ScriptTypedAheadEnd)
            ++Next;
        if (Next < Keys.size()) ++Next;
        Ahead = false;
    }

    void Finish(const ScreenState &screen, int exitCode) override {
        if (Fd >= 0) Record(screen, SnapshotProgramEnd, exitCode);
    }
};

ScriptedTerminal Script;

} // namespace

void StartScriptedTerminal(const std::vector<std::uint16_t> &keys, int snapshotFd) {
    Script.Keys = keys;
    Script.Next = 0;
    Script.Fd = snapshotFd;
    Script.Beeps = 0;
    Script.Ahead = false;
    Script.Taken = 0;
    Script.Hook = nullptr;
    InitConsole();
    UseTerminal(&Script);
}

void SetScriptKeyWaitHook(std::function<void(int k)> hook) {
    Script.Hook = std::move(hook);
}
