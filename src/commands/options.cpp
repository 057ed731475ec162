/*
 * Turns the words behind a command into its options, or into the reason why they are refused, and
 * holds the usage and help texts. Each command has a table of rows, and ParseOptions walks the
 * words, finds the row of each and calls its setter, which checks one value and stores it. Rules
 * between options are tested only after all words are parsed, so the order in which options are
 * given does not matter to them. A failure at any step returns false with the reason in problem,
 * and the options are then only partly filled.
 */
#include "commands/options.h"

#include <charconv>
#include <chrono>

#include "base/cp437.h"
#include "board/area_dir.h"
#include "board/conference.h"
#include "board/file_record.h"
#include "dos/clock.h"

// The usage lines and the help texts are kept by hand beside the tables CheckRows, ListRows and
// AddRows: an option added to a table shows up in neither by itself.
const std::string_view CheckUsage = "vfedit check [--content] [--json] [--cp437] [--help]";
const std::string_view ListUsage =
    "vfedit list [--format text|csv|json|files|html] [--conference N] [--area N] [--offline] "
    "[--since DATE] [--all] [--cp437] [--utf8] [--header FILE] [--footer FILE] [--output FILE] "
    "[--help]";
const std::string_view AddUsage =
    "vfedit add [--conference N] [--area M] [--min-age SECONDS] [--uploader NAME] "
    "[--no-description TEXT] [--file-date] [--exclude PATTERN]... [--no-describe] [--dry-run] "
    "[--json] [--cp437] [--help]";

const std::string_view CheckHelp =
    "Usage: vfedit check [--content] [--json] [--cp437] [--help]\n"
    "Reports what is wrong with the board, changing nothing. The board is the\n"
    "current directory, or the one vfedit -C DIR check names.\n"
    "  --content  compare the contents of files of one size\n"
    "  --json     one JSON document: an object per finding, then the counts\n"
    "  --cp437    the board's texts as they are, not as UTF-8 (text only)\n"
    "  --help     show this text\n"
    "Exit status: 0 nothing found, 1 something found, 2 the check could not run.\n";
// The ranges in this text are written out, while the setters test ConferenceCount and MaxAreas: a
// change of those constants needs a change here too.
const std::string_view ListHelp =
    "Usage: vfedit list [--format text|csv|json|files|html] [--conference N]\n"
    "                   [--area N] [--offline] [--since DATE] [--all] [--cp437]\n"
    "                   [--utf8] [--header FILE] [--footer FILE] [--output FILE]\n"
    "                   [--help]\n"
    "Lists every entry of the board, area by area. The board is the current\n"
    "directory, or the one vfedit -C DIR list names.\n"
    "  --format F      text (the default), csv or json for scripts; files, the list\n"
    "                  for callers (CP437 with CR LF), or html, a page of it\n"
    "  --conference N  only conference N (1 to 5)\n"
    "  --area N        only area N (1 to 50) of each conference listed\n"
    "  --offline       text, csv, json: only entries whose file is missing or\n"
    "                  cannot be opened, and only the areas that have one; files,\n"
    "                  html: those too, marked \"(offline)\"\n"
    "  --since DATE    only entries uploaded on or after DATE: YYYY-MM-DD, or Nd\n"
    "                  for N days back from today\n"
    "  --all           files, html: the entries private for a user or with a\n"
    "                  password too, marked (the operator's own list)\n"
    "  --cp437         the board's texts as they are, not as UTF-8 (text, csv,\n"
    "                  files)\n"
    "  --utf8          files: UTF-8 with LF line ends\n"
    "  --header FILE   files: the bytes of FILE before the list\n"
    "  --footer FILE   files: the bytes of FILE after it\n"
    "  --output FILE   FILE replaced whole once written, not standard output\n"
    "  --help          show this text\n"
    "Files and html leave out what callers must not see: entries private for a\n"
    "user or with a password (unless --all), and entries whose file is missing\n"
    "(unless --offline).\n"
    "Exit status: 0 listed, 1 a data file could not be read (the other areas are\n"
    "listed), 2 the listing could not run or be written.\n";
// As in the list's help, the limits here are plain text; the setters take the field lengths from
// FileRecord and the ranges from constants.
const std::string_view AddHelp =
    "Usage: vfedit add [--conference N] [--area M] [--min-age SECONDS]\n"
    "                  [--uploader NAME] [--no-description TEXT] [--file-date]\n"
    "                  [--exclude PATTERN]... [--no-describe] [--dry-run] [--json]\n"
    "                  [--cp437] [--help]\n"
    "Enters the files in the areas' directories that have no entry, each with its\n"
    "description, at the end of its area's data file, under the data file's lock,\n"
    "and says why of each file it leaves. It never changes an entry, moves or\n"
    "erases a file, or writes outside the data files. The board is the current\n"
    "directory, or the one vfedit -C DIR add names.\n"
    "  --conference N         only conference N (1 to 5)\n"
    "  --area M               only area M (1 to 50) of each conference named\n"
    "  --min-age SECONDS      leave a file changed less than SECONDS ago: it may\n"
    "                         still be arriving (default 600; 0 enters at once)\n"
    "  --uploader NAME        the Uploader of every new entry (30 characters)\n"
    "  --no-description TEXT  the description of a file that has none (80)\n"
    "  --file-date            the upload date from the file's modification time\n"
    "  --exclude PATTERN      leave the files a DOS wildcard pattern matches, such\n"
    "                         as *.TMP (any case; no dot: any extension);\n"
    "                         repeatable\n"
    "  --no-describe          read no description from the files\n"
    "  --dry-run              say what would be added and change nothing\n"
    "  --json                 one JSON object: entries added, areas skipped, files\n"
    "                         left, notes, counts\n"
    "  --cp437                the board's texts as they are, not as UTF-8 (text\n"
    "                         only)\n"
    "  --help                 show this text\n"
    "Exit status: 0 all added, 1 an area skipped or a file left, 2 it could not run.\n";

namespace {

// One option of a command: its name, whether a value follows it (as the next
// word or after "="), what it sets, and whether it may be given again. Set is
// false, with the reason in problem, for a value it does not take.
template <typename Options> struct OptionRow {
    // With its leading dashes. It is compared whole and in its own case, so no shortened option is
    // taken.
    std::string_view Name;
    bool TakesValue;
    // An option that takes no value gets an empty one here.
    bool (*Set)(Options &options, std::string_view value, std::string &problem);
    bool Repeats = false;
};

// The one parser of the commands' options: each word an option of the
// command's table, "--name=value" taken as "--name" "value"; an unknown
// word, a missing value, a value given to an option that takes none and an
// option given twice are refused, with the reason in problem.
template <typename Options, std::size_t N>
bool ParseOptions(const std::vector<std::string_view> &args, const OptionRow<Options> (&rows)[N],
                  Options &options, std::string &problem) {
    // Starts again from the defaults, so nothing of an earlier parse is left in options.
    options = Options{};
    // By row of the table, not by word, so "--area 1" and "--area=2" count as the same option
    // given twice.
    bool given[N] = {};
    for (std::size_t next = 0; next < args.size();) {
        std::string_view option = args[next++];
        std::string_view value;
        bool hasValue = false;
        // Only the first "=" divides: "--output=a=b" has the value "a=b". "--area=" has a value
        // that is empty, which is not the same as none: the next word is not taken for it, and the
        // setter decides about the empty text.
        const std::size_t equals = option.find('=');
        if (option.starts_with("--") && equals != std::string_view::npos) {
            value = option.substr(equals + 1);
            hasValue = true;
            option = option.substr(0, equals);
        }
        std::size_t row = 0;
        while (row < N && rows[row].Name != option)
            ++row;
        // A word that does not start with "--" ends here too, as no row has such a name: the
        // commands take no plain arguments.
        if (row == N) {
            problem = "unknown option '" + std::string(option) + "'";
            return false;
        }
        if (given[row] && !rows[row].Repeats) {
            problem = std::string(option) + " is given twice";
            return false;
        }
        given[row] = true;
        // Refused even when the value is empty, as in "--json=".
        if (!rows[row].TakesValue && hasValue) {
            problem = std::string(option) + " takes no value";
            return false;
        }
        if (rows[row].TakesValue && !hasValue) {
            if (next == args.size()) {
                problem = std::string(option) + " needs a value";
                return false;
            }
            // The next word is the value whatever it looks like: in "--uploader --json" the
            // uploader is "--json" and the option is not set.
            value = args[next++];
        }
        // The setters run in the order of the words and see one value at a time. The first to
        // refuse ends the parse.
        if (!rows[row].Set(options, value, problem)) return false;
    }
    return true;
}

// Reads a whole decimal number within low and high. The number must reach the end of the text, so
// "5x" is refused, as are a sign, a blank in front and a figure too large for unsigned. number is
// left as it was on failure.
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
    // Loses nothing, since high is itself a 16-bit number and value is not above it.
    number = static_cast<std::uint16_t>(value);
    return true;
}

// --conference N and --area N, as list and add take them.
template <typename Options> bool SetConference(Options &o, std::string_view v, std::string &p) {
    return NumberIn("--conference", v, 1, ConferenceCount, o.Conference, p);
}
template <typename Options> bool SetArea(Options &o, std::string_view v, std::string &p) {
    return NumberIn("--area", v, 1, MaxAreas, o.Area, p);
}

// The longest quiet age taken: ten years.
constexpr std::int64_t MostMinAge = 10ll * 366 * 24 * 3600;

bool SetMinAge(AddOptions &o, std::string_view v, std::string &p) {
    // Signed, so that "-5" is read as a number and then refused by the range test. A unit behind
    // the figure, as in "10m", is refused because the number must reach the end. The upper limit
    // comes to 316224000 seconds.
    std::int64_t seconds = -1;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    if (error != std::errc() || end != v.data() + v.size() || v.empty() || seconds < 0 ||
        seconds > MostMinAge) {
        p = "--min-age takes a number of seconds from 0 to " + std::to_string(MostMinAge) +
            ", not '" + std::string(v) + "'";
        return false;
    }
    o.MinAgeSeconds = seconds;
    return true;
}

// A text for a field of the entries: CP437, no control character, within the
// field's capacity.
bool FieldText(std::string_view option, std::string_view utf8, std::size_t capacity,
               std::string &text, std::string &problem) {
    // Made from the text as typed, since the converted one would be CP437 in a message.
    const std::string quoted =
        option.empty() ? "" : std::string(option) + " '" + std::string(utf8) + "'";
    // Converted before it is measured, because the field counts CP437 bytes: an "é" is two bytes
    // in UTF-8 but takes one place in the field.
    if (!Utf8ToCp437(utf8, text)) {
        problem = quoted + " holds a character that code page 437 does not have";
        return false;
    }
    // The cast matters: where char is signed, the CP437 bytes from 0x80 up, such as accented
    // letters, would be negative and pass for control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            problem = quoted + " holds a control character";
            return false;
        }
    // Too long a text is refused, not cut, so what is entered is what the operator typed.
    if (text.size() > capacity) {
        problem = quoted + " is " + std::to_string(text.size()) + " characters, more than the " +
                  std::to_string(capacity) + " of the field";
        return false;
    }
    return true;
}

bool SetUploader(AddOptions &o, std::string_view v, std::string &p) {
    // The limit is the capacity of the record's own field, so it follows a change of the record.
    // An empty name passes, as in "--uploader=".
    return FieldText("--uploader", v, decltype(FileRecord::Uploader)::Capacity, o.Uploader, p);
}

bool SetNoDescription(AddOptions &o, std::string_view v, std::string &p) {
    return FieldText("--no-description", v, decltype(FileRecord::Description)::Capacity,
                     o.NoDescription, p);
}

// A DOS name with wildcards, upper-cased: one component, no path.
bool AddExclude(AddOptions &o, std::string_view v, std::string &p) {
    // Built in a local, so a pattern that is refused never reaches the list.
    std::string pattern;
    if (!FieldText("--exclude", v, decltype(FileRecord::DosName)::Capacity, pattern, p))
        return false;
    // A backslash, slash or colon would make it a path. "*", "?" and "." are not in the set, being
    // what a pattern is made of.
    if (pattern.empty() || pattern.find_first_of(" \\/:\"<>|+,;=[]") != std::string::npos) {
        p = "--exclude takes a DOS file name with the wildcards * and ?, not '" + std::string(v) +
            "'";
        return false;
    }
    // As DIR takes a name without an extension: any extension.
    if (pattern.find('.') == std::string::npos) pattern += ".*";
    // Added to the patterns given before, which is why this option may repeat. "readme" is stored
    // as "README.*", and "*.tmp" as "*.TMP".
    o.Exclude.push_back(UpCaseName(pattern));
    return true;
}

bool SetListFormat(ListOptions &o, std::string_view v, std::string &p) {
    static constexpr struct {
        std::string_view Name;
        ListFormat Format;
    } formats[] = {{"text", ListFormat::Text},
                   {"csv", ListFormat::Csv},
                   {"json", ListFormat::Json},
                   {"files", ListFormat::Files},
                   {"html", ListFormat::Html}};
    // An exact match: "CSV" is refused.
    for (const auto &f : formats)
        if (v == f.Name) {
            o.Format = f.Format;
            return true;
        }
    p = "--format takes text, csv, json, files or html, not '" + std::string(v) + "'";
    return false;
}

// A stamp's packed date: the year from 1980 above the month and the day.
std::uint16_t PackedDate(const std::chrono::year_month_day &date) {
    // Seven bits of year, four of month, five of day: 1993-02-01 is 13 << 9 | 2 << 5 | 1 = 6721.
    // With the year on top, packed dates compare as numbers in calendar order. The caller must
    // keep the year within 1980 to 2107, or it does not fit its seven bits. The earliest date
    // packs to 33, so no real date is 0, which stands for no limit where the page's title is made.
    return static_cast<std::uint16_t>((static_cast<int>(date.year()) - 1980) << 9 |
                                      static_cast<unsigned>(date.month()) << 5 |
                                      static_cast<unsigned>(date.day()));
}

// "YYYY-MM-DD" as a real date, or "Nd": N days before today.
bool SetSince(ListOptions &o, std::string_view v, std::string &p) {
    using namespace std::chrono;
    // The years a packed date can hold, 1980 + 0 to 1980 + 127.
    constexpr year_month_day first{year(1980), January, day(1)},
        last{year(2107), December, day(31)};
    // True when all count characters are digits. On a bad character from_chars stops there, short
    // of the end. The callers ask for five digits at most, so the number cannot overflow.
    const auto digits = [v](std::size_t at, std::size_t count, unsigned &number) {
        const char *begin = v.data() + at, *end = begin + count;
        return std::from_chars(begin, end, number).ptr == end;
    };
    unsigned y = 0, m = 0, d = 0, back = 0;
    // All zero, which is no valid date: it stays so when neither form matches, and the test below
    // then refuses the text.
    year_month_day date{};
    // The length is tested first, as v[4] and v[7] may be read only in a text that long. Months
    // and days need both digits: "2024-1-5" is refused.
    if (v.size() == 10 && v[4] == '-' && v[7] == '-' && digits(0, 4, y) && digits(5, 2, m) &&
        digits(8, 2, d)) {
        date = year_month_day{year(static_cast<int>(y)), month(m), day(d)};
        // Catches dates the calendar does not have, such as 2023-02-30, and those a stamp cannot
        // hold.
        if (!date.ok() || date < first || date > last) date = {};
    } else if (v.size() >= 2 && v.size() <= 6 && v.back() == 'd' && digits(0, v.size() - 1, back)) {
        // One to five digits before the "d", so 99999 days at most; "0d" is today.
        int ty = 0, tm = 0, td = 0;
        GetDosDate(ty, tm, td);
        // As a count of days, so that the subtraction crosses months and leap years correctly.
        const sys_days today{year_month_day{year(ty), month(static_cast<unsigned>(tm)),
                                            day(static_cast<unsigned>(td))}};
        date = year_month_day{today - days(back)};
        // Days back are brought into the range, not refused: "99999d" is over 270 years and
        // becomes 1980-01-01, which leaves no entry out by its date. A written date outside the
        // range is refused instead.
        date = date < first ? first : date > last ? last : date;
    }
    // The one place where both forms fail, so the message names both.
    if (!date.ok()) {
        p = "--since takes a date as YYYY-MM-DD (1980-01-01 to 2107-12-31) or a number of days "
            "back as Nd, not '" +
            std::string(v) + "'";
        return false;
    }
    o.Since = PackedDate(date);
    return true;
}

// A file named by the operator (the header, the footer, the output).
template <std::string ListOptions::*Path>
bool SetPath(ListOptions &o, std::string_view v, std::string &p) {
    // Comes from "--output=" or an empty word. It must not pass: an empty Header or Footer means
    // not given in ListOptionsFit.
    if (v.empty()) {
        p = "a file name is missing";
        return false;
    }
    // Only the name is stored. Whether the file can be opened is not tested here.
    o.*Path = v;
    return true;
}

// A flag of the command's options, set by its option.
template <typename Options, bool Options::*Flag, bool To = true>
bool SetFlag(Options &o, std::string_view, std::string &) {
    // The value is always empty here, as ParseOptions refuses one for these rows. To is false for
    // an option that switches something off: --no-describe clears Describe.
    o.*Flag = To;
    return true;
}

// The order of the rows has no effect on parsing, because names are matched whole; the same goes
// for the two tables below.
const OptionRow<CheckOptions> CheckRows[] = {
    {"--content", false, SetFlag<CheckOptions, &CheckOptions::Content>},
    {"--json", false, SetFlag<CheckOptions, &CheckOptions::Json>},
    {"--cp437", false, SetFlag<CheckOptions, &CheckOptions::Cp437>},
    {"--help", false, SetFlag<CheckOptions, &CheckOptions::Help>},
};

// Each row stands alone: which options go together depends on the format and is tested in
// ListOptionsFit.
const OptionRow<ListOptions> ListRows[] = {
    {"--format", true, SetListFormat},
    {"--conference", true, SetConference<ListOptions>},
    {"--area", true, SetArea<ListOptions>},
    {"--offline", false, SetFlag<ListOptions, &ListOptions::Offline>},
    {"--since", true, SetSince},
    {"--all", false, SetFlag<ListOptions, &ListOptions::All>},
    {"--cp437", false, SetFlag<ListOptions, &ListOptions::Cp437>},
    {"--utf8", false, SetFlag<ListOptions, &ListOptions::Utf8>},
    {"--header", true, SetPath<&ListOptions::Header>},
    {"--footer", true, SetPath<&ListOptions::Footer>},
    {"--output", true, SetPath<&ListOptions::Output>},
    {"--help", false, SetFlag<ListOptions, &ListOptions::Help>},
};

// Only --exclude sets Repeats, as its setter adds to a list where the others would overwrite their
// value.
const OptionRow<AddOptions> AddRows[] = {
    {"--conference", true, SetConference<AddOptions>},
    {"--area", true, SetArea<AddOptions>},
    {"--min-age", true, SetMinAge},
    {"--uploader", true, SetUploader},
    {"--no-description", true, SetNoDescription},
    {"--file-date", false, SetFlag<AddOptions, &AddOptions::FileDate>},
    {"--exclude", true, AddExclude, true},
    {"--no-describe", false, SetFlag<AddOptions, &AddOptions::Describe, false>},
    {"--dry-run", false, SetFlag<AddOptions, &AddOptions::DryRun>},
    {"--json", false, SetFlag<AddOptions, &AddOptions::Json>},
    {"--cp437", false, SetFlag<AddOptions, &AddOptions::Cp437>},
    {"--help", false, SetFlag<AddOptions, &AddOptions::Help>},
};

// JSON is UTF-8: --cp437 goes with the texts only.
bool Cp437Fits(bool json, bool cp437, bool help, std::string_view with, std::string &problem) {
    // With --help a clash is let through, so that the help can be shown. A wrong value or an
    // unknown word is refused all the same, since ParseOptions has run before.
    if (!json || !cp437 || help) return true;
    problem = "--cp437 goes with " + std::string(with) + " only: JSON is UTF-8";
    return false;
}

} // namespace

bool ParseCheckOptions(const std::vector<std::string_view> &args, CheckOptions &options,
                       std::string &problem) {
    // The options are compared only when all the words were taken, so the first reason found is
    // the one reported.
    return ParseOptions(args, CheckRows, options, problem) &&
           Cp437Fits(options.Json, options.Cp437, options.Help, "text", problem);
}

// JSON and HTML are UTF-8; the options of the list for callers go with its
// formats: the others list every entry, and keep their own character sets.
bool ListOptionsFit(const ListOptions &o, std::string &problem) {
    // Tested after the parse, because --format may stand behind the options that depend on it.
    const bool files = o.Format == ListFormat::Files;
    const bool callers = files || o.Format == ListFormat::Html;
    const bool utf8Only = o.Format == ListFormat::Json || o.Format == ListFormat::Html;
    // The first rule broken is the one named: "--format csv --all --utf8" complains of --all only.
    // The rule for --utf8 with --cp437 comes last and so is reached only for the files format, the
    // others having refused --utf8 already. --offline, --since, --output and the two numbers have
    // no rule here, as they go with every format.
    const char *refused =
        utf8Only && o.Cp437 ? "--cp437 goes with text, csv and files only: JSON and HTML are UTF-8"
        : !callers && o.All ? "--all goes with --format files and html only"
        : !files && o.Utf8  ? "--utf8 goes with --format files only"
        : !files && !o.Header.empty() ? "--header goes with --format files only"
        : !files && !o.Footer.empty() ? "--footer goes with --format files only"
        : o.Utf8 && o.Cp437           ? "--utf8 and --cp437 cannot go together"
                                      : nullptr;
    if (o.Help || !refused) return true;
    problem = refused;
    return false;
}

bool ParseListOptions(const std::vector<std::string_view> &args, ListOptions &options,
                      std::string &problem) {
    return ParseOptions(args, ListRows, options, problem) && ListOptionsFit(options, problem);
}

bool ParseAddOptions(const std::vector<std::string_view> &args, AddOptions &options,
                     std::string &problem) {
    return ParseOptions(args, AddRows, options, problem) &&
           Cp437Fits(options.Json, options.Cp437, options.Help, "text", problem);
}
