#include "transfer/move_undo.h"

#include "filebase/data_file.h"

void KeepMovedEntriesOnce(const std::vector<std::int64_t> &moved) {
    if (DosFileIsOpen(DestDataFile) &&
        DosFileBytes(DestDataFile) % static_cast<std::int64_t>(sizeof(FileRecord)) != 0) {
        SeekDosFile(DestDataFile, DosFileSize(DestDataFile));
        TruncateDosFile(DestDataFile);
    }
    RemoveRecords(DataFile, moved);
}
