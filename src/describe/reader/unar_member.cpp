#include "describe/reader/unar_member.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "describe/reader/arj_listing.h"
#include "describe/reader/member_name.h"

extern char **environ;

namespace {

constexpr const char *ListProgram = UnarListProgram;
constexpr const char *UnpackProgram = UnarUnpackProgram;
constexpr int UploadFd = 3;
constexpr const char *Upload = "/dev/fd/3";

// A program started with its standard output into a pipe; the rest it
// inherits from this one (/dev/null, the upload as 3, the box, the session),
// its environment this one's and GNUstep's configuration.
struct Started {
    pid_t Pid = -1;
    int Output = -1;
};

bool Start(std::vector<std::string> words, const std::string &config, Started &started) {
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string configuration = "GNUSTEP_CONFIG_FILE=" + config;
    std::vector<char *> environment;
    for (char **e = environ; *e; ++e)
        environment.push_back(*e);
    environment.push_back(configuration.data());
    environment.push_back(nullptr);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    const pid_t parent = getpid();
    started.Pid = fork();
    if (started.Pid == 0) {
        // Never left behind by this process, whatever ends it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent || dup2(ends[1], STDOUT_FILENO) < 0) _exit(127);
        execve(argv[0], argv.data(), environment.data());
        _exit(127);
    }
    close(ends[1]);
    if (started.Pid < 0) {
        close(ends[0]);
        return false;
    }
    started.Output = ends[0];
    return true;
}

// Ends the use of a program: one whose output is no longer wanted is left to
// die of its next write, or of this process's end, which kills it; one that
// is done is reaped. True when it had exited with 0 by itself.
bool Finish(Started &started, bool stop) {
    if (started.Output >= 0) close(started.Output);
    started.Output = -1;
    if (stop) return false;
    int status = 0;
    while (waitpid(started.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The checksum the archive keeps of a member's bytes. unar writing to standard
// output does not look at it, so a damaged member is told here.
struct MemberCheck {
    enum Kind { None, Crc32, Crc16 } Sum = None;
    std::uint32_t Value = 0;
};

// CRC-32 as ARJ keeps it (that of zip), CRC-16 as ARC and ZOO keep it; bit by
// bit, since a member read is at most a few dozen KiB.
bool SumMatches(const MemberCheck &check, std::string_view bytes) {
    if (check.Sum == MemberCheck::None) return true;
    const bool wide = check.Sum == MemberCheck::Crc32;
    const std::uint32_t polynomial = wide ? 0xEDB88320u : 0xA001u;
    std::uint32_t sum = wide ? 0xFFFFFFFFu : 0;
    for (const char c : bytes) {
        sum ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            sum = sum & 1 ? (sum >> 1) ^ polynomial : sum >> 1;
    }
    if (wide) sum ^= 0xFFFFFFFFu;
    return sum == check.Value;
}

// lsar's JSON, read as it comes: each member is an object in "lsarContents";
// the first that is a description file (not a folder, no link) is taken, and
// reading stops there or after Members members.
class ListingSearch : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit ListingSearch(int members) : Members(members) {}
    long long Index = -1;
    MemberCheck Found;

    bool null() override { return true; }
    bool boolean(bool value) override {
        if (Depth == MemberDepth && (Key == "XADIsDirectory" || Key == "XADIsLink") && value)
            Excluded = true;
        return true;
    }
    bool number_integer(number_integer_t value) override { return Number(value); }
    bool number_unsigned(number_unsigned_t value) override {
        return Number(static_cast<long long>(value));
    }
    bool number_float(number_float_t, const string_t &) override { return true; }
    bool string(string_t &value) override {
        if (Depth == MemberDepth && Key == "XADFileName") Named = IsDescriptionName(value);
        return true;
    }
    bool binary(binary_t &) override { return true; }
    bool start_object(std::size_t) override {
        if (++Depth == MemberDepth) {
            Named = Excluded = false;
            At = -1;
            Check = {};
        }
        return true;
    }
    bool end_object() override {
        if (Depth-- != MemberDepth) return true;
        if (Named && !Excluded && At >= 0) {
            Index = At;
            Found = Check;
            return false;
        }
        return ++Seen < Members;
    }
    bool start_array(std::size_t) override {
        ++Depth;
        return true;
    }
    bool end_array() override {
        --Depth;
        return true;
    }
    bool key(string_t &value) override {
        if (Depth == MemberDepth) Key = value;
        return true;
    }
    bool parse_error(std::size_t, const std::string &,
                     const nlohmann::detail::exception &) override {
        return false;
    }

  private:
    static constexpr int MemberDepth = 3; // the listing, its array, a member
    bool Number(long long value) {
        if (Depth != MemberDepth) return true;
        if (Key == "XADIndex") At = value;
        if (Key == "ARJCRC32") Check = {MemberCheck::Crc32, static_cast<std::uint32_t>(value)};
        if (Key == "ARCCRC16" || Key == "ZooCRC16")
            Check = {MemberCheck::Crc16, static_cast<std::uint32_t>(value)};
        return true;
    }
    int Members;
    int Depth = 0;
    int Seen = 0;
    std::string Key;
    bool Named = false, Excluded = false;
    long long At = -1;
    MemberCheck Check;
};

bool FindMember(const ReaderLimits &limits, const std::string &config, long long &index,
                MemberCheck &check) {
    Started list;
    if (!Start({ListProgram, "-j", "-nr", Upload}, config, list)) return false;
    std::FILE *stream = fdopen(list.Output, "r");
    if (!stream) {
        Finish(list, true);
        return false;
    }
    list.Output = -1;
    ListingSearch search(limits.Members);
    nlohmann::json::sax_parse(stream, &search);
    std::fclose(stream);
    index = search.Index;
    check = search.Found;
    Finish(list, true);
    return index >= 0;
}

// The programs open the upload again by its name, which the user of the
// reading (nobody, when the editor runs as root) may not be let do.
bool UploadOpensByName() {
    const int fd = open(Upload, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

} // namespace

bool ReadUnarMember(const ReaderLimits &limits, bool arj, const std::string &config,
                    std::string &raw) {
    if (config.empty() || !UploadOpensByName()) return false;
    long long index = -1;
    MemberCheck check;
    if (arj) {
        check.Sum = MemberCheck::Crc32;
        if (!FindArjMember(UploadFd, limits.Members, index, check.Value)) return false;
    } else if (!FindMember(limits, config, index, check)) {
        return false;
    }
    Started unpack;
    if (!Start({UnpackProgram, "-q", "-nr", "-o", "-", "-i", Upload, std::to_string(index)}, config,
               unpack))
        return false;
    std::string bytes;
    char block[16 * 1024];
    bool cut = false;
    for (;;) {
        const ssize_t n = ::read(unpack.Output, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const std::size_t room = limits.MemberBytes - bytes.size();
        bytes.append(block, std::min(room, static_cast<std::size_t>(n)));
        if (static_cast<std::size_t>(n) >= room) {
            cut = true;
            break;
        }
    }
    const bool whole = Finish(unpack, cut);
    // A member cut at the limit is taken as far as it goes, as libarchive's are.
    if (!cut && (!whole || !SumMatches(check, bytes))) return false;
    raw = std::move(bytes);
    return true;
}
