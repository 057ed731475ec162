/*
 * Builds each upload in memory and returns it as a string of bytes, with MakeHostileUpload picking
 * the builder by kind. The 7-Zip and xz builders lay out their containers by hand, using PutLittle
 * for integers and Crc32 for checksums. The gzip and bzip2 builders send their payloads through
 * Compressed, which drives libarchive. Containers record the sizes and checksums of their parts,
 * so a part has to be finished before the bytes that describe it are made. The builders keep no
 * state between calls.
 */
#include "mkboard/hostile_uploads.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

const std::string Diz = "Behind the bomb\r\n";

// The reflected CRC-32 that 7-Zip and xz both use: start with all ones, feed the low bit first,
// invert at the end. It works bit by bit without a table, so a long input costs eight steps a
// byte.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t sum = 0xFFFFFFFFu;
    for (const char c : bytes) {
        sum ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            sum = sum & 1 ? (sum >> 1) ^ 0xEDB88320u : sum >> 1;
    }
    return ~sum;
}

// Appends the low bytes of value, lowest first: 0x1234 in 4 bytes becomes 34 12 00 00. bytes may
// be 8 at most, as a shift by 64 is undefined.
void PutLittle(std::string &out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// A ustar header of a regular file of size bytes.
std::string TarHeader(const std::string &name, std::uint64_t size) {
    std::string h(512, '\0');
    h.replace(0, name.size(), name);
    // Writes width - 1 zero-padded octal digits and leaves the field's last byte as it was, here
    // the NUL from the fill. A value with more digits would lengthen h and shift the later fields.
    // The size field has 11 digits, enough for 4 GiB (40000000000 octal).
    auto octal = [&](std::size_t at, std::size_t width, std::uint64_t value) {
        char text[24];
        std::snprintf(text, sizeof text, "%0*llo", static_cast<int>(width - 1),
                      static_cast<unsigned long long>(value));
        h.replace(at, width - 1, text);
    };
    octal(100, 8, 0644);
    octal(108, 8, 0);
    octal(116, 8, 0);
    octal(124, 12, size);
    octal(136, 12, 0);
    h[156] = '0';
    // The literal is split because "\000" would be read as one octal escape, and the explicit 8
    // keeps the NUL inside it.
    h.replace(257, 8,
              std::string("ustar\0"
                          "00",
                          8));
    // The checksum is taken with its own field counted as eight spaces, so they go in before the
    // sum. Every other field must be final by now. The six digits written afterwards leave the
    // last two spaces standing.
    h.replace(148, 8, "        ");
    unsigned sum = 0;
    for (const char c : h)
        sum += static_cast<std::uint8_t>(c);
    octal(148, 7, sum);
    return h;
}

// A whole tar of one member: header and content padded to a full 512-byte block, then two zero
// blocks as the end mark. For the 17 bytes of Diz, 529 rounds up to 1024 and the result is 2048
// bytes.
std::string TarOf(const std::string &name, const std::string &bytes) {
    std::string tar = TarHeader(name, bytes.size()) + bytes;
    tar.resize((tar.size() + 511) / 512 * 512, '\0');
    return tar + std::string(1024, '\0');
}

using Writer = std::unique_ptr<struct archive, decltype(&archive_write_free)>;

// head, then body repeat times over, compressed by libarchive's filter (gzip
// or bzip2) as one stream of its own.
std::string Compressed(int (*filter)(struct archive *), const std::string &head,
                       const std::string &body = "", int repeat = 0) {
    Writer a(archive_write_new(), archive_write_free);
    std::size_t used = 0;
    // The output buffer is fixed at 4 MiB. libarchive writes into it and fails once it is full,
    // which comes back as an empty string.
    std::string out(std::size_t(4) << 20, '\0');
    if (!a || archive_write_set_format_raw(a.get()) != ARCHIVE_OK ||
        filter(a.get()) != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
        archive_write_open_memory(a.get(), out.data(), out.size(), &used) != ARCHIVE_OK)
        return "";
    std::unique_ptr<struct archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                               archive_entry_free);
    archive_entry_set_pathname(entry.get(), "data");
    // The raw format takes a single entry, which must be a regular file. Its name does not reach
    // the output.
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK) return "";
    auto put = [&](const std::string &bytes) {
        return archive_write_data(a.get(), bytes.data(), bytes.size()) ==
               static_cast<la_ssize_t>(bytes.size());
    };
    if (!put(head)) return "";
    for (int i = 0; i < repeat; ++i)
        if (!put(body)) return "";
    // Closing flushes the filter's last bytes and its trailer, so used is final only after this.
    if (archive_write_close(a.get()) != ARCHIVE_OK) return "";
    out.resize(used);
    return out;
}

// A 7-Zip number: a first byte whose leading one bits count the bytes behind
// it, which hold the low part little-endian.
std::string SevenZipNumber(std::uint64_t value) {
    std::string out;
    // 99999999 is 0x05F5E0FF: the first byte becomes E5, with the top bits in its low half, and FF
    // E0 F5 follow.
    if (value < 0x80) return std::string(1, static_cast<char>(value));
    out += static_cast<char>(0xE0 | (value >> 24)); // three bytes behind, up to 2^28
    PutLittle(out, value, 3);
    return out;
}

// The signature header, the packed streams, then the header they lead to.
std::string SevenZipFile(const std::string &packed, const std::string &header) {
    std::string next;
    // These 20 bytes give the header's distance from the end of the 32-byte start, its size and
    // its CRC. They have a CRC of their own, stored in front of them, so they must be complete
    // before it is taken.
    PutLittle(next, packed.size(), 8);
    PutLittle(next, header.size(), 8);
    PutLittle(next, Crc32(header), 4);
    std::string out("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    PutLittle(out, Crc32(next), 4);
    return out + next + packed + header;
}

// One LZMA2 chunk kept as it is (control byte 1: uncompressed, dictionary
// reset), then the end.
std::string Lzma2Stored(const std::string &bytes) {
    std::string out(1, '\x01');
    // The chunk size is stored less one, high byte first, so bytes must hold 1 to 65536 bytes. A
    // 2048-byte tar gives 07 FF.
    out += static_cast<char>((bytes.size() - 1) >> 8);
    out += static_cast<char>((bytes.size() - 1) & 0xFF);
    return out + bytes + std::string(1, '\0');
}

constexpr char HugeDictionary = 40; // LZMA2's largest, 4 GiB - 1

std::string SevenZipManyEntries() {
    const std::uint64_t entries = 99999999;
    // Counts bytes, not bits: 99999999 entries need 12500000 bytes of flags, with one spare bit at
    // the end.
    const std::uint64_t bits = (entries + 7) / 8;
    // FilesInfo: the count, then kEmptyStream with every entry's bit set.
    std::string header = "\x01\x05";
    header += SevenZipNumber(entries);
    header += '\x0E';
    header += SevenZipNumber(bits);
    header += std::string(bits, '\xFF');
    // The first zero ends the file properties, the second the header.
    header += std::string(2, '\0');
    return SevenZipFile("", header);
}

std::string SevenZipHugeDictionary() {
    const std::string packed = Lzma2Stored(Diz);
    std::string name;
    // Names are UTF-16LE, so each ASCII character gets a zero byte behind it. The braces make a
    // two-character string; parentheses would mean c copies of NUL.
    for (const char c : std::string("FILE_ID.DIZ"))
        name += std::string{c, '\0'};
    name += std::string(2, '\0');
    std::string header("\x01\x04\x06\x00\x01\x09", 6); // PackInfo: at 0, one stream of
    header += SevenZipNumber(packed.size());
    header += std::string("\x00\x07\x0B\x01\x00\x01\x21\x21\x01", 9); // one folder: LZMA2
    header += HugeDictionary;
    header += '\x0C'; // the folder's unpacked size
    header += SevenZipNumber(Diz.size());
    header += '\0';
    header += std::string("\x08\x00\x00\x05\x01\x11", 6); // no substreams; one file named
    // The size covers the flag byte below as well as the name: 24 bytes of name give 25.
    header += SevenZipNumber(name.size() + 1);
    header += '\0'; // the names are here, not elsewhere
    header += name;
    header += std::string(2, '\0');
    return SevenZipFile(packed, header);
}

std::string XzHugeDictionary() {
    const std::string tar = TarOf("FILE_ID.DIZ", Diz);
    std::string out("\xFD"
                    "7zXZ\x00\x00\x01",
                    8); // CRC32 checks
    PutLittle(out, Crc32(std::string("\x00\x01", 2)), 4);
    // The first byte stores the block header's size as size / 4 - 1, so 2 means 12 bytes: eight
    // here with the padding, then the CRC.
    std::string block("\x02\x00\x21\x01", 4); // 12 bytes, one filter: LZMA2
    block += HugeDictionary;
    block += std::string(3, '\0');
    PutLittle(block, Crc32(block), 4);
    const std::string data = Lzma2Stored(tar);
    // The index wants the block's size without its padding but with the 4-byte check: 12 + 2052 +
    // 4 = 2068.
    const std::uint64_t unpadded = block.size() + data.size() + 4;
    out += block + data + std::string((4 - data.size() % 4) % 4, '\0');
    PutLittle(out, Crc32(tar), 4);
    std::string index(1, '\0');
    index += '\x01';
    // 2068 is written as 94 10 and 2048 as 80 10, low seven bits first, with the high bit set
    // while more bytes follow.
    for (std::uint64_t value : {unpadded, static_cast<std::uint64_t>(tar.size())})
        for (;; value >>= 7) { // a multibyte integer, seven bits a byte
            index += static_cast<char>((value & 0x7F) | (value > 0x7F ? 0x80 : 0));
            if (value <= 0x7F) break;
        }
    index += std::string((4 - index.size() % 4) % 4, '\0');
    PutLittle(index, Crc32(index), 4);
    std::string footer;
    // Lets a reader find the index from the end. It is stored as size / 4 - 1, so a 12-byte index
    // gives 2. The footer's CRC covers this field and the flags, yet stands before them.
    PutLittle(footer, index.size() / 4 - 1, 4);
    footer += std::string("\x00\x01", 2);
    std::string crc;
    PutLittle(crc, Crc32(footer), 4);
    return out + index + crc + footer + "YZ";
}

std::string GzipEndlessName() {
    const std::string header("\x1F\x8B\x08\x08\x00\x00\x00\x00\x00\x03", 10); // FNAME set
    const std::string name(std::size_t(1) << 20, 'A');
    // The name is 256 copies of 1 MiB of 'A' with no NUL to end it. It compresses to little, and
    // the two further passes shrink that again.
    const std::string inner = Compressed(archive_write_add_filter_gzip, header, name, 256);
    const std::string middle = Compressed(archive_write_add_filter_gzip, inner);
    return Compressed(archive_write_add_filter_gzip, middle);
}

std::string Bzip2ZeroSkip() {
    const std::string zeros(std::size_t(8) << 20, '\0');
    // The header promises streams times 8 MiB, so the loop below must append exactly that many
    // copies of middle or the next member would not start where the tar says. 4 GiB is a multiple
    // of 512, so no padding follows. Compressing 8 MiB once and repeating the result spares
    // compressing all 4 GiB.
    const int streams = 512; // 4 GiB
    const std::string first =
        Compressed(archive_write_add_filter_bzip2,
                   TarHeader("ZEROS.BIN", std::uint64_t(streams) * zeros.size()));
    const std::string middle = Compressed(archive_write_add_filter_bzip2, zeros);
    std::string out = first;
    for (int i = 0; i < streams; ++i)
        out += middle;
    return out + Compressed(archive_write_add_filter_bzip2, TarOf("FILE_ID.DIZ", Diz));
}

} // namespace

// The text of Diz without its line end; the two must change together. The header's extern
// declaration gives this constant external linkage.
const char *const HostileDizText = "Behind the bomb";

const std::vector<HostileSample> &HostileUploads() {
    // Built on the first call and kept until the program ends, so the reference stays valid. A new
    // kind needs a row here and a case in MakeHostileUpload.
    static const std::vector<HostileSample> all = {
        {HostileUpload::SevenZipManyEntries, "a 7-Zip header of 99 999 999 entries"},
        {HostileUpload::GzipEndlessName, "a gzip name that never ends"},
        {HostileUpload::Bzip2ZeroSkip, "a bzip2 tar with 4 GiB of zeros before its DIZ"},
        {HostileUpload::SevenZipHugeDictionary, "a 7-Zip archive with a 4 GiB dictionary"},
        {HostileUpload::XzHugeDictionary, "an xz tar with a 4 GiB dictionary"},
    };
    return all;
}

std::string MakeHostileUpload(HostileUpload kind) {
    switch (kind) {
    case HostileUpload::SevenZipManyEntries:
        return SevenZipManyEntries();
    case HostileUpload::GzipEndlessName:
        return GzipEndlessName();
    case HostileUpload::Bzip2ZeroSkip:
        return Bzip2ZeroSkip();
    case HostileUpload::SevenZipHugeDictionary:
        return SevenZipHugeDictionary();
    case HostileUpload::XzHugeDictionary:
        return XzHugeDictionary();
    }
    // Reached only by a value that is not one of the enumerators.
    return "";
}
