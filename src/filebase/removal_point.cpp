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

// Behind end, the places [end, count) still hold the records they held
// before the removal (now: the file's digests from first on, up to count):
// the pass has not cut the file yet.
bool StaleTailStands(const std::vector<std::uint64_t> &now, const std::vector<std::uint64_t> &digests,
                     std::int64_t first, std::int64_t end, std::int64_t count) {
    if (static_cast<std::int64_t>(now.size()) < count - first) return false;
    for (std::int64_t r = end; r < count; ++r)
        if (now[static_cast<std::size_t>(r - first)] != digests[static_cast<std::size_t>(r - first)])
            return false;
    return true;
}

} // namespace

bool FindRemovalPoint(DosFile &file, std::int64_t count, const std::vector<std::int64_t> &records,
                      const std::vector<std::uint64_t> &digests, std::int64_t &written,
                      bool &done) {
    done = false;
    if (records.empty()) {
        written = count;
        done = DosFileSize(file) >= count;
        return done;
    }
    const std::int64_t first = records.front();
    if (first < 0 || first >= count ||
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
    // Every survivor in its place: the file is cut once the records the pass
    // left behind them are gone, and whatever stands there then was
    // appended since.
    if (w == end && !StaleTailStands(now, digests, first, end, count)) {
        written = end;
        done = true;
        return true;
    }
    // Before the cut the file keeps its length, and behind w every record is
    // still the one it was (w itself may be half written).
    if (length < count) return false;
    for (std::int64_t r = w + 1; r < count; ++r)
        if (now[static_cast<std::size_t>(r - first)] !=
            digests[static_cast<std::size_t>(r - first)])
            return false;
    written = w;
    return true;
}
