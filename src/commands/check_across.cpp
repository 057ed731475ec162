// What only the whole board shows: a DOS name entered in several areas, two
// areas whose data files or directories are one host file or folder, and
// (Content) files of one size and one content in several places.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_set>

#include "base/cp437.h"
#include "commands/board_read.h"
#include "commands/check_state.h"

namespace {

// 65536 bytes per read. HashContent hashes block by block, so hashes can be compared only between
// files read with the same block size.
constexpr std::size_t CompareBlock = 1 << 16;

// The record is left out: two entries of one area count as the same area.
bool SameArea(const Place &a, const Place &b) {
    return a.Conference == b.Conference && a.Area == b.Area;
}

bool PlaceBefore(const Place &a, const Place &b) {
    return std::tie(a.Conference, a.Area, a.Record) < std::tie(b.Conference, b.Area, b.Record);
}

// The hashes met with more than one area, and the areas they were met with:
// only their names can be in several areas.
void HashesInSeveralAreas(std::vector<NameMark> &marks, std::unordered_set<std::uint64_t> &several,
                          std::vector<bool> &areas) {
    // A mark is a name's hash with the area's index in state.DataFiles in the bits of AreaOfMark.
    // Sorting puts equal hashes side by side: marks of one hash from areas 3 and 7 form a run of
    // two, which puts the hash into several and flags both areas.
    std::sort(marks.begin(), marks.end());
    for (std::size_t start = 0; start < marks.size();) {
        const std::uint64_t hash = marks[start] & ~AreaOfMark;
        std::size_t end = start + 1;
        while (end < marks.size() && (marks[end] & ~AreaOfMark) == hash)
            ++end;
        // One mark per name and area, so two marks of a hash are two areas
        // (or two names that share the hash, which the second reading sorts out).
        if (end - start > 1) {
            several.insert(hash);
            for (std::size_t k = start; k < end; ++k)
                areas[marks[k] & AreaOfMark] = true;
        }
        start = end;
    }
    // Swapping with an empty vector gives the memory back before the second reading; clear() would
    // keep the capacity.
    std::vector<NameMark>().swap(marks);
}

// Works in two passes to save memory: the hashes pick out the few names and areas worth a second
// look, then only those data files are read again and the names themselves are compared as map
// keys. Two different names sharing a hash thus end up under separate keys.
void ReportNamesAcross(CheckState &state) {
    std::unordered_set<std::uint64_t> several;
    std::vector<bool> areas(state.DataFiles.size(), false);
    HashesInSeveralAreas(state.Names, several, areas);
    if (several.empty()) return;
    // Read again, the areas' names whose hashes came back: their places.
    std::map<std::string, std::vector<Place>> places;
    for (std::size_t k = 0; k < state.DataFiles.size(); ++k) {
        if (!areas[k]) continue;
        const AreaDataFile &data = state.DataFiles[k];
        DataFileReading &reading = state.Reading;
        // A data file that no longer opens is passed over, and its entries are then missing from
        // the places listed.
        if (!OpenDataFileReading(data.Name, reading)) continue;
        std::size_t count = 0;
        while (ReadNextRecords(reading, count)) {
            // Next already stands behind the block just read: with 1100 records the last block has
            // count 76 and Next 1100, so its first record is 1024.
            const std::int64_t first = reading.Next - static_cast<std::int64_t>(count);
            for (std::size_t r = 0; r < count; ++r) {
                const std::string name = UpCaseName(reading.Block[r].DosName.Text());
                // several holds hashes with the area bits cleared, so NameHash must give them in
                // that form too, and for the upper-case name, or the lookup would miss.
                if (!name.empty() && several.count(NameHash(name)))
                    places[name].push_back(
                        {data.Conference, data.Area, first + static_cast<std::int64_t>(r)});
            }
        }
        CloseDataFileReading(reading);
    }
    // The pointers refer to keys of places, which a std::map keeps where they are; places must
    // outlive found and lose none of these names.
    std::vector<std::pair<Place, const std::string *>> found;
    for (const auto &[name, at] : places) {
        const Place &front = at.front();
        // Comparing with the first place is enough: if none differs from it, they are all in one
        // area. A name entered twice in area 3 of conference 1 is not reported here; with a
        // further entry in conference 2 it is, with all three places.
        const bool inSeveral = std::any_of(
            at.begin(), at.end(), [&front](const Place &p) { return !SameArea(p, front); });
        if (inSeveral) found.emplace_back(front, &name);
    }
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return PlaceBefore(a.first, b.first); });
    for (const auto &[first, name] : found) {
        Finding f;
        f.Kind = FindingKind::NameAcross;
        f.Problem = "entered-in-several-areas";
        f.Name = *name;
        f.Places = places[*name];
        f.Message = *name + " is entered in ";
        for (std::size_t k = 0; k < f.Places.size(); ++k) {
            if (k) f.Message += ", ";
            f.Message += PlaceText(f.Places[k]);
        }
        WriteFinding(state.Writer, f);
    }
}

void ReportSharedPlaces(CheckState &state) {
    std::vector<PlaceMark> &marks = state.Places;
    // Data files and directories are kept in separate runs, and within each kind equal identities
    // become neighbours. The sort is stable, so places sharing an identity stay in the order they
    // were collected and the message names them in that order.
    std::stable_sort(marks.begin(), marks.end(), [](const PlaceMark &a, const PlaceMark &b) {
        return std::tie(a.DataFile, a.Identity.Device, a.Identity.Inode) <
               std::tie(b.DataFile, b.Identity.Device, b.Identity.Inode);
    });
    std::vector<Finding> found;
    for (std::size_t start = 0; start < marks.size();) {
        std::size_t end = start + 1;
        while (end < marks.size() && marks[end].DataFile == marks[start].DataFile &&
               marks[end].Identity == marks[start].Identity)
            ++end;
        if (end - start > 1) {
            const bool data = marks[start].DataFile;
            Finding f;
            f.Kind = FindingKind::Path;
            f.Problem = data ? "one-data-file" : "one-directory";
            f.Field = data ? "DataPath" : "FilePath";
            f.Message = data ? "The data files of " : "The directories of ";
            for (std::size_t k = start; k < end; ++k) {
                // The last place is joined by "and", the ones before it by commas: three places
                // read as "A, B and C".
                if (k > start) f.Message += k + 1 == end ? " and " : ", ";
                f.Message += PlaceText(marks[k].At) + " (" + marks[k].At.File + ")";
                f.Places.push_back(marks[k].At);
            }
            f.Message += data ? " are one host file" : " are one host folder";
            found.push_back(std::move(f));
        }
        start = end;
    }
    // The runs came in order of device and inode, which says nothing to a reader; this puts them
    // in board order by their first place. Places is never empty here, as a finding is made only
    // for two marks or more.
    std::sort(found.begin(), found.end(), [](const Finding &a, const Finding &b) {
        return PlaceBefore(a.Places.front(), b.Places.front());
    });
    for (const Finding &f : found)
        WriteFinding(state.Writer, f);
}

// A file's bytes, as the DOS layer reads them; false when it no longer opens.
struct ContentReader {
    DosFile File;
    std::vector<char> Block = std::vector<char>(CompareBlock);
    bool Open(const Place &at, const HostIdentity &identity) {
        if (!OpenDosFileToRead(File, at.File, 1)) return false;
        // The identity is taken from the opened file, not looked up by name again, so what is
        // compared is the very file that will be read.
        if (IdentityOfDosFile(File) == identity) return true;
        CloseDosFile(File); // another file has taken the name since
        return false;
    }
    std::size_t Next() { return ReadDosBlock(File, Block.data(), Block.size()); }
    // HashContent and SameBytes return from several points and leave the closing to this.
    ~ContentReader() {
        if (DosFileIsOpen(File)) CloseDosFile(File);
    }
};

// Chains the hash of each block into a running value, so the order of blocks counts. std::hash
// need not give the same values in another run, so the result serves only within this one. False
// means the file could not be read as the one marked, and CompareContents then drops it.
bool HashContent(const ContentMark &mark, std::uint64_t &hash) {
    ContentReader reader;
    if (!reader.Open(mark.At, mark.Identity)) return false;
    hash = 0xcbf29ce484222325ull;
    for (std::size_t n; (n = reader.Next()) > 0;)
        hash = (hash ^ std::hash<std::string_view>{}(std::string_view(reader.Block.data(), n))) *
               0x100000001b3ull;
    return true;
}

// A hash only narrows: files are one content when their bytes are.
bool SameBytes(const ContentMark &a, const ContentMark &b) {
    ContentReader one, two;
    if (!one.Open(a.At, a.Identity) || !two.Open(b.At, b.Identity)) return false;
    for (;;) {
        const std::size_t n = one.Next(), m = two.Next();
        // The lengths are compared first, so memcmp stays within what both reads filled. Two reads
        // of 0 mean both files ended together without a difference.
        if (n != m || std::memcmp(one.Block.data(), two.Block.data(), n) != 0) return false;
        if (n == 0) return true;
    }
}

// One file per identity with its hash; the places of each identity.
struct HashedFile {
    std::uint64_t Hash;
    // Indexes into state.Contents, End being one past the last; they hold only as long as that
    // list is neither sorted nor shortened again.
    std::size_t First, End; // its marks in the sorted list
};

// Expects files of one size. Sorting by hash makes candidates neighbours, and SameBytes decides
// among them.
void ReportSameContents(CheckState &state, std::vector<HashedFile> &files) {
    const std::vector<ContentMark> &marks = state.Contents;
    std::sort(files.begin(), files.end(),
              [](const HashedFile &a, const HashedFile &b) { return a.Hash < b.Hash; });
    std::vector<bool> taken(files.size(), false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (taken[i]) continue;
        std::vector<std::size_t> same = {i};
        // With three files of one hash where the first and third are alike, i = 0 collects 0 and 2
        // and marks 2 as taken; i = 1 finds no partner, and i = 2 is skipped, so a group is
        // reported once. Comparing with the first file alone is enough, since equality of bytes
        // carries over.
        for (std::size_t j = i + 1; j < files.size() && files[j].Hash == files[i].Hash; ++j)
            if (!taken[j] && SameBytes(marks[files[i].First], marks[files[j].First])) {
                same.push_back(j);
                taken[j] = true;
            }
        // Counts host files, not places: one file reached from two areas is no finding by itself.
        // Once two files match, though, the places of both are listed.
        if (same.size() < 2) continue;
        Finding f;
        f.Kind = FindingKind::SameContent;
        f.Problem = "same-content";
        f.Size = marks[files[i].First].Size;
        for (std::size_t k : same)
            for (std::size_t m = files[k].First; m < files[k].End; ++m)
                f.Places.push_back(marks[m].At);
        std::sort(f.Places.begin(), f.Places.end(), PlaceBefore);
        f.Message = std::to_string(f.Size) + " bytes of one content: ";
        for (std::size_t k = 0; k < f.Places.size(); ++k) {
            if (k) f.Message += ", ";
            f.Message += f.Places[k].File + " (" + PlaceText(f.Places[k]) + ")";
        }
        WriteFinding(state.Writer, f);
    }
}

void CompareContents(CheckState &state) {
    std::vector<ContentMark> &marks = state.Contents;
    // Size comes first to form the groups below, then identity and area, so that the marks
    // std::unique has to merge are neighbours. The record is not a key, so which mark of an area
    // survives is left open.
    std::sort(marks.begin(), marks.end(), [](const ContentMark &a, const ContentMark &b) {
        return std::tie(a.Size, a.Identity.Device, a.Identity.Inode, a.At.Conference, a.At.Area) <
               std::tie(b.Size, b.Identity.Device, b.Identity.Inode, b.At.Conference, b.At.Area);
    });
    // One place per file and area: an entry and the directory listing name it alike.
    marks.erase(std::unique(marks.begin(), marks.end(),
                            [](const ContentMark &a, const ContentMark &b) {
                                return a.Identity == b.Identity && SameArea(a.At, b.At);
                            }),
                marks.end());
    std::size_t hashed = 0;
    for (std::size_t start = 0; start < marks.size();) {
        std::size_t end = start;
        std::vector<HashedFile> files;
        // Splits a group of one size into files: marks with identities X, X, Y at 0 to 2 give the
        // ranges 0 to 2 and 2 to 3, the end not included. Each file is then hashed once, however
        // many places name it.
        while (end < marks.size() && marks[end].Size == marks[start].Size) {
            std::size_t last = end + 1;
            while (last < marks.size() && marks[last].Identity == marks[end].Identity)
                ++last;
            files.push_back({0, end, last});
            end = last;
        }
        // A file whose size no other file shares cannot have a twin, so it is never opened.
        if (files.size() > 1) {
            std::vector<HashedFile> readable;
            for (HashedFile &file : files) {
                ShowProgress(state.Shown,
                             "vfedit check: comparing contents, file " + std::to_string(++hashed));
                if (HashContent(marks[file.First], file.Hash)) readable.push_back(file);
            }
            ReportSameContents(state, readable);
        }
        start = end;
    }
}

} // namespace

// Good for one call per check: ReportNamesAcross empties state.Names, and CompareContents reorders
// and thins state.Contents.
void CheckAcrossAreas(CheckState &state) {
    EnterPlace(state.Writer, 0, 0, "", true);
    ReportNamesAcross(state);
    ReportSharedPlaces(state);
    if (state.Options.Content) CompareContents(state);
}
