#include "dos/find.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "base/cp437.h"
#include "dos/date_time.h"
#include "dos/resolve.h"

namespace {

constexpr std::size_t BaseLength = 8;
constexpr std::size_t ExtLength = 3;

// A name as DOS keeps it in a directory entry: base and extension padded with
// blanks, 8 + 3 bytes. A blank is never part of a listed name, so padding
// cannot be mistaken for a character.
using PaddedName = std::string;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsDosNameByte(std::uint8_t c) {
    if (c < 0x20) return false;
    for (char bad : std::string_view(" \"*+,/:;<=>?[\\]|"))
        if (c == static_cast<std::uint8_t>(bad)) return false;
    return true;
}

PaddedName PadName(std::string_view name) {
    std::size_t dot = name == "." || name == ".." ? std::string_view::npos : name.find('.');
    std::string base(name.substr(0, dot));
    std::string ext(dot == std::string_view::npos ? "" : name.substr(dot + 1));
    base.resize(BaseLength, ' ');
    ext.resize(ExtLength, ' ');
    return base + ext;
}

// A pattern spread over the 8 + 3 positions: "*" fills the rest of its part
// with "?", and characters beyond a part's length are dropped, as DOS parses it.
PaddedName PadPattern(std::string_view pattern) {
    std::size_t dot = pattern.find('.');
    std::string_view parts[2] = {pattern.substr(0, dot), dot == std::string_view::npos
                                                             ? std::string_view()
                                                             : pattern.substr(dot + 1)};
    const std::size_t lengths[2] = {BaseLength, ExtLength};
    PaddedName padded;
    for (int p = 0; p < 2; ++p) {
        std::string field;
        for (char c : parts[p]) {
            if (field.size() == lengths[p]) break;
            if (c == '*') {
                field.resize(lengths[p], '?');
                break;
            }
            field += static_cast<char>(UpCaseCp437(static_cast<std::uint8_t>(c)));
        }
        field.resize(lengths[p], ' ');
        padded += field;
    }
    return padded;
}

// "?" matches any byte or the padding, so it matches one character or none at the end.
bool Matches(const PaddedName &pattern, const PaddedName &name) {
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

} // namespace

std::uint32_t PackedHostTime(std::time_t modified) {
    std::tm local{};
    localtime_r(&modified, &local);
    DateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    // The whole stamp goes to the nearest one the format can hold.
    if (dt.Year < 1980) dt = DateTime{1980, 1, 1, 0, 0, 0};
    if (dt.Year > 2107) dt = DateTime{2107, 12, 31, 23, 59, 58};
    return PackTime(dt);
}

namespace {

// Directories and regular files only, links followed.
bool DescribeEntry(const std::string &hostPath, SearchEntry &entry) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        entry.Attr = AttrDirectory;
        entry.Size = 0;
    } else if (S_ISREG(st.st_mode)) {
        entry.Attr = AttrArchive;
        if ((st.st_mode & 0222) == 0) entry.Attr |= AttrReadOnly;
        entry.Size = st.st_size;
    } else {
        return false;
    }
    entry.Time = PackedHostTime(st.st_mtime);
    return true;
}

bool MaskAllows(std::uint8_t attr, std::uint8_t mask) {
    const std::uint8_t special = attr & (AttrHidden | AttrSystem | AttrDirectory);
    return (special & mask) == special;
}

struct Candidate {
    SearchEntry Entry;
    bool Exact;       // the host name is the listed name's own form
    std::string Host; // for a stable choice among names that fold alike
};

// Names that fold alike show once, as the one a resolution of that name reaches:
// the exact form, else the lowest host name.
bool ComesFirst(const Candidate &a, const Candidate &b) {
    if (a.Entry.Name != b.Entry.Name) return a.Entry.Name < b.Entry.Name;
    if (a.Exact != b.Exact) return a.Exact;
    return a.Host < b.Host;
}

void ListDirectory(const ResolvedPath &dir, const PaddedName &pattern, std::uint8_t mask,
                   std::vector<SearchEntry> &found) {
    const std::string hostDir = HostPathOf(dir, dir.Parts.size());
    if (!dir.Parts.empty()) {
        const char *dots[2] = {".", ".."};
        const std::string places[2] = {hostDir, HostPathOf(dir, dir.Parts.size() - 1)};
        for (int i = 0; i < 2; ++i) {
            SearchEntry entry{dots[i], 0, 0, 0};
            if (Matches(pattern, PadName(dots[i])) && DescribeEntry(places[i], entry) &&
                MaskAllows(entry.Attr, mask))
                found.push_back(entry);
        }
    }
    std::vector<std::string> names;
    if (!ReadHostNames(hostDir, names)) return;
    std::vector<Candidate> listed;
    std::string text;
    for (const std::string &host : names) {
        if (!Utf8ToCp437(host, text)) continue;
        Candidate c{SearchEntry{UpCaseName(text), 0, 0, 0}, false, host};
        if (!IsDosName(c.Entry.Name) || !Matches(pattern, PadName(c.Entry.Name))) continue;
        if (!DescribeEntry(hostDir + "/" + host, c.Entry) || !MaskAllows(c.Entry.Attr, mask))
            continue;
        c.Exact = Cp437ToUtf8(c.Entry.Name) == host;
        listed.push_back(std::move(c));
    }
    std::sort(listed.begin(), listed.end(), ComesFirst);
    const std::size_t dots = found.size();
    for (Candidate &c : listed)
        if (found.size() == dots || found.back().Name != c.Entry.Name)
            found.push_back(std::move(c.Entry));
}

void TakeNext(SearchRec &search) {
    const SearchEntry &entry = search.Pending[search.Next++];
    search.Name = entry.Name;
    search.Attr = entry.Attr;
    search.Time = entry.Time;
    search.Size = entry.Size;
}

} // namespace

bool IsDosName(std::string_view name) {
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > BaseLength || ext.size() > ExtLength) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    for (char c : base)
        if (!IsDosNameByte(static_cast<std::uint8_t>(c))) return false;
    for (char c : ext)
        if (c == '.' || !IsDosNameByte(static_cast<std::uint8_t>(c))) return false;
    return true;
}

bool IsDosDeviceName(std::string_view name) {
    static constexpr std::string_view Devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
    const std::string base = UpCaseName(name.substr(0, name.find('.')));
    for (const std::string_view device : Devices)
        if (base == device) return true;
    // COM1..COM9 and LPT1..LPT9; COM0 and LPT0 are no devices.
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
    return Matches(PadPattern(pattern), PadName(name));
}

bool FindFirst(std::string_view pattern, std::uint8_t attrMask, SearchRec &search) {
    search = SearchRec{};
    std::size_t cut = pattern.size();
    while (cut > 0 && !IsSeparator(pattern[cut - 1]))
        --cut;
    if (cut == 0 && pattern.size() >= 2 && pattern[1] == ':') cut = 2;
    std::string_view dirPart = pattern.substr(0, cut);
    ResolvedPath dir;
    if (!ResolveDosParts(dirPart.empty() ? std::string_view(".") : dirPart, dir)) return false;
    ListDirectory(dir, PadPattern(pattern.substr(cut)), attrMask, search.Pending);
    return FindNext(search);
}

bool FindNext(SearchRec &search) {
    if (search.Next >= search.Pending.size()) return false;
    TakeNext(search);
    return true;
}
