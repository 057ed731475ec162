#include "describe/listed_description.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_set>
#include <utility>

#include "base/cp437.h"
#include "dos/files.h"

namespace {

constexpr std::size_t BlockBytes = 64 * 1024;
constexpr char EndOfText = 0x1A;
constexpr char ExtraData = 0x04;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The file's directory as the name gives it ("C:\FILES\" of "C:\FILES\A.ZIP",
// "" of "A.ZIP") and the name in it.
void SplitDosName(std::string_view dosName, std::string_view &dir, std::string_view &name) {
    const std::size_t last = dosName.find_last_of("\\/:");
    const std::size_t cut = last == std::string_view::npos ? 0 : last + 1;
    // The separator stays in dir, so a list's name can be appended directly; "C:A.ZIP" splits into
    // "C:" and "A.ZIP".
    dir = dosName.substr(0, cut);
    name = dosName.substr(cut);
}

std::string_view SkipBlanks(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size() && IsBlank(text[k]))
        ++k;
    return text.substr(k);
}

// The first word of text, and text behind it.
std::string_view FirstWord(std::string_view text, std::string_view &rest) {
    const std::size_t end = std::min(text.size(), text.find_first_of(" \t"));
    rest = text.substr(end);
    return text.substr(0, end);
}

std::size_t DigitsAt(std::string_view text, std::size_t &at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at - start;
}

// A date as the lists write it: "mm-dd-yy", "mm/dd/yyyy", "dd.mm.yy" (one or
// two digits, then two or four) or "yyyy-mm-dd".
bool IsListDate(std::string_view word) {
    std::size_t at = 0;
    const std::size_t first = DigitsAt(word, at);
    if (at >= word.size() || (word[at] != '-' && word[at] != '/' && word[at] != '.')) return false;
    const char separator = word[at++];
    const std::size_t second = DigitsAt(word, at);
    if (at >= word.size() || word[at++] != separator) return false;
    const std::size_t third = DigitsAt(word, at);
    if (at != word.size()) return false;
    if (first == 4) return separator == '-' && second == 2 && third == 2;
    return first >= 1 && first <= 2 && second >= 1 && second <= 2 && (third == 2 || third == 4);
}

// A size column: digits, perhaps grouped by "," or ".", perhaps a unit.
bool IsListSize(std::string_view word) {
    if (word.empty() || !IsDigit(word[0])) return false;
    std::size_t k = 1;
    while (k < word.size() && (IsDigit(word[k]) || word[k] == ',' || word[k] == '.'))
        ++k;
    if (k < word.size() && std::string_view("kKmMbB").find(word[k]) != std::string_view::npos) ++k;
    return k == word.size();
}

// FILES.BBS: the text behind the name, its size and date columns left out.
std::string_view FilesBbsText(std::string_view rest) {
    std::string_view behind;
    const std::string_view first = FirstWord(rest, behind);
    if (IsListDate(first)) return SkipBlanks(behind);
    std::string_view last;
    if (IsListSize(first) && IsListDate(FirstWord(SkipBlanks(behind), last)))
        return SkipBlanks(last);
    return rest;
}

// What a list's lines make: entries, each whole once the next begins. Only
// the entries whose names (upper-cased) are wanted are kept and taken; take
// is true when no more are wanted.
struct ListScan {
    FileList List;
    std::size_t LineBytes;
    const std::function<bool(const std::string &name)> &Wants;
    const std::function<bool(const std::string &name, const std::string &raw)> &Take;
    std::string Line{};
    bool AfterCr = false;
    bool Open = false; // an entry is being read
    std::string Name{}, Raw{};
    bool Done = false; // Take asked for no more
};

void EndEntry(ListScan &scan) {
    if (scan.Open && scan.Take(scan.Name, scan.Raw)) scan.Done = true;
    scan.Open = false;
}

void StartEntry(ListScan &scan, std::string_view line) {
    const bool quotes = scan.List == FileList::DescriptIon;
    std::string_view name, rest;
    if (quotes && line[0] == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) return;
        name = line.substr(1, close - 1);
        rest = line.substr(close + 1);
    } else {
        name = FirstWord(line, rest);
    }
    if (name.empty()) return;
    scan.Name = UpCaseName(name);
    if (!scan.Wants(scan.Name)) return;
    rest = SkipBlanks(rest);
    if (quotes)
        rest = rest.substr(0, rest.find(ExtraData));
    else
        rest = FilesBbsText(rest);
    scan.Raw.assign(rest);
    scan.Open = true;
}

void TakeLine(ListScan &scan) {
    const std::string_view line = scan.Line;
    const bool continues = scan.List == FileList::FilesBbs && !line.empty() &&
                           (IsBlank(line[0]) || line[0] == '|' || line[0] == '+');
    if (continues) {
        std::string_view more = SkipBlanks(line);
        if (!more.empty() && (more[0] == '|' || more[0] == '+')) more = SkipBlanks(more.substr(1));
        if (scan.Open && !more.empty() && scan.Raw.size() < scan.LineBytes) {
            scan.Raw += ' ';
            scan.Raw.append(more.substr(0, scan.LineBytes - scan.Raw.size()));
        }
    } else {
        EndEntry(scan);
        if (!scan.Done && !line.empty() && !IsBlank(line[0])) StartEntry(scan, line);
        // DESCRIPT.ION has no continuation: each entry is whole with its line.
        if (scan.List == FileList::DescriptIon) EndEntry(scan);
    }
    scan.Line.clear();
}

// A block of the list, line by line; true at its Ctrl+Z, where the list ends.
bool TakeBlock(ListScan &scan, const char *at, const char *end) {
    while (at < end && !scan.Done) {
        // CR LF ends one line.
        if (std::exchange(scan.AfterCr, false) && *at == '\n') {
            ++at;
            continue;
        }
        const char *stop =
            std::find_if(at, end, [](char c) { return c == '\r' || c == '\n' || c == EndOfText; });
        const std::size_t room = scan.LineBytes - std::min(scan.LineBytes, scan.Line.size());
        scan.Line.append(at, std::min(room, static_cast<std::size_t>(stop - at)));
        if (stop == end) return false;
        if (*stop == EndOfText) return true;
        scan.AfterCr = *stop == '\r';
        TakeLine(scan);
        at = stop + 1;
    }
    return false;
}

// Whether the program is to end now: an end signal let in and seen. One
// that has its end ends here.
bool EndAsked(const ChildWait &wait) {
    if (!wait.Wait || !wait.Wait(-1, 0)) return false;
    if (wait.End) wait.End();
    return true;
}

// The list's lines in turn, read in blocks so that a list of any length costs
// no more memory than a block and a line; false when the deadline passed or
// an end was asked for.
bool ScanList(DosFile &file, ListScan &scan, DescribeDeadline deadline, const ChildWait &wait) {
    std::vector<char> block(BlockBytes);
    bool ended = false;
    while (!ended && !scan.Done) {
        if (PastDeadline(deadline) || EndAsked(wait)) return false;
        const std::size_t got = ReadDosBlock(file, block.data(), block.size());
        ended = got == 0 || TakeBlock(scan, block.data(), block.data() + got);
    }
    if (!scan.Done) {
        TakeLine(scan);
        EndEntry(scan);
    }
    return true;
}

bool ScanDirectoryList(std::string_view dir, ListScan &scan, DescribeDeadline deadline,
                       const ChildWait &wait) {
    DosFile file;
    const bool quotes = scan.List == FileList::DescriptIon;
    if (!OpenDosFileToRead(file, std::string(dir) + (quotes ? "DESCRIPT.ION" : "FILES.BBS"), 1))
        return false;
    const bool read = ScanList(file, scan, deadline, wait);
    CloseDosFile(file);
    return read;
}

} // namespace

bool ReadListedDescription(std::string_view dosName, FileList list, const DescribeLimits &limits,
                           DescribeDeadline deadline, std::string &raw, const ChildWait &wait) {
    std::string_view dir, name;
    SplitDosName(dosName, dir, name);
    if (name.empty()) return false;
    const std::string wanted = UpCaseName(name);
    bool found = false;
    const std::function<bool(const std::string &)> wants = [&](const std::string &entry) {
        return entry == wanted;
    };
    const std::function<bool(const std::string &, const std::string &)> take =
        [&](const std::string &, const std::string &text) {
            raw = text;
            found = true;
            return true;
        };
    ListScan scan{list, limits.LineBytes, wants, take};
    return ScanDirectoryList(dir, scan, deadline, wait) && found;
}

void ReadDirectoryLists(std::string_view dosDir, const std::vector<std::string> &names,
                        const DescribeLimits &limits, DirectoryLists &lists,
                        const ChildWait &wait) {
    lists.Dir = dosDir;
    std::unordered_set<std::string> wanted;
    for (const std::string &name : names)
        wanted.insert(UpCaseName(name));
    const DescribeDeadline deadline = std::chrono::steady_clock::now() + limits.Time;
    for (const FileList list : {FileList::FilesBbs, FileList::DescriptIon}) {
        auto &raw = lists.Raw[static_cast<int>(list)];
        raw.clear();
        const std::function<bool(const std::string &)> wants = [&](const std::string &entry) {
            return wanted.count(entry) != 0 && raw.count(entry) == 0;
        };
        const std::function<bool(const std::string &, const std::string &)> take =
            [&](const std::string &entry, const std::string &text) {
                raw.emplace(entry, text);
                return raw.size() == wanted.size();
            };
        ListScan scan{list, limits.LineBytes, wants, take};
        ScanDirectoryList(dosDir, scan, deadline, wait);
    }
}

bool ListedDescriptionOf(const DirectoryLists &lists, FileList list, std::string_view name,
                         std::string &raw) {
    const auto &entries = lists.Raw[static_cast<int>(list)];
    const auto found = entries.find(UpCaseName(name));
    if (found == entries.end()) return false;
    raw = found->second;
    return true;
}
