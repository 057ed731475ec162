#include "describe/archive_description.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "dos/files.h"

namespace {

constexpr std::size_t BlockBytes = 64 * 1024;

// What libarchive reads through: the open DOS file and the reading's deadline.
struct ArchiveSource {
    DosFile File;
    std::int64_t Bytes = 0;
    DescribeDeadline Deadline;
    std::vector<char> Block = std::vector<char>(BlockBytes);
};

la_ssize_t ReadBlock(struct archive *reader, void *data, const void **block) {
    ArchiveSource &source = *static_cast<ArchiveSource *>(data);
    if (PastDeadline(source.Deadline)) {
        archive_set_error(reader, ETIMEDOUT, "out of time");
        return -1;
    }
    *block = source.Block.data();
    return static_cast<la_ssize_t>(ReadDosBlock(source.File, source.Block.data(), BlockBytes));
}

// Positions outside the file are refused here, so that no request of a
// crafted archive reaches the DOS layer as a seek it would fail on.
la_int64_t SeekTo(struct archive *, void *data, la_int64_t offset, int whence) {
    ArchiveSource &source = *static_cast<ArchiveSource *>(data);
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = DosFilePos(source.File);
    if (whence == SEEK_END) base = source.Bytes;
    if (offset < -base || offset > source.Bytes - base) return ARCHIVE_FATAL;
    SeekDosFile(source.File, base + offset);
    return base + offset;
}

la_int64_t SkipBytes(struct archive *, void *data, la_int64_t request) {
    ArchiveSource &source = *static_cast<ArchiveSource *>(data);
    const std::int64_t at = DosFilePos(source.File);
    const std::int64_t skip = std::min<std::int64_t>(request, source.Bytes - at);
    if (skip <= 0) return 0;
    SeekDosFile(source.File, at + skip);
    return skip;
}

using Reader = std::unique_ptr<struct archive, decltype(&archive_read_free)>;

// A reader of the kinds of archive a board has. A filter that this build of
// the library could only give by starting an outside program (its result is
// a warning then) is not wanted: the reader is made again without filters.
Reader NewReader() {
    for (const bool filters : {true, false}) {
        Reader reader(archive_read_new(), archive_read_free);
        if (!reader) return reader;
        bool inProcess = true;
        if (filters)
            for (auto support : {archive_read_support_filter_gzip,
                                 archive_read_support_filter_bzip2, archive_read_support_filter_xz})
                inProcess = support(reader.get()) == ARCHIVE_OK && inProcess;
        if (!inProcess) continue;
        for (auto support :
             {archive_read_support_format_zip_seekable, archive_read_support_format_zip_streamable,
              archive_read_support_format_lha, archive_read_support_format_rar,
              archive_read_support_format_rar5, archive_read_support_format_7zip,
              archive_read_support_format_cab, archive_read_support_format_tar})
            support(reader.get());
        return reader;
    }
    return Reader(nullptr, archive_read_free);
}

bool SameAsciiName(std::string_view name, std::string_view wanted) {
    if (name.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != wanted[i]) return false;
    }
    return true;
}

bool IsDescriptionMember(struct archive_entry *entry) {
    if (archive_entry_filetype(entry) != AE_IFREG) return false;
    const char *path = archive_entry_pathname(entry);
    if (!path) path = archive_entry_pathname_utf8(entry);
    if (!path) return false;
    std::string_view name(path);
    if (name.starts_with("./")) name.remove_prefix(2);
    return SameAsciiName(name, "FILE_ID.DIZ") || SameAsciiName(name, "DESC.SDI");
}

bool ReadMember(struct archive *reader, const DescribeLimits &limits, DescribeDeadline deadline,
                std::string &raw) {
    std::string bytes(limits.MemberBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const la_ssize_t n = archive_read_data(reader, bytes.data() + got, bytes.size() - got);
        if (n < 0 || PastDeadline(deadline)) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    raw = std::move(bytes);
    return true;
}

bool SearchArchive(ArchiveSource &source, const DescribeLimits &limits, std::string &raw) {
    Reader reader = NewReader();
    if (!reader) return false;
    struct archive *a = reader.get();
    archive_read_set_callback_data(a, &source);
    archive_read_set_read_callback(a, ReadBlock);
    archive_read_set_seek_callback(a, SeekTo);
    archive_read_set_skip_callback(a, SkipBytes);
    if (archive_read_open1(a) != ARCHIVE_OK) return false;
    struct archive_entry *entry = nullptr;
    for (int looked = 0; looked < limits.Members && !PastDeadline(source.Deadline); ++looked) {
        const int result = archive_read_next_header(a, &entry);
        if (result != ARCHIVE_OK && result != ARCHIVE_WARN) return false;
        if (IsDescriptionMember(entry)) return ReadMember(a, limits, source.Deadline, raw);
    }
    return false;
}

} // namespace

bool ReadArchiveDescription(std::string_view dosName, const DescribeLimits &limits,
                            DescribeDeadline deadline, std::string &raw) {
    ArchiveSource source;
    source.Deadline = deadline;
    if (!OpenDosFileToRead(source.File, dosName, 1)) return false;
    source.Bytes = DosFileBytes(source.File);
    const bool found = SearchArchive(source, limits, raw);
    CloseDosFile(source.File);
    return found;
}
