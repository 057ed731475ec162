// Inside the reader program: which decoder reads an upload, told by its first
// bytes alone, never by its name or by what it holds further on, so that an
// archive stored inside another is never taken for the outer one:
//   - ARJ, ARC (and PAK) and ZOO (describe/unar_kind.h): The Unarchiver's
//     programs (unar_member.h), and nothing else;
//   - a file that begins as a ZIP ("PK") or as a DOS program ("MZ", a
//     self-extracting archive): libarchive with its ZIP readers, the seekable
//     one among them, which finds the archive from its end;
//   - anything else: libarchive with the kinds it tells from their first
//     bytes (LHA/LZH, RAR, 7-Zip, CAB, tar plain or compressed), no ZIP reader.
#pragma once

#include <string_view>

enum class UploadKind { Arj, ArcOrZoo, Zip, Other };

// head: the upload's first 32 bytes (fewer for a shorter file).
UploadKind KindOfUpload(std::string_view head);
