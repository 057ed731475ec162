/*
 * Picks the decoder from the head alone; ARJ is tested first because IsUnarArchive accepts ARJ
 * heads too.
 */
#include "describe/reader/upload_kind.h"

#include "describe/unar_kind.h"

UploadKind KindOfUpload(std::string_view head) {
    if (IsArjHead(head)) return UploadKind::Arj;
    if (IsUnarArchive(head)) return UploadKind::ArcOrZoo;
    if (head.starts_with("PK") || head.starts_with("MZ")) return UploadKind::Zip;
    return UploadKind::Other;
}
