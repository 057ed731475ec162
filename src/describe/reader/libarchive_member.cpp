/*
 * Looks through an archive for its first description member and hands back that member's leading
 * bytes. ReadLibarchiveMember fills an ArchiveSource, makes a reader and registers three
 * callbacks; libarchive then pulls the file through them while the headers are walked one by one.
 * The callbacks share the descriptor's file offset, so nothing else may move it during a reading,
 * which starts wherever that offset stands.
 */
#include "describe/reader/libarchive_member.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "describe/reader/member_name.h"

namespace {

constexpr std::size_t BlockBytes = 64 * 1024;

// What libarchive reads through: the upload and its length.
struct ArchiveSource {
    int Fd = -1;
    std::int64_t Bytes = 0;
    std::vector<char> Block = std::vector<char>(BlockBytes);
};

la_ssize_t ReadBlock(struct archive *, void *data, const void **block) {
    ArchiveSource &source = *static_cast<ArchiveSource *>(data);
    *block = source.Block.data();
    for (;;) {
        const ssize_t n = ::read(source.Fd, source.Block.data(), BlockBytes);
        // The end of the file (0) and a failure (-1) go back as they are, the values libarchive
        // expects; only an interrupted read is tried again.
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Positions outside the file are refused, whatever a crafted archive asks for.
la_int64_t SeekTo(struct archive *, void *data, la_int64_t offset, int whence) {
    ArchiveSource &source = *static_cast<ArchiveSource *>(data);
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = ::lseek(source.Fd, 0, SEEK_CUR);
    if (whence == SEEK_END) base = source.Bytes;
    // A failed lseek leaves base at -1 and is refused first. Comparing offset with what is left,
    // before any adding, avoids overflow: in a file of 1000 bytes, SEEK_END with -22 gives 978,
    // while +1 is refused.
    if (base < 0 || offset < -base || offset > source.Bytes - base) return ARCHIVE_FATAL;
    return ::lseek(source.Fd, base + offset, SEEK_SET) < 0 ? ARCHIVE_FATAL : base + offset;
}

la_int64_t SkipBytes(struct archive *, void *data, la_int64_t request) {
    ArchiveSource &source = *static_cast<ArchiveSource *>(data);
    const std::int64_t at = ::lseek(source.Fd, 0, SEEK_CUR);
    // Clipped to the file: 500 asked for at 900 of 1000 skips 100. A return of 0 makes libarchive
    // read on instead.
    const std::int64_t skip = std::min<std::int64_t>(request, source.Bytes - at);
    if (at < 0 || skip <= 0) return 0;
    return ::lseek(source.Fd, at + skip, SEEK_SET) < 0 ? 0 : skip;
}

using Reader = std::unique_ptr<struct archive, decltype(&archive_read_free)>;

// A reader of the kinds of archive a board has, the ZIP readers only for a
// file that begins as one. A filter that this build of the library could only
// give by starting an outside program (its result is a warning then) is not
// wanted: the reader is made again without filters.
Reader NewReader(bool zip) {
    for (const bool filters : {true, false}) {
        Reader reader(archive_read_new(), archive_read_free);
        if (!reader) return reader;
        bool inProcess = true;
        if (filters)
            for (auto support : {archive_read_support_filter_gzip,
                                 archive_read_support_filter_bzip2, archive_read_support_filter_xz})
                inProcess = support(reader.get()) == ARCHIVE_OK && inProcess;
        // One filter short of ARCHIVE_OK drops this reader; the second pass adds none, so
        // inProcess stays true and it returns.
        if (!inProcess) continue;
        if (zip)
            for (auto support : {archive_read_support_format_zip_seekable,
                                 archive_read_support_format_zip_streamable})
                support(reader.get());
        for (auto support : {archive_read_support_format_lha, archive_read_support_format_rar,
                             archive_read_support_format_rar5, archive_read_support_format_7zip,
                             archive_read_support_format_cab, archive_read_support_format_tar})
            support(reader.get());
        return reader;
    }
    return Reader(nullptr, archive_read_free);
}

bool IsDescriptionMember(struct archive_entry *entry) {
    if (archive_entry_filetype(entry) != AE_IFREG) return false;
    const char *path = archive_entry_pathname(entry);
    // The name may have no form in the current locale; then the UTF-8 one is tried.
    if (!path) path = archive_entry_pathname_utf8(entry);
    return path && IsDescriptionName(path);
}

// A longer member is cut at MemberBytes and still counts as read; raw changes only on success.
bool ReadMember(struct archive *reader, const ReaderLimits &limits, std::string &raw) {
    std::string bytes(limits.MemberBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const la_ssize_t n = archive_read_data(reader, bytes.data() + got, bytes.size() - got);
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    raw = std::move(bytes);
    return true;
}

} // namespace

ArchiveReading ReadLibarchiveMember(int fd, const ReaderLimits &limits, bool zip,
                                    std::string &raw) {
    // Declared before the reader, so that it outlives the reader that keeps its address.
    ArchiveSource source;
    source.Fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return ArchiveReading::NotOurs;
    source.Bytes = info.st_size;
    Reader reader = NewReader(zip);
    if (!reader) return ArchiveReading::None;
    struct archive *a = reader.get();
    archive_read_set_callback_data(a, &source);
    archive_read_set_read_callback(a, ReadBlock);
    archive_read_set_seek_callback(a, SeekTo);
    archive_read_set_skip_callback(a, SkipBytes);
    // The open is where the format is told.
    if (archive_read_open1(a) != ARCHIVE_OK) return ArchiveReading::NotOurs;
    struct archive_entry *entry = nullptr;
    for (int looked = 0; looked < limits.Members; ++looked) {
        const int result = archive_read_next_header(a, &entry);
        // A warning still leaves a usable entry; the archive's end and real errors both give None.
        if (result != ARCHIVE_OK && result != ARCHIVE_WARN) return ArchiveReading::None;
        // The first match decides: if its data fails, no later member is tried.
        if (IsDescriptionMember(entry))
            return ReadMember(a, limits, raw) ? ArchiveReading::Found : ArchiveReading::None;
    }
    return ArchiveReading::None;
}
