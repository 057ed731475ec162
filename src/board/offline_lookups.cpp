#include "board/offline_lookups.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "base/cp437.h"
#include "board/data_file.h"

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
