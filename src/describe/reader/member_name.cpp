/*
 * Folds a path's ASCII letters and compares the whole of it with two fixed names.
 */
#include "describe/reader/member_name.h"

#include <cstddef>

namespace {

// Only name is folded, so wanted must be in capitals.
bool SameAsciiName(std::string_view name, std::string_view wanted) {
    if (name.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != wanted[i]) return false;
    }
    return true;
}

} // namespace

bool IsDescriptionName(std::string_view path) {
    // Removed once: "./desc.sdi" matches, "docs/DESC.SDI" does not.
    if (path.starts_with("./")) path.remove_prefix(2);
    return SameAsciiName(path, "FILE_ID.DIZ") || SameAsciiName(path, "DESC.SDI");
}
