#include "commands/options.h"

#include <charconv>

#include "board/area_dir.h"
#include "board/conference.h"

const std::string_view CheckUsage = "vfedit check [--content] [--json] [--cp437] [--help]";
const std::string_view ListUsage = "vfedit list [--format text|csv|json] [--conference N] "
                                   "[--area N] [--offline] [--cp437] [--help]";
const std::string_view AddUsage = "vfedit add [--conference N] [--area M] [--no-describe] "
                                  "[--dry-run] [--json] [--cp437] [--help]";

const std::string_view CheckHelp =
    "Usage: vfedit check [--content] [--json] [--cp437] [--help]\n"
    "Reports what is wrong with the board in the current directory, changing nothing.\n"
    "  --content  compare the contents of files of one size\n"
    "  --json     one JSON document: an object per finding, then the counts\n"
    "  --cp437    the board's texts as they are, not as UTF-8 (text only)\n"
    "  --help     show this text\n"
    "Exit status: 0 nothing found, 1 something found, 2 the check could not run.\n";
const std::string_view ListHelp =
    "Usage: vfedit list [--format text|csv|json] [--conference N] [--area N] [--offline]\n"
    "                   [--cp437] [--help]\n"
    "Lists every entry of the board in the current directory, area by area.\n"
    "  --format F      text (the default), csv or json\n"
    "  --conference N  only conference N (1 to 5)\n"
    "  --area N        only area N (1 to 50) of each conference listed\n"
    "  --offline       only entries whose file is missing or cannot be opened, and only\n"
    "                  the areas that have one\n"
    "  --cp437         the board's texts as they are, not as UTF-8 (text and csv)\n"
    "  --help          show this text\n"
    "Exit status: 0 listed, 2 the listing could not run or be written.\n";
const std::string_view AddHelp =
    "Usage: vfedit add [--conference N] [--area M] [--no-describe] [--dry-run] [--json]\n"
    "                  [--cp437] [--help]\n"
    "Enters the files in the areas' directories that have no entry, each with its\n"
    "description, at the end of its area's data file, under the data file's lock.\n"
    "It never changes an entry, moves or erases a file, or writes outside the data files.\n"
    "  --conference N  only conference N (1 to 5)\n"
    "  --area M        only area M (1 to 50) of each conference named\n"
    "  --no-describe   leave every description empty\n"
    "  --dry-run       say what would be added and change nothing\n"
    "  --json          one JSON object: the entries added, the areas skipped, the counts\n"
    "  --cp437         the board's texts as they are, not as UTF-8 (text only)\n"
    "  --help          show this text\n"
    "Exit status: 0 all added, 1 an area skipped or a file left, 2 it could not run.\n";

namespace {

// The words one at a time; "--name=value" is taken as "--name" "value".
struct Words {
    const std::vector<std::string_view> &Args;
    std::size_t Next = 0;
    std::string_view Pending{}; // the value of a "--name=value" just taken
    bool HasPending = false;

    bool Take(std::string_view &option) {
        if (Next == Args.size()) return false;
        option = Args[Next++];
        HasPending = false;
        const std::size_t equals = option.find('=');
        if (option.starts_with("--") && equals != std::string_view::npos) {
            Pending = option.substr(equals + 1);
            HasPending = true;
            option = option.substr(0, equals);
        }
        return true;
    }

    bool Value(std::string_view option, std::string_view &value, std::string &problem) {
        if (HasPending) {
            value = Pending;
            HasPending = false;
            return true;
        }
        if (Next == Args.size()) {
            problem = std::string(option) + " needs a value";
            return false;
        }
        value = Args[Next++];
        return true;
    }

    // An option that takes no value refuses one given with "=".
    bool NoValue(std::string_view option, std::string &problem) {
        if (!HasPending) return true;
        problem = std::string(option) + " takes no value";
        return false;
    }
};

bool NumberIn(std::string_view option, std::string_view text, std::uint16_t low, std::uint16_t high,
              std::uint16_t &number, std::string &problem) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < low ||
        value > high) {
        problem = std::string(option) + " takes a number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ", not '" + std::string(text) + "'";
        return false;
    }
    number = static_cast<std::uint16_t>(value);
    return true;
}

// --conference N and --area N, as list and add take them; false (problem
// empty) for another option.
bool PlaceOption(Words &words, std::string_view option, std::uint16_t &conference,
                 std::uint16_t &area, std::string &problem) {
    std::string_view value;
    if (option == "--conference")
        return words.Value(option, value, problem) &&
               NumberIn(option, value, 1, ConferenceCount, conference, problem);
    if (option == "--area")
        return words.Value(option, value, problem) &&
               NumberIn(option, value, 1, MaxAreas, area, problem);
    return false;
}

bool IsPlaceOption(std::string_view option) {
    return option == "--conference" || option == "--area";
}

bool Unknown(std::string_view option, std::string &problem) {
    problem = "unknown option '" + std::string(option) + "'";
    return false;
}

// An option that takes no value sets its flag; a null flag is an option the
// command does not know.
bool SetFlag(Words &words, std::string_view option, bool *flag, std::string &problem) {
    if (!flag) return Unknown(option, problem);
    if (!words.NoValue(option, problem)) return false;
    *flag = true;
    return true;
}

} // namespace

bool ParseCheckOptions(const std::vector<std::string_view> &args, CheckOptions &options,
                       std::string &problem) {
    options = CheckOptions{};
    Words words{args};
    std::string_view option;
    while (words.Take(option)) {
        bool *flag = option == "--content" ? &options.Content
                     : option == "--json"  ? &options.Json
                     : option == "--cp437" ? &options.Cp437
                     : option == "--help"  ? &options.Help
                                           : nullptr;
        if (!SetFlag(words, option, flag, problem)) return false;
    }
    if (options.Json && options.Cp437 && !options.Help) {
        problem = "--cp437 goes with text only: JSON is UTF-8";
        return false;
    }
    return true;
}

bool ParseListOptions(const std::vector<std::string_view> &args, ListOptions &options,
                      std::string &problem) {
    options = ListOptions{};
    Words words{args};
    std::string_view option, value;
    while (words.Take(option)) {
        if (option == "--format") {
            if (!words.Value(option, value, problem)) return false;
            if (value == "text")
                options.Format = ListFormat::Text;
            else if (value == "csv")
                options.Format = ListFormat::Csv;
            else if (value == "json")
                options.Format = ListFormat::Json;
            else {
                problem = "--format takes text, csv or json, not '" + std::string(value) + "'";
                return false;
            }
        } else if (IsPlaceOption(option)) {
            if (!PlaceOption(words, option, options.Conference, options.Area, problem))
                return false;
        } else {
            bool *flag = option == "--offline" ? &options.OfflineOnly
                         : option == "--cp437" ? &options.Cp437
                         : option == "--help"  ? &options.Help
                                               : nullptr;
            if (!SetFlag(words, option, flag, problem)) return false;
        }
    }
    if (options.Format == ListFormat::Json && options.Cp437 && !options.Help) {
        problem = "--cp437 goes with text and csv only: JSON is UTF-8";
        return false;
    }
    return true;
}

bool ParseAddOptions(const std::vector<std::string_view> &args, AddOptions &options,
                     std::string &problem) {
    options = AddOptions{};
    Words words{args};
    std::string_view option;
    bool noDescribe = false;
    while (words.Take(option)) {
        if (IsPlaceOption(option)) {
            if (!PlaceOption(words, option, options.Conference, options.Area, problem))
                return false;
            continue;
        }
        bool *flag = option == "--no-describe" ? &noDescribe
                     : option == "--dry-run"   ? &options.DryRun
                     : option == "--json"      ? &options.Json
                     : option == "--cp437"     ? &options.Cp437
                     : option == "--help"      ? &options.Help
                                               : nullptr;
        if (!SetFlag(words, option, flag, problem)) return false;
    }
    options.Describe = !noDescribe;
    if (options.Json && options.Cp437 && !options.Help) {
        problem = "--cp437 goes with text only: JSON is UTF-8";
        return false;
    }
    return true;
}
