/*
 * Draws one line per file of a tagged move, completed at once for a rename and block by block for
 * a copy.
 */
#include "screens/transfer/move_shown.h"

#include <string>

#include "tui/screen_helpers.h"

void ShowMoving(const PlannedEntry &entry) {
    std::string name = entry.Before.DosName.Text();
    // The next text lands at 12 + 13 + 12 + 2 = 39.
    if (name.size() < 12) name.resize(12, ' ');
    std::string text = "Moving File: ";
    text += name;
    text += " [";
    WriteAt(12, 10, Blanks(59));
    WriteAt(12, 10, text);
    if (entry.Step == FileStep::Rename) WriteAt(39, 10, "FAT Move]");
}

void ShowCopied(std::int64_t blocks) {
    std::string shown = std::to_string(8 * blocks);
    shown += "k]";
    WriteAt(39, 10, shown);
}
