/*
 * Builds an entry's full DOS name by plain joining, the record form passing its two texts on.
 */
#include "board/file_record.h"

std::string FullDosName(const FileRecord &entry) {
    return FullDosName(entry.FilePath.Text(), entry.DosName.Text());
}

std::string FullDosName(std::string_view filePath, std::string_view dosName) {
    std::string name(filePath);
    name += dosName;
    return name;
}
