#include "describe/listed_description.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/cp437.h"
#include "dos/files.h"

namespace {

constexpr std::size_t BlockBytes = 64 * 1024;
constexpr char EndOfText = 0x1A;
constexpr char ExtraData = 0x04;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The file's directory as the name gives it ("C:\FILES\" of "C:\FILES\A.ZIP",
// "" of "A.ZIP") and the name in it.
void SplitDosName(std::string_view dosName, std::string_view &dir, std::string_view &name) {
    const std::size_t last = dosName.find_last_of("\\/:");
    const std::size_t cut = last == std::string_view::npos ? 0 : last + 1;
    dir = dosName.substr(0, cut);
    name = dosName.substr(cut);
}

bool LineDescribes(std::string_view line, const std::string &wantedName, bool quotes,
                   std::string &raw) {
    std::string_view name;
    std::size_t rest = 0;
    if (quotes && !line.empty() && line[0] == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) return false;
        name = line.substr(1, close - 1);
        rest = close + 1;
    } else {
        rest = std::min(line.size(), line.find_first_of(" \t"));
        name = line.substr(0, rest);
    }
    if (name.empty() || UpCaseName(name) != wantedName) return false;
    while (rest < line.size() && IsBlank(line[rest]))
        ++rest;
    std::string_view text = line.substr(rest);
    if (quotes) text = text.substr(0, text.find(ExtraData));
    raw.assign(text);
    return true;
}

// Whether the program is to end now: an end signal let in and seen. One
// that has its end ends here.
bool EndAsked(const ChildWait &wait) {
    if (!wait.Wait || !wait.Wait(-1, 0)) return false;
    if (wait.End) wait.End();
    return true;
}

// The list's lines in turn, each at most limit bytes, until one describes the
// file; the file is read in blocks so that a list of any length costs no more
// memory than a block and a line.
bool SearchList(DosFile &file, const std::string &wantedName, bool quotes,
                const DescribeLimits &limits, DescribeDeadline deadline, const ChildWait &wait,
                std::string &raw) {
    std::vector<char> block(BlockBytes);
    std::string line;
    for (;;) {
        if (PastDeadline(deadline) || EndAsked(wait)) return false;
        const std::size_t got = ReadDosBlock(file, block.data(), block.size());
        if (got == 0) return LineDescribes(line, wantedName, quotes, raw);
        for (std::size_t i = 0; i < got; ++i) {
            const char c = block[i];
            if (c == EndOfText) return LineDescribes(line, wantedName, quotes, raw);
            if (c == '\r' || c == '\n') {
                if (LineDescribes(line, wantedName, quotes, raw)) return true;
                line.clear();
            } else if (line.size() < limits.LineBytes) {
                line += c;
            }
        }
    }
}

} // namespace

bool ReadListedDescription(std::string_view dosName, FileList list, const DescribeLimits &limits,
                           DescribeDeadline deadline, std::string &raw, const ChildWait &wait) {
    std::string_view dir, name;
    SplitDosName(dosName, dir, name);
    if (name.empty()) return false;
    const bool quotes = list == FileList::DescriptIon;
    DosFile file;
    if (!OpenDosFileToRead(file, std::string(dir) + (quotes ? "DESCRIPT.ION" : "FILES.BBS"), 1))
        return false;
    const bool found = SearchList(file, UpCaseName(name), quotes, limits, deadline, wait, raw);
    CloseDosFile(file);
    return found;
}
