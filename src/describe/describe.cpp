/*
 * Picks one description from several sources in a fixed order: the archive itself, then FILES.BBS,
 * then DESCRIPT.ION. Both entry points reuse raw as scratch space from source to source, and text
 * is assigned only once a source has cleaned to something.
 */
#include "describe/describe.h"

#include "describe/archive_description.h"
#include "describe/clean_text.h"

namespace {

// A raw text of only blanks and line ends cleans to nothing and returns false, so the caller moves
// on to its next source.
bool TakeText(const std::string &raw, std::size_t width, std::string &text) {
    std::string cleaned = CleanDescription(raw, width);
    if (cleaned.empty()) return false;
    text = std::move(cleaned);
    return true;
}

} // namespace

bool ReadDescription(std::string_view dosName, std::size_t width, std::string &text,
                     const DescribeLimits &limits, const DescribeWait &wait, DescribeGap *gap) {
    // Set once for all sources: if the archive takes 2 of the default 3 seconds, the lists have 1
    // left.
    const DescribeDeadline deadline = std::chrono::steady_clock::now() + limits.Time;
    std::string raw;
    DescribeGap archiveGap = DescribeGap::None;
    const bool archive = ReadArchiveDescription(dosName, limits, deadline, wait, raw, archiveGap);
    // Reported before the lists are tried, so gap can be set even when true is returned.
    if (gap) *gap = archiveGap;
    if (archive && TakeText(raw, width, text)) return true;
    for (const FileList list : {FileList::FilesBbs, FileList::DescriptIon})
        if (ReadListedDescription(dosName, list, limits, deadline, raw, wait) &&
            TakeText(raw, width, text))
            return true;
    return false;
}

bool ReadDescriptionWithLists(std::string_view dosName, const DirectoryLists &lists,
                              std::size_t width, std::string &text, const DescribeLimits &limits,
                              const DescribeWait &wait, DescribeGap *gap) {
    const DescribeDeadline deadline = std::chrono::steady_clock::now() + limits.Time;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    const std::string_view name = dosName.substr(dosName.find_last_of("\\/:") + 1);
    std::string raw;
    DosFile upload;
    const bool opened = lists.Listing ? OpenListedFileToRead(*lists.Listing, name, upload)
                                      : OpenDosFileToRead(upload, dosName, 1);
    DescribeGap archiveGap = DescribeGap::None;
    const bool archived =
        opened && ReadArchiveDescriptionOf(upload, limits, deadline, wait, raw, archiveGap);
    if (opened) CloseDosFile(upload);
    if (gap) *gap = archiveGap;
    if (archived && TakeText(raw, width, text)) return true;
    // The lists are already in memory, so no deadline is needed, and a file that did not open can
    // still get its entry.
    for (const FileList list : {FileList::FilesBbs, FileList::DescriptIon})
        if (ListedDescriptionOf(lists, list, name, raw) && TakeText(raw, width, text)) return true;
    return false;
}
