/*
 * Drawing and asking routines over the console's shared screen, and the wording of byte counts.
 * Columns and rows count from 1. Boxes are made by narrowing the region and clearing it, and the
 * region goes back to the whole screen before text is placed. Questions and notes wait for a key.
 */
#include "ui/screen_helpers.h"

#include "kit/console.h"
#include "kit/terminal.h"

// A start outside the screen writes nothing; the length of the text is not checked here.
void WriteAt(int column, int row, std::string_view text) {
    if (column < 1 || column > ScreenWidth || row < 1 || row > ScreenHeight) return;
    MoveCursor(column, row);
    WriteText(text);
}

void DrawTitleFrame() {
    SetBackground(1);
    SetForeground(14);
    ClearRegion();
    SetBackground(7);
    SetForeground(2);
    SetRegion(10, 3, 70, 5);
    ClearRegion();
    SetRegion(1, 1, ScreenWidth, ScreenHeight);
    WriteAt(27, 4, "Vantorix v1.40 File Base Editor");
    SetForeground(0);
    WriteAt(67, 5, "v1.3");
    SetBackground(1);
    SetForeground(14);
}

bool AskYesNo(std::string_view prompt, int column, int row) {
    std::uint8_t key = ' ';
    std::string shown(prompt);
    shown += ' ';
    // A key typed before the question appeared must not answer it. Later wrong keys only bring the
    // prompt up again.
    DropTypedKeys();
    while (key != 'Y' && key != 'N' && key != 'y' && key != 'n') {
        WriteAt(column, row, shown);
        key = WaitForKey();
    }
    WriteText(std::string(1, static_cast<char>(key)));
    return key == 'Y' || key == 'y';
}

namespace {

// In one unit of 1024^power bytes, with one decimal cut, not rounded: a free
// space is never shown larger than it is.
std::string ScaledBytes(std::uint64_t magnitude, bool negative, int power) {
    static const char *const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    const std::uint64_t unit = std::uint64_t{1} << (10 * power);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / unit);
    text += '.';
    // The remainder is below 2^60 even for EiB, so ten times it still fits in 64 bits.
    text += static_cast<char>('0' + magnitude % unit * 10 / unit);
    text += ' ';
    text += units[power - 1];
    return text;
}

} // namespace

// In the plain form places limits the digits and sign, not the unit; in the scaled form it covers
// the whole text. 10000000000 in ten places has eleven digits, so it becomes 9 whole GiB and 3
// tenths: "9.3 GiB".
std::string ByteCountText(std::int64_t bytes, int places, std::string_view unit) {
    std::string digits = std::to_string(bytes);
    if (static_cast<int>(digits.size()) <= places) return digits + std::string(unit);
    const bool negative = bytes < 0;
    // Unsigned, so that the lowest 64-bit number has a magnitude too.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(bytes) + 1 : static_cast<std::uint64_t>(bytes);
    // Power ends at 6 (EiB), which also keeps the shift at 60 bits or less.
    int power = 1;
    while (power < 6 && magnitude >> (10 * (power + 1)) != 0) ++power;
    std::string text = ScaledBytes(magnitude, negative, power);
    // "1023.9 GiB" does not fit nine places: the next unit does.
    if (static_cast<int>(text.size()) > places && power < 6)
        text = ScaledBytes(magnitude, negative, power + 1);
    return text;
}

// A negative n gives no blanks; cast unchecked it would be a huge length.
std::string Blanks(int n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }

void StopWithMessage(const std::string &message) {
    WriteLine(message);
    EndProgram(1);
}

void ShowNoFileAreas() {
    WriteAt(27, 20, "Conference has no file areas");
    // Empty text: this only moves the cursor below the message.
    WriteAt(40, 21, "");
    WaitForKey();
}

void ShowNote(std::string_view note) {
    const ScreenState saved = Screen;
    // Two blanks on each side: on 80 columns a note of 20 gives a box from 29 to 52. A note longer
    // than ScreenWidth - 4 does not fit.
    const int width = static_cast<int>(note.size()) + 4;
    const int left = (ScreenWidth - width) / 2 + 1;
    SetBackground(4);
    SetForeground(15);
    SetRegion(left, 11, left + width - 1, 13);
    ClearRegion();
    SetRegion(1, 1, ScreenWidth, ScreenHeight);
    WriteAt(left + 2, 12, note);
    ShowCursor(false);
    Beep();
    WaitForKey();
    Screen = saved;
}
