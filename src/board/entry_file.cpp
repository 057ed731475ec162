/*
 * Answers from a real open, closed again before returning, or from facts already gathered; bytes
 * is written only when the open succeeds.
 */
#include "board/entry_file.h"

#include "dos/files.h"

bool EntryFileOpens(const FileRecord &entry, std::int64_t *bytes) {
    DosFile file;
    if (!OpenDosFile(file, FullDosName(entry), 1)) return false;
    if (bytes != nullptr) *bytes = DosFileBytes(file);
    CloseDosFile(file);
    return true;
}

bool EntryFileOpens(const DosFileFacts &facts) {
    return facts.OpensToWrite;
}
