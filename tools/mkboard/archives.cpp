/*
 * Writes a whole archive to a host file through libarchive. WriteArchive makes the writer, has
 * SetKind choose format and compression before the file is opened, then sends each member through
 * WriteMember, which writes a header and then the data. The first step that fails ends the work
 * with false, and the writer is freed on every path.
 */
#include "mkboard/archives.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

using Writer = std::unique_ptr<struct archive, decltype(&archive_write_free)>;

// Only ARCHIVE_OK counts, so a mere warning from the library is also a refusal.
bool SetKind(struct archive *a, ArchiveKind kind) {
    switch (kind) {
    case ArchiveKind::Zip:
        return archive_write_set_format_zip(a) == ARCHIVE_OK;
    case ArchiveKind::ZipStored:
        // The option is addressed to the zip format by name, so the format has to be set first.
        return archive_write_set_format_zip(a) == ARCHIVE_OK &&
               archive_write_set_format_option(a, "zip", "compression", "store") == ARCHIVE_OK;
    case ArchiveKind::SevenZip:
        return archive_write_set_format_7zip(a) == ARCHIVE_OK;
    case ArchiveKind::Tar:
        return archive_write_set_format_ustar(a) == ARCHIVE_OK;
    case ArchiveKind::TarGz:
        return archive_write_set_format_ustar(a) == ARCHIVE_OK &&
               archive_write_add_filter_gzip(a) == ARCHIVE_OK;
    case ArchiveKind::TarBz2:
        return archive_write_set_format_ustar(a) == ARCHIVE_OK &&
               archive_write_add_filter_bzip2(a) == ARCHIVE_OK;
    case ArchiveKind::TarXz:
        return archive_write_set_format_ustar(a) == ARCHIVE_OK &&
               archive_write_add_filter_xz(a) == ARCHIVE_OK;
    }
    return false;
}

bool WriteFiller(struct archive *a, std::uint64_t size) {
    std::string block(std::size_t(1) << 20, '\0');
    // The fixed seed gives the same bytes for every filler of the same size. It must not be zero,
    // because the shifts and xors below would then yield zero for ever.
    std::uint32_t x = 0x2545F491u;
    for (std::uint64_t done = 0; done < size;) {
        for (char &c : block) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        // The last piece may be shorter than the block: a size of 1,572,864 goes out as 1,048,576
        // bytes and then 524,288.
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size - done));
        if (archive_write_data(a, block.data(), n) != static_cast<la_ssize_t>(n)) return false;
        done += n;
    }
    return true;
}

bool WriteMember(struct archive *a, const ArchiveMember &member) {
    std::unique_ptr<struct archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                               archive_entry_free);
    archive_entry_set_pathname(entry.get(), member.Name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_mtime(entry.get(), 820454400, 0); // 1996-01-01
    // A non-zero Filler wins over Bytes, which are then not written at all.
    const std::uint64_t size = member.Filler ? member.Filler : member.Bytes.size();
    // The size has to be known before the header is written, since tar stores it there ahead of
    // the data.
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK) return false;
    if (member.Filler) return WriteFiller(a, member.Filler);
    return member.Bytes.empty() ||
           archive_write_data(a, member.Bytes.data(), member.Bytes.size()) ==
               static_cast<la_ssize_t>(member.Bytes.size());
}

} // namespace

bool WriteArchive(const std::string &path, ArchiveKind kind,
                  const std::vector<ArchiveMember> &members) {
    std::error_code error;
    // The error is not looked at: if the directory could not be made, opening the file below fails
    // and reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    Writer writer(archive_write_new(), archive_write_free);
    if (!writer || !SetKind(writer.get(), kind) ||
        archive_write_open_filename(writer.get(), path.c_str()) != ARCHIVE_OK)
        return false;
    for (const ArchiveMember &member : members)
        if (!WriteMember(writer.get(), member)) return false;
    // Closing writes what belongs at the end, such as ZIP's central directory, so its result
    // decides too.
    return archive_write_close(writer.get()) == ARCHIVE_OK;
}
