#include "commands/entry_files.h"

#include "board/entry_file.h"
#include "dos/drives.h"

namespace {

// Other directories kept read at once, in names: enough for any board whose
// entries lie mostly in their areas' directories, bounded for one that does not.
constexpr std::size_t OtherNamesKept = 100000;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Why a directory that names no readable directory is not there.
FileStand WhyNoDirectory(std::string_view dirPart) {
    if (dirPart.size() >= 2 && dirPart[1] == ':') {
        const char letter = dirPart[0];
        const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
        if (isLetter && !DriveExists((letter & ~0x20) - 'A' + 1)) return FileStand::NoDrive;
    }
    return DosFileFactsOf(dirPart).Kind == DosFileKind::Directory ? FileStand::Unreadable
                                                                  : FileStand::NoDirectory;
}

FileStand StandOf(const DosFileFacts &facts) {
    switch (facts.Kind) {
    case DosFileKind::Missing:
        return FileStand::Missing;
    case DosFileKind::Directory:
    case DosFileKind::Other:
        return FileStand::NotAFile;
    case DosFileKind::Regular:
        break;
    }
    if (facts.ReadOnly) return FileStand::ReadOnly;
    return EntryFileOpens(facts) ? FileStand::Opens : FileStand::Refused;
}

DosDirectory *DirectoryFor(EntryFiles &files, const std::string &dirPart, FileStand &stand) {
    if (dirPart == files.HomeText && files.HomeRead) return &files.Home;
    if (auto found = files.Others.find(dirPart); found != files.Others.end()) return &found->second;
    if (auto gone = files.Unreadable.find(dirPart); gone != files.Unreadable.end()) {
        stand = gone->second;
        return nullptr;
    }
    DosDirectory dir;
    if (!ReadDosDirectory(dirPart, dir)) {
        stand = WhyNoDirectory(dirPart);
        files.Unreadable.emplace(dirPart, stand);
        return nullptr;
    }
    if (files.OtherNames + dir.Names.size() > OtherNamesKept) {
        files.Others.clear();
        files.OtherNames = 0;
    }
    files.OtherNames += dir.Names.size();
    return &files.Others.emplace(dirPart, std::move(dir)).first->second;
}

} // namespace

std::string UnmappedDriveWords(std::string_view dosPath) {
    const char letter = dosPath.empty() ? '?' : dosPath[0];
    std::string words = std::string("drive ") + letter + ":, which is not mapped";
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    const std::string why = isLetter ? UnmappedDriveText((letter & ~0x20) - 'A' + 1) : "";
    if (!why.empty()) words += " (" + why + ")";
    return words;
}

std::string FileStandText(FileStand stand, std::string_view dosName) {
    switch (stand) {
    case FileStand::Opens:
        return "opens";
    case FileStand::Missing:
        return "is missing";
    case FileStand::NoDrive:
        return "is on " + UnmappedDriveWords(dosName);
    case FileStand::NoDirectory:
        return "is in a directory that is not there";
    case FileStand::Unreadable:
        return "is in a directory that cannot be read";
    case FileStand::NotAFile:
        return "is not a file";
    case FileStand::ReadOnly:
        return "is read-only, so the editor cannot open it";
    case FileStand::Refused:
        return "cannot be opened for reading and writing";
    }
    return "";
}

bool StartAreaFiles(EntryFiles &files, std::string_view filePath, FileStand &stand) {
    files.HomeText = filePath;
    files.Others.clear();
    files.Unreadable.clear();
    files.OtherNames = 0;
    // The directory that "Add Offline Files" searches: FilePath + "\*.*". An
    // empty FilePath names none (that would be a drive's root).
    files.HomeRead = !filePath.empty() && ReadDosDirectory(files.HomeText + "\\", files.Home);
    if (!files.HomeRead) stand = WhyNoDirectory(filePath);
    return files.HomeRead;
}

DosDirectory &AreaDirectory(EntryFiles &files) {
    return files.Home;
}

namespace {

// The facts of the entry's file, found by lookUp in the directory of its
// full DOS name; stand says why there are none where the directory is not there.
EntryFile FindEntryFile(EntryFiles &files, const FileRecord &entry,
                        DosFileFacts (*lookUp)(DosDirectory &, std::string_view)) {
    const std::string full = FullDosName(entry);
    std::size_t cut = full.size();
    while (cut > 0 && !IsSeparator(full[cut - 1]))
        --cut;
    if (cut == 0 && full.size() >= 2 && full[1] == ':') cut = 2;
    const std::string dirPart = full.substr(0, cut);
    const std::string_view name = std::string_view(full).substr(cut);
    EntryFile file;
    DosDirectory *dir = DirectoryFor(files, dirPart, file.Stand);
    if (!dir) return file;
    // "." and ".." (and nothing) name directories: resolution alone knows which.
    file.Facts =
        name.empty() || name == "." || name == ".." ? DosFileFactsOf(full) : lookUp(*dir, name);
    file.Stand = StandOf(file.Facts);
    return file;
}

} // namespace

EntryFile LookUpEntryFile(EntryFiles &files, const FileRecord &entry) {
    return FindEntryFile(files, entry, LookUpDosName);
}

bool EntryFileIsThere(EntryFiles &files, const FileRecord &entry) {
    return FindEntryFile(files, entry, LookUpDosNameAsRead).Facts.Kind == DosFileKind::Regular;
}
