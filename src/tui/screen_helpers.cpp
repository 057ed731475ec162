#include "tui/screen_helpers.h"

#include <cstdlib>

#include "dos/own_file.h"
#include "tui/colours.h"
#include "tui/console.h"
#include "tui/terminal.h"

void WriteAt(int column, int row, std::string_view text) {
    if (column < 1 || column > ScreenWidth || row < 1 || row > ScreenHeight) return;
    MoveCursor(column, row);
    WriteText(text);
}

void DrawTitleFrame() {
    SetBackground(WorkingBackground);
    SetForeground(WorkingForeground);
    ClearRegion();
    SetBackground(LightGrey);
    SetForeground(Green);
    SetRegion(10, 3, 70, 5);
    ClearRegion();
    SetRegion(1, 1, ScreenWidth, ScreenHeight);
    WriteAt(27, 4, "Vantorix v1.40 File Base Editor");
    SetForeground(Black);
    WriteAt(67, 5, "v1.3");
    SetBackground(WorkingBackground);
    SetForeground(WorkingForeground);
}

bool AskYesNo(std::string_view prompt, int column, int row) {
    std::uint8_t key = ' ';
    std::string shown(prompt);
    shown += ' ';
    DropTypedKeys();
    while (key != 'Y' && key != 'N' && key != 'y' && key != 'n') {
        WriteAt(column, row, shown);
        key = WaitForKey();
    }
    WriteText(std::string(1, static_cast<char>(key)));
    // On the terminal before whatever the answer starts, which may wait on a lock.
    RefreshNow();
    return key == 'Y' || key == 'y';
}

std::string Blanks(int n) {
    return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
}

void ShowNoFileAreas() {
    WriteAt(27, 20, "Conference has no file areas");
    WriteAt(40, 21, "");
    WaitForKey();
}

bool SwapFileCanBeMade(std::string_view name) {
    if (KindOfOwnFile(std::string(name)) != OwnFileKind::Directory) return true;
    const std::string first = std::string(name) + " is a directory, not the editor's own;";
    ShowNote({first, "please remove it; the list opens once it is gone"});
    return false;
}

void ShowNote(const NoteLines &note) {
    const ScreenState saved = Screen;
    SetRegion(1, 1, ScreenWidth, ScreenHeight);
    DrawTitleFrame();
    WriteAt(10, 10, "Message: " + std::string(note.First));
    if (!note.Second.empty()) WriteAt(19, 11, note.Second);
    ShowCursor(true);
    Beep();
    WaitForKey();
    Screen = saved;
}
