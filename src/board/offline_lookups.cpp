#include "board/offline_lookups.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "base/cp437.h"
#include "board/data_file.h"
#include "dos/find.h"

namespace {

// Records read at a time: a read per record would cost more than the names.
constexpr std::size_t LoadBlock = 512;

std::unordered_set<std::string> EntryNames;

} // namespace

bool IsDirectoryListName(const std::string &dosName) {
    const std::string name = UpCaseName(dosName);
    return name == "FILES.BBS" || name == "DESCRIPT.ION";
}

bool IsPartialCopyName(const std::string &dosName) {
    static const std::string Prefix = ".VFEDIT-PART-";
    return dosName.size() > Prefix.size() && UpCaseName(dosName.substr(0, Prefix.size())) == Prefix;
}

void LoadEntryNames(DosFile &file) {
    EntryNames.clear();
    const std::int64_t count = DosFileSize(file);
    EntryNames.reserve(static_cast<std::size_t>(count));
    SeekDosFile(file, 0);
    std::vector<FileRecord> block(LoadBlock);
    for (std::int64_t done = 0; done < count;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(LoadBlock, count - done));
        ReadFileRecords(file, block.data(), n);
        for (std::size_t k = 0; k < n; ++k)
            EntryNames.insert(UpCaseName(block[k].DosName.Text()));
        done += static_cast<std::int64_t>(n);
    }
}

void ForgetEntryNames() {
    std::unordered_set<std::string>().swap(EntryNames);
}

bool EntryExists(std::string_view foundName) {
    return EntryNames.count(UpCaseName(foundName)) != 0;
}

bool NameEnteredIn(DosFile &file, std::string_view dosName) {
    const std::string wanted = UpCaseName(dosName);
    const std::int64_t count = DosFileSize(file);
    SeekDosFile(file, 0);
    std::vector<FileRecord> block(LoadBlock);
    for (std::int64_t done = 0; done < count;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(LoadBlock, count - done));
        ReadFileRecords(file, block.data(), n);
        for (std::size_t k = 0; k < n; ++k)
            if (UpCaseName(block[k].DosName.Text()) == wanted) return true;
        done += static_cast<std::int64_t>(n);
    }
    return false;
}

UploadStand StandOfUpload(const ListedName &name) {
    if (IsDirectoryListName(name.Dos) || IsPartialCopyName(name.Dos)) return UploadStand::NoUpload;
    switch (name.Facts.Kind) {
    case DosFileKind::Directory:
        return UploadStand::NoUpload;
    case DosFileKind::Missing:
        return name.Link ? UploadStand::DanglingLink : UploadStand::NoUpload;
    case DosFileKind::Other:
        return name.Fifo ? UploadStand::Fifo : UploadStand::SpecialFile;
    case DosFileKind::Regular:
        break;
    }
    if (name.LeadsOut) return UploadStand::LinkOut;
    if (!name.Listed) return name.DosNamed ? UploadStand::CaseTwin : UploadStand::NotDosName;
    if (IsDosDeviceName(name.Dos)) return UploadStand::DeviceName;
    return UploadStand::Enterable;
}

std::string_view UploadStandProblem(UploadStand stand) {
    switch (stand) {
    case UploadStand::Enterable:
        return "enterable";
    case UploadStand::NoUpload:
        return "no-upload";
    case UploadStand::DeviceName:
        return "device-name";
    case UploadStand::LinkOut:
        return "link-out";
    case UploadStand::DanglingLink:
        return "dangling-link";
    case UploadStand::NotDosName:
        return "not-a-dos-name";
    case UploadStand::CaseTwin:
        return "case-twin";
    case UploadStand::Fifo:
        return "fifo";
    case UploadStand::SpecialFile:
        return "special-file";
    }
    return "";
}

std::string UploadStandText(UploadStand stand, const ListedName &name) {
    std::string text = HostNameText(name.Host);
    switch (stand) {
    case UploadStand::Enterable:
    case UploadStand::NoUpload:
        break;
    case UploadStand::DeviceName:
        text += " is a DOS device name: under DOS it reaches the device, not the file";
        break;
    case UploadStand::LinkOut:
        text += " is a link to a file off the mapped drives";
        break;
    case UploadStand::DanglingLink:
        text += " is a link that leads nowhere";
        break;
    case UploadStand::NotDosName:
        text += " is not a DOS name (8.3 characters of code page 437, no blank)";
        break;
    case UploadStand::CaseTwin:
        text += " is a case twin of " + name.Dos + ": DOS sees one file of that name";
        break;
    case UploadStand::Fifo:
        text += " is a FIFO, not a file";
        break;
    case UploadStand::SpecialFile:
        text += " is a special file (a device or a socket), not a file";
        break;
    }
    return text;
}
