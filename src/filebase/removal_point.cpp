#include "filebase/removal_point.h"

#include <algorithm>

#include "filebase/data_file.h"
#include "filebase/record_digest.h"

namespace {

constexpr std::int64_t LookBlock = 512;

} // namespace

std::vector<std::uint64_t> RecordDigestsFrom(DosFile &file, std::int64_t first,
                                             std::int64_t end) {
    const std::int64_t whole = DosFileSize(file);
    const std::int64_t count = end < 0 ? whole : std::min(end, whole);
    std::vector<std::uint64_t> digests;
    if (first >= count) return digests;
    digests.reserve(static_cast<std::size_t>(count - first));
    std::vector<FileRecord> block(static_cast<std::size_t>(LookBlock));
    SeekDosFile(file, first);
    for (std::int64_t done = first; done < count;) {
        const std::int64_t n = std::min(LookBlock, count - done);
        ReadFileRecords(file, block.data(), static_cast<std::size_t>(n));
        for (std::int64_t k = 0; k < n; ++k)
            digests.push_back(RecordDigest(block[static_cast<std::size_t>(k)]));
        done += n;
    }
    return digests;
}

namespace {

// With every survivor in its place (below end), whether the file is cut
// already: shorter than it was, or no place behind the survivors holding
// the entry it held before the removal — a removed one (removed[k], for
// records[k]) or a survivor, whose bytes now stand at its own place. A
// place that holds its old entry, rewritten or not, is still to be cut.
bool CutAlready(DosFile &file, std::int64_t count, const std::vector<std::int64_t> &records,
                const std::vector<FileRecord> &removed, std::int64_t end) {
    if (DosFileSize(file) < count) return true;
    std::size_t next = 0;
    std::int64_t kept = records.front(); // the place of the next survivor
    for (std::int64_t r = records.front(); r < count; ++r) {
        const bool gone = next < records.size() && records[next] == r;
        if (r >= end) {
            FileRecord before, there;
            if (gone)
                before = removed[next];
            else
                ReadFileRecord(file, kept, before);
            ReadFileRecord(file, r, there);
            if (IsSameEntry(there, before)) return false;
        }
        if (gone)
            ++next;
        else
            ++kept;
    }
    return true;
}

} // namespace

bool FindRemovalPoint(DosFile &file, std::int64_t count, const std::vector<std::int64_t> &records,
                      const std::vector<FileRecord> &removed,
                      const std::vector<std::uint64_t> &digests, std::int64_t &written,
                      bool &done) {
    done = false;
    if (records.empty()) {
        written = count;
        done = DosFileSize(file) >= count;
        return done;
    }
    const std::int64_t first = records.front();
    if (first < 0 || first >= count || removed.size() != records.size() ||
        static_cast<std::int64_t>(digests.size()) != count - first)
        return false;
    // The end state from first on: the survivors' digests in order.
    std::vector<std::uint64_t> final;
    std::size_t next = 0;
    for (std::int64_t r = first; r < count; ++r) {
        if (next < records.size() && records[next] == r) {
            ++next;
            continue;
        }
        final.push_back(digests[static_cast<std::size_t>(r - first)]);
    }
    if (next != records.size()) return false;
    const std::int64_t end = first + static_cast<std::int64_t>(final.size());
    const std::int64_t length = DosFileSize(file);
    if (length < first) return false;
    // What lies behind count was appended meanwhile and is not the pass's.
    const std::vector<std::uint64_t> now = RecordDigestsFrom(file, first, count);
    const std::int64_t seen = std::min(length, count);

    std::int64_t w = first;
    while (w < std::min(seen, end) && now[static_cast<std::size_t>(w - first)] ==
                                          final[static_cast<std::size_t>(w - first)])
        ++w;
    // Every survivor in its place, and the records the pass left behind them
    // gone: whatever stands there now was appended since.
    if (w == end && CutAlready(file, count, records, removed, end)) {
        written = end;
        done = true;
        return true;
    }
    // Before the cut the file keeps its length, and from w on every record
    // is still the one it was — but w itself, which the pass may have half
    // written, unless it is the end state's end, which the pass never writes.
    if (length < count) return false;
    for (std::int64_t r = w == end ? w : w + 1; r < count; ++r)
        if (now[static_cast<std::size_t>(r - first)] !=
            digests[static_cast<std::size_t>(r - first)])
            return false;
    written = w;
    return true;
}
