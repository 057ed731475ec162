#include "dos/drives.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/cp437.h"
#include "dos/resolve.h"

namespace {

constexpr int DriveCount = 26;

struct DriveMap {
    std::string Root[DriveCount + 1]; // by drive number; empty when not mapped
};

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

int DriveOfLetter(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    return 0;
}

bool IsDirectory(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CanonicalDirectory(const std::string &path, std::string &canonical) {
    char *real = ::realpath(path.c_str(), nullptr);
    if (!real) return false;
    canonical = real;
    std::free(real);
    return IsDirectory(canonical);
}

// The letter entries of dosdevices/ ("c:", "D:" ...), sorted, as last read, and
// the folder's identity and change times before that reading. Adding, removing
// or replacing an entry changes them, so the names are read again then; what an
// entry leads to is looked up at every use, as a link's target can change while
// the folder does not.
struct DriveEntries {
    bool Trusted = false; // false: read the names again at the next use
    dev_t Device = 0;
    ino_t Inode = 0;
    timespec Modified{}, Changed{};
    std::vector<std::string> Names;
};

DriveEntries Entries;

bool SameStamp(const timespec &a, const timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool EarlierStamp(const timespec &a, const timespec &b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

const std::vector<std::string> &CurrentDriveEntries() {
    // The coarse clock is the one that stamps a change. Names read while the
    // folder's stamps are not yet behind it could be followed by a change within
    // the same tick that leaves the stamps as they are; those are read again.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    struct stat st;
    if (::stat("dosdevices", &st) != 0) {
        Entries = DriveEntries{};
        return Entries.Names;
    }
    if (Entries.Trusted && st.st_dev == Entries.Device && st.st_ino == Entries.Inode &&
        SameStamp(st.st_mtim, Entries.Modified) && SameStamp(st.st_ctim, Entries.Changed))
        return Entries.Names;
    Entries = DriveEntries{};
    std::vector<std::string> names;
    ReadHostNames("dosdevices", names);
    for (std::string &name : names)
        if (name.size() == 2 && name[1] == ':' && DriveOfLetter(name[0]) != 0)
            Entries.Names.push_back(std::move(name));
    // Upper case sorts first, so the lower-case entry (the form Wine writes)
    // wins when both lead to a directory.
    std::sort(Entries.Names.begin(), Entries.Names.end());
    Entries.Device = st.st_dev;
    Entries.Inode = st.st_ino;
    Entries.Modified = st.st_mtim;
    Entries.Changed = st.st_ctim;
    Entries.Trusted = EarlierStamp(st.st_mtim, now) && EarlierStamp(st.st_ctim, now);
    return Entries.Names;
}

bool CurrentHostDir(std::string &dir) {
    char *cwd = ::getcwd(nullptr, 0);
    if (!cwd) return false;
    dir = cwd;
    std::free(cwd);
    return true;
}

// Where each drive leads (only the drive given, unless it is 0), looked up
// afresh at every use: the current directory, and the map with it, may change
// between calls, and so may where a link leads.
void LoadDriveMap(DriveMap &map, int only = 0) {
    for (const std::string &name : CurrentDriveEntries()) {
        const int drive = DriveOfLetter(name[0]);
        std::string root;
        if ((only == 0 || drive == only) && CanonicalDirectory("dosdevices/" + name, root))
            map.Root[drive] = root;
    }
}

bool HoldsPath(const std::string &root, const std::string &dir) {
    if (dir.compare(0, root.size(), root) != 0) return false;
    return dir.size() == root.size() || root.back() == '/' || dir[root.size()] == '/';
}

// The mapped drive whose root holds dir, the deepest if several do, and the host
// names of dir below that root; 0 when none holds it.
int DriveHolding(const DriveMap &map, const std::string &dir, std::vector<std::string> &rest) {
    int best = 0;
    for (int drive = 1; drive <= DriveCount; ++drive) {
        const std::string &root = map.Root[drive];
        if (root.empty() || !HoldsPath(root, dir)) continue;
        if (best == 0 || root.size() > map.Root[best].size()) best = drive;
    }
    rest.clear();
    if (best == 0) return 0;
    std::string_view below = std::string_view(dir).substr(map.Root[best].size());
    while (!below.empty()) {
        std::size_t start = below.find_first_not_of('/');
        if (start == std::string_view::npos) break;
        below.remove_prefix(start);
        std::size_t end = below.find('/');
        rest.emplace_back(below.substr(0, end));
        below.remove_prefix(end == std::string_view::npos ? below.size() : end);
    }
    return best;
}

// The host name in dir that the DOS name stands for: the exact form first, then
// the lowest of the names that fold to it. found is false when there is none;
// host is then the DOS name's own form. False when the name has no host form.
bool MatchHostName(const std::string &dir, std::string_view dosName, std::string &host,
                   bool &found) {
    if (dosName.find('\0') != std::string_view::npos) return false;
    host = Cp437ToUtf8(dosName);
    struct stat st;
    found = ::lstat((dir + "/" + host).c_str(), &st) == 0;
    if (found) return true;
    std::vector<std::string> names;
    if (!ReadHostNames(dir, names)) return true;
    const std::string folded = UpCaseName(dosName);
    const std::string *best = nullptr;
    std::string text;
    for (const std::string &name : names) {
        if (!Utf8ToCp437(name, text) || UpCaseName(text) != folded) continue;
        if (!best || name < *best) best = &name;
    }
    if (best) {
        host = *best;
        found = true;
    }
    return true;
}

// Applies the components of a DOS path below path. Every component but the last
// must be an existing directory; so must the last when a separator follows it.
bool WalkComponents(std::string_view rest, ResolvedPath &path) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < rest.size();) {
        std::size_t end = i;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        if (end > i) names.push_back(rest.substr(i, end - i));
        i = end + 1;
    }
    const bool trailing = !rest.empty() && IsSeparator(rest.back());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string_view name = names[i];
        if (name == ".") continue;
        if (name == "..") {
            if (!path.Parts.empty()) path.Parts.pop_back();
            continue;
        }
        const std::string dir = HostPathOf(path, path.Parts.size());
        std::string host;
        bool found = false;
        if (!MatchHostName(dir, name, host, found)) return false;
        const bool last = i + 1 == names.size() && !trailing;
        if (!last && !(found && IsDirectory(dir + "/" + host))) return false;
        path.Parts.push_back(host);
    }
    return true;
}

} // namespace

bool ReadHostNames(const std::string &dir, std::vector<std::string> &names) {
    names.clear();
    DIR *d = ::opendir(dir.c_str());
    if (!d) return false;
    while (const dirent *entry = ::readdir(d)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    return true;
}

std::string HostPathOf(const ResolvedPath &path, std::size_t depth) {
    std::string host = path.Root;
    for (std::size_t i = 0; i < depth && i < path.Parts.size(); ++i) {
        if (host.empty() || host.back() != '/') host += '/';
        host += path.Parts[i];
    }
    return host;
}

bool ResolveDosParts(std::string_view dosPath, ResolvedPath &path) {
    path = ResolvedPath{};
    if (dosPath.empty()) return false;
    DriveMap map;
    // A path rooted on a named drive needs that drive alone.
    if (dosPath.size() >= 3 && dosPath[1] == ':' && IsSeparator(dosPath[2])) {
        const int drive = DriveOfLetter(dosPath[0]);
        if (drive == 0) return false;
        LoadDriveMap(map, drive);
        if (map.Root[drive].empty()) return false;
        path.Root = map.Root[drive];
        return WalkComponents(dosPath.substr(2), path);
    }
    LoadDriveMap(map);
    std::string cwd;
    const bool haveCwd = CurrentHostDir(cwd);
    std::vector<std::string> cwdParts;
    const int current = haveCwd ? DriveHolding(map, cwd, cwdParts) : 0;

    std::string_view rest = dosPath;
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        const int drive = DriveOfLetter(dosPath[0]);
        if (drive == 0 || map.Root[drive].empty()) return false;
        path.Root = map.Root[drive];
        rest.remove_prefix(2);
        // "C:NAME" goes on from the drive's current directory, its root unless
        // it is the current drive.
        if (drive == current && (rest.empty() || !IsSeparator(rest[0]))) path.Parts = cwdParts;
    } else if (IsSeparator(dosPath[0])) {
        if (current == 0) return false;
        path.Root = map.Root[current];
    } else if (current != 0) {
        path.Root = map.Root[current];
        path.Parts = cwdParts;
    } else {
        if (!haveCwd) return false;
        path.Root = cwd;
    }
    return WalkComponents(rest, path);
}

int CurrentDrive() {
    DriveMap map;
    LoadDriveMap(map);
    std::string cwd;
    std::vector<std::string> rest;
    return CurrentHostDir(cwd) ? DriveHolding(map, cwd, rest) : 0;
}

bool CurrentDosDirectory(std::string &dosDir) {
    DriveMap map;
    LoadDriveMap(map);
    std::string cwd;
    std::vector<std::string> parts;
    const int drive = CurrentHostDir(cwd) ? DriveHolding(map, cwd, parts) : 0;
    if (drive == 0) return false;
    dosDir = std::string(1, static_cast<char>('A' + drive - 1)) + ":\\";
    for (const std::string &part : parts) {
        for (const char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80)
                return false;
        dosDir += UpCaseName(part) + "\\";
    }
    return true;
}

bool HostPathOnDrives(const std::string &realPath) {
    DriveMap map;
    LoadDriveMap(map);
    for (int drive = 1; drive <= DriveCount; ++drive)
        if (!map.Root[drive].empty() && HoldsPath(map.Root[drive], realPath)) return true;
    std::string cwd;
    std::vector<std::string> rest;
    return CurrentHostDir(cwd) && DriveHolding(map, cwd, rest) == 0 && HoldsPath(cwd, realPath);
}

bool DriveRoot(int drive, std::string &hostDir) {
    if (drive == 0) drive = CurrentDrive();
    if (drive < 1 || drive > DriveCount) return false;
    DriveMap map;
    LoadDriveMap(map, drive);
    if (map.Root[drive].empty()) return false;
    hostDir = map.Root[drive];
    return true;
}

std::string UnmappedDriveText(int drive) {
    if (drive < 1 || drive > DriveCount || DriveExists(drive)) return "";
    // The lower-case entry first, as the map takes it first.
    for (const char letter :
         {static_cast<char>('a' + drive - 1), static_cast<char>('A' + drive - 1)}) {
        const std::string entry = std::string("dosdevices/") + letter + ":";
        struct stat st;
        if (::lstat(entry.c_str(), &st) != 0) continue;
        std::string target = entry;
        if (S_ISLNK(st.st_mode)) {
            std::vector<char> link(4096);
            const ssize_t n = ::readlink(entry.c_str(), link.data(), link.size());
            if (n > 0) target.assign(link.data(), static_cast<std::size_t>(n));
        }
        const bool there = ::stat(entry.c_str(), &st) == 0;
        return entry + (target == entry ? " is " : " points to " + target + ", which is ") +
               (there ? "not a directory" : "not there");
    }
    return "";
}

bool DriveMapPresent() {
    return IsDirectory("dosdevices");
}

bool DriveExists(int drive) {
    std::string root;
    return DriveRoot(drive, root);
}

bool ResolveDosPath(std::string_view dosPath, std::string &hostPath) {
    ResolvedPath path;
    if (!ResolveDosParts(dosPath, path)) return false;
    hostPath = HostPathOf(path, path.Parts.size());
    return true;
}
