#include "dos/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/cp437.h"
#include "dos/drives.h"
#include "dos/resolve.h"

namespace {

// Device and inode together name a file, so two links to one file give equal identities.
HostIdentity IdentityOf(const struct stat &st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// As OpenDosFile decides, short of the open itself: the access the host would
// grant (permissions, a read-only mount) asked for with the effective ids.
DosFileFacts FactsOf(const struct stat &st) {
    DosFileFacts facts;
    facts.Identity = IdentityOf(st);
    if (S_ISREG(st.st_mode)) {
        facts.Kind = DosFileKind::Regular;
        facts.Size = st.st_size;
        facts.Modified =
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        facts.ReadOnly = (st.st_mode & 0222) == 0;
    } else {
        facts.Kind = S_ISDIR(st.st_mode) ? DosFileKind::Directory : DosFileKind::Other;
    }
    return facts;
}

bool GrantsReadWrite(int dirHandle, const char *name) {
    return ::faccessat(dirHandle, name, R_OK | W_OK, AT_EACCESS) == 0;
}

// FindFirst's order: by DOS name, of names that fold alike the exact form
// first, then the lowest host name; names without a DOS form last.
bool ListsBefore(const ListedName &a, const ListedName &b) {
    // An empty string would sort before all others, so this case is settled before the names are
    // compared.
    if (a.Dos.empty() != b.Dos.empty()) return !a.Dos.empty();
    if (a.Dos != b.Dos) return a.Dos < b.Dos;
    const bool exactA = Cp437ToUtf8(a.Dos) == a.Host, exactB = Cp437ToUtf8(b.Dos) == b.Host;
    if (exactA != exactB) return exactA;
    return a.Host < b.Host;
}

// Resolved once: whatever the link leads to now is what it is taken for. A
// target in the link's own folder stays on the drive that holds the folder,
// which may itself be a folder linked in from elsewhere.
bool LeadsOffDrives(const std::string &hostPath, const std::string &hostDir) {
    char *real = ::realpath(hostPath.c_str(), nullptr);
    if (!real) return false; // leads nowhere: not a file to take
    const std::string target = real;
    std::free(real);
    if (HostPathOnDrives(target)) return false;
    real = ::realpath(hostDir.c_str(), nullptr);
    if (!real) return true;
    const std::string folder = real;
    std::free(real);
    const bool inFolder =
        target.compare(0, folder.size(), folder) == 0 &&
        (target.size() == folder.size() || folder == "/" || target[folder.size()] == '/');
    return !inFolder;
}

void ReadNames(DosDirectory &dir) {
    const int copy = ::dup(dir.Handle);
    DIR *d = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!d) {
        if (copy >= 0) ::close(copy);
        return;
    }
    std::string text;
    while (const dirent *entry = ::readdir(d)) {
        const std::string_view host = entry->d_name;
        if (host == "." || host == "..") continue;
        ListedName name{std::string(host), "", false, -1, {}};
        if (Utf8ToCp437(host, text)) name.Dos = UpCaseName(text);
        struct stat st;
        if (::fstatat(dir.Handle, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            name.Link = S_ISLNK(st.st_mode);
            const bool reached = !name.Link || ::fstatat(dir.Handle, entry->d_name, &st, 0) == 0;
            if (reached) {
                name.Facts = FactsOf(st);
                name.Fifo = S_ISFIFO(st.st_mode);
            }
            if (reached && name.Link)
                name.LeadsOut = LeadsOffDrives(dir.HostDir + "/" + name.Host, dir.HostDir);
        }
        dir.Names.push_back(std::move(name));
    }
    ::closedir(d);
}

// What the directory search would take at all: a DOS name, of a regular file
// or a directory.
bool Searchable(const ListedName &name) {
    return name.DosNamed &&
           (name.Facts.Kind == DosFileKind::Regular || name.Facts.Kind == DosFileKind::Directory);
}

void IndexNames(DosDirectory &dir) {
    std::sort(dir.Names.begin(), dir.Names.end(), ListsBefore);
    dir.ByHost.reserve(dir.Names.size());
    dir.ByDos.reserve(dir.Names.size());
    const std::string *shown = nullptr; // the DOS name the search last showed
    for (std::uint32_t k = 0; k < dir.Names.size(); ++k) {
        ListedName &name = dir.Names[k];
        dir.ByHost.emplace(name.Host, k);
        if (name.Dos.empty()) continue;
        name.DosNamed = IsDosName(name.Dos);
        // The search shows each DOS name once, as the first of its kind in this order.
        if (Searchable(name) && (!shown || *shown != name.Dos)) {
            name.Listed = name.Facts.Kind == DosFileKind::Regular;
            shown = &name.Dos;
        }
        // A resolution that misses the exact form takes the lowest host name.
        auto [at, added] = dir.ByDos.emplace(name.Dos, k);
        if (!added && name.Host < dir.Names[at->second].Host) at->second = k;
    }
}

} // namespace

DosDirectory::~DosDirectory() {
    if (Handle >= 0) ::close(Handle);
}

// The source's handle becomes -1, so its destructor does not close the descriptor that now belongs
// here. The maps stay right after the move since they hold positions, not pointers.
DosDirectory::DosDirectory(DosDirectory &&other) noexcept
    : HostDir(std::move(other.HostDir)), Identity(other.Identity), Names(std::move(other.Names)),
      ByHost(std::move(other.ByHost)), ByDos(std::move(other.ByDos)),
      Handle(std::exchange(other.Handle, -1)) {}

DosDirectory &DosDirectory::operator=(DosDirectory &&other) noexcept {
    if (this != &other) {
        if (Handle >= 0) ::close(Handle);
        HostDir = std::move(other.HostDir);
        Identity = other.Identity;
        Names = std::move(other.Names);
        ByHost = std::move(other.ByHost);
        ByDos = std::move(other.ByDos);
        Handle = std::exchange(other.Handle, -1);
    }
    return *this;
}

bool ReadDosDirectory(std::string_view dosDir, DosDirectory &dir) {
    // Also closes the handle of an earlier read. After a false return dir may be partly filled.
    dir = DosDirectory{};
    ResolvedPath path;
    if (!ResolveDosParts(dosDir.empty() ? std::string_view(".") : dosDir, path)) return false;
    dir.HostDir = HostPathOf(path, path.Parts.size());
    dir.Handle = ::open(dir.HostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    // Asking the open handle, not the path again, ties Identity to the directory whose names are
    // read.
    if (dir.Handle < 0 || ::fstat(dir.Handle, &st) != 0) return false;
    dir.Identity = IdentityOf(st);
    ReadNames(dir);
    IndexNames(dir);
    return true;
}

namespace {

// What the name reaches in dir: the exact form first, then the lowest host
// name that folds to it; null for none.
ListedName *FindDosName(DosDirectory &dir, std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return nullptr;
    if (auto exact = dir.ByHost.find(Cp437ToUtf8(name)); exact != dir.ByHost.end())
        return &dir.Names[exact->second];
    if (auto folded = dir.ByDos.find(UpCaseName(name)); folded != dir.ByDos.end())
        return &dir.Names[folded->second];
    return nullptr;
}

} // namespace

bool OpenListedFileToRead(DosDirectory &dir, std::string_view name, DosFile &file) {
    const ListedName *listed = FindDosName(dir, name);
    return listed && OpenDosFileToReadIn(file, dir.Handle, dir.HostDir, listed->Host, 1);
}

DosFileFacts LookUpDosNameAsRead(DosDirectory &dir, std::string_view name) {
    const ListedName *listed = FindDosName(dir, name);
    return listed ? listed->Facts : DosFileFacts{};
}

DosFileFacts LookUpDosName(DosDirectory &dir, std::string_view name) {
    ListedName *found = FindDosName(dir, name);
    if (!found) return {};
    ListedName &listed = *found;
    if (listed.Access < 0)
        listed.Access = listed.Facts.Kind == DosFileKind::Regular && !listed.Facts.ReadOnly &&
                        GrantsReadWrite(dir.Handle, listed.Host.c_str());
    DosFileFacts facts = listed.Facts;
    facts.OpensToWrite = listed.Access == 1;
    return facts;
}

bool DosLinkLeadsOut(std::string_view dosName) {
    std::string host;
    struct stat st;
    if (!ResolveDosPath(dosName, host) || ::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    const std::size_t slash = host.rfind('/');
    return LeadsOffDrives(host, slash == std::string::npos ? "." : host.substr(0, slash));
}

std::string HostNameText(std::string_view host) {
    std::string text;
    if (Utf8ToCp437(host, text)) return text;
    static constexpr char Hex[] = "0123456789ABCDEF";
    text.clear();
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            text += "\\x";
            text += Hex[byte >> 4];
            text += Hex[byte & 15];
        }
    }
    return text;
}

DosFileFacts DosFileFactsOf(std::string_view dosName) {
    std::string host;
    struct stat st;
    if (!ResolveDosPath(dosName, host) || ::stat(host.c_str(), &st) != 0) return {};
    DosFileFacts facts = FactsOf(st);
    facts.OpensToWrite = facts.Kind == DosFileKind::Regular && !facts.ReadOnly &&
                         GrantsReadWrite(AT_FDCWD, host.c_str());
    return facts;
}
