/*
 * Sorts the names of an area's directory into those that could become entries and those that
 * cannot, and words the reason. LoadEntryNames fills one shared set that EntryExists probes, so
 * its answers belong to the data file loaded last and do not follow later changes to it.
 * NameEnteredIn reads the file afresh and leaves that set alone. StandOfUpload gives a name its
 * stand, which the two text functions then look up in a single table.
 */
#include "board/offline_lookups.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "board/data_file.h"
#include "dos/find.h"

namespace {

// Records read at a time: a read per record would cost more than the names.
constexpr std::size_t LoadBlock = 512;

std::unordered_set<std::string> EntryNames;

// Each entry's DOS name upper-cased, from record 0 to the file's end, until
// take is true; true when it was.
template <typename Take> bool ReadEntryNames(DosFile &file, Take take) {
    const std::int64_t count = DosFileSize(file);
    SeekDosFile(file, 0);
    std::vector<FileRecord> block(LoadBlock);
    for (std::int64_t done = 0; done < count;) {
        // The last block asks only for what is left, because ReadFileRecords treats a short read
        // as an error: 1100 records are read as 512, 512 and 76.
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(LoadBlock, count - done));
        ReadFileRecords(file, block.data(), n);
        // A match ends the pass with the file positioned behind the whole block, not behind the
        // matching record.
        for (std::size_t k = 0; k < n; ++k)
            if (take(UpCaseName(block[k].DosName.Text()))) return true;
        done += static_cast<std::int64_t>(n);
    }
    return false;
}

} // namespace

bool IsDirectoryListName(const std::string &dosName) {
    const std::string name = UpCaseName(dosName);
    return name == "FILES.BBS" || name == "DESCRIPT.ION";
}

bool IsPartialCopyName(const std::string &dosName) {
    static const std::string Prefix = ".VFEDIT-PART-";
    // The size test is strict, so the bare prefix alone is no partial copy; at least one character
    // has to follow it.
    return dosName.size() > Prefix.size() && UpCaseName(dosName.substr(0, Prefix.size())) == Prefix;
}

void LoadEntryNames(DosFile &file) {
    EntryNames.clear();
    // Room for every record up front spares the set from rehashing while it grows; entries with
    // the same name share one place.
    EntryNames.reserve(static_cast<std::size_t>(DosFileSize(file)));
    ReadEntryNames(file, [](std::string &&name) {
        EntryNames.insert(std::move(name));
        // False asks for the next name, so the pass runs to the end of the file.
        return false;
    });
}

void ForgetEntryNames() {
    // Swapping with an empty set releases the memory, which clear() need not do.
    std::unordered_set<std::string>().swap(EntryNames);
}

bool EntryExists(std::string_view foundName) {
    return EntryNames.count(UpCaseName(foundName)) != 0;
}

bool NameEnteredIn(DosFile &file, std::string_view dosName) {
    const std::string wanted = UpCaseName(dosName);
    return ReadEntryNames(file, [&wanted](const std::string &name) { return name == wanted; });
}

UploadStand StandOfUpload(const ListedName &name, const std::vector<HostIdentity> &boardFiles) {
    // The order of the tests decides which stand is reported when several fit. These names come
    // first, so even a dangling link called FILES.BBS is passed over without a reason.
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
    // Only regular files get this far. A link off the drives whose name is also no DOS name is
    // reported as LinkOut, since this test precedes the one on the name.
    if (name.LeadsOut) return UploadStand::LinkOut;
    if (!name.Listed) return name.DosNamed ? UploadStand::CaseTwin : UploadStand::NotDosName;
    if (IsDosDeviceName(name.Dos)) return UploadStand::DeviceName;
    // The comparison is by host identity, not by name, so a data file of the board is recognised
    // whatever it is called here.
    if (std::find(boardFiles.begin(), boardFiles.end(), name.Facts.Identity) != boardFiles.end())
        return UploadStand::BoardFile;
    return UploadStand::Enterable;
}

namespace {

// Each stand that keeps a file out, its word for scripts and its reason,
// written behind the file's name (a twin's with the name DOS sees between).
struct StandWords {
    UploadStand Stand;
    std::string_view Problem, Reason, AfterTwin;
};

constexpr StandWords Words[] = {
    {UploadStand::DeviceName, "device-name",
     " is a DOS device name: under DOS it reaches the device, not the file", ""},
    {UploadStand::LinkOut, "link-out", " is a link to a file off the mapped drives", ""},
    {UploadStand::DanglingLink, "dangling-link", " is a link that leads nowhere", ""},
    {UploadStand::NotDosName, "not-a-dos-name",
     " is not a DOS name (8.3 characters of code page 437, no blank)", ""},
    {UploadStand::CaseTwin, "case-twin", " is a case twin of ", ": DOS sees one file of that name"},
    {UploadStand::Fifo, "fifo", " is a FIFO, not a file", ""},
    {UploadStand::SpecialFile, "special-file",
     " is a special file (a device or a socket), not a file", ""},
    {UploadStand::BoardFile, "board-file",
     " is a data file of the board: its records are not for callers", ""},
};

// Null for Enterable and NoUpload, the two stands without a row in Words. A stand added to the
// enum without a row here would be reported as "no-upload".
const StandWords *WordsOf(UploadStand stand) {
    for (const StandWords &words : Words)
        if (words.Stand == stand) return &words;
    return nullptr;
}

} // namespace

std::string_view UploadStandProblem(UploadStand stand) {
    if (const StandWords *words = WordsOf(stand)) return words->Problem;
    return stand == UploadStand::Enterable ? "enterable" : "no-upload";
}

std::string UploadStandText(UploadStand stand, const ListedName &name) {
    std::string text = HostNameText(name.Host);
    if (const StandWords *words = WordsOf(stand)) {
        text += words->Reason;
        // The DOS name goes between the two halves: "readme.txt is a case twin of README.TXT: DOS
        // sees one file of that name". A stand without words leaves just the host name.
        if (stand == UploadStand::CaseTwin) text += name.Dos + std::string(words->AfterTwin);
    }
    return text;
}
