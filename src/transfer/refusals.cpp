/*
 * Checks the length of a destination path and shows the refusals, which share one routine and
 * return after a key.
 */
#include "transfer/refusals.h"

#include <string_view>

#include "filebase/file_record.h"
#include "kit/console.h"
#include "ui/screen_helpers.h"

namespace {

void ShowRefusal(std::string_view message) {
    WriteAt(20, 10, Blanks(47));
    WriteAt(10, 10, message);
    WriteAt(10, 11, "         Please Choose another Area.");
    WaitForKey();
    // 36 blanks cover exactly the second line, its 9 leading spaces and 27 characters of text.
    WriteAt(10, 11, Blanks(36));
}

} // namespace

void RefuseSameArea() { ShowRefusal("Message: Can not move files to same Conference & Area."); }

bool DestPathFits(const AreaRecord &area) {
    return area.FilePath.Size() <= decltype(FileRecord::FilePath)::Capacity;
}

void RefuseLongDestPath() { ShowRefusal("Message: Destination File Path is over 50 characters."); }
