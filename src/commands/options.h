// The options of the commands, parsed from the words that follow "check",
// "list" or "add" on the command line, each command's by one table and one
// parser. A parse refuses an unknown option, a missing or bad value, an
// option given twice (but one that its row lets repeat, --exclude) and a pair
// that cannot be written together (JSON and HTML are UTF-8, so --cp437 goes
// with text, CSV and files only; the options of the list for callers go with
// its formats), with the reason in problem. Texts given for the board's
// fields are taken from UTF-8 into CP437 and must fit their field.
// A number of days back (--since 7d) is counted from today by the DOS clock,
// as the parse reads it.
//
//   vfedit check [--content] [--json] [--cp437] [--help]
//   vfedit list [--format text|csv|json|files|html] [--conference N] [--area N] [--offline]
//               [--since DATE] [--all] [--cp437] [--utf8] [--header FILE] [--footer FILE]
//               [--output FILE] [--help]
//   vfedit add [--conference N] [--area M] [--min-age SECONDS] [--uploader NAME]
//              [--no-description TEXT] [--file-date] [--exclude PATTERN]...
//              [--no-describe] [--dry-run] [--json] [--cp437] [--help]
//
// --help asks for the command's usage (CheckHelp, ListHelp, AddHelp) and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CheckOptions {
    bool Content = false; // compare the contents of files of one size
    bool Json = false;
    bool Cp437 = false; // the board's texts as they are, not as UTF-8
    bool Help = false;
};

// Text, CSV and JSON for scripts; Files and Html the lists for callers.
enum class ListFormat : std::uint8_t { Text, Csv, Json, Files, Html };

struct ListOptions {
    ListFormat Format = ListFormat::Text;
    std::uint16_t Conference = 0; // 1..5; 0 for every conference
    std::uint16_t Area = 0;       // 1..50; 0 for every area
    // For scripts only the entries whose file is missing or cannot be opened;
    // for callers those too, marked, beside the others.
    bool Offline = false;
    std::uint16_t Since = 0; // a stamp's packed date from which entries are listed; 0 for all
    bool All = false;        // for callers also the entries private for a user or with a password
    bool Cp437 = false;
    bool Utf8 = false;  // the files list in UTF-8 with LF line ends, not CP437 with CR LF
    std::string Header; // host paths of the files list's texts before and after it
    std::string Footer;
    std::string Output; // the host path the listing replaces whole; empty for standard output
    bool Help = false;
};

struct AddOptions {
    std::uint16_t Conference = 0;     // 1..5; 0 for every conference
    std::uint16_t Area = 0;           // 1..50; 0 for every area
    std::int64_t MinAgeSeconds = 600; // a file changed more lately is still arriving
    std::string Uploader;             // CP437, for every new entry's Uploader
    std::string NoDescription;        // CP437, the Description of a file that has none
    bool FileDate = false;            // the upload stamp from the file's modification time
    std::vector<std::string> Exclude; // DOS wildcard patterns, upper-cased CP437
    bool Describe = true;             // the descriptions from the files
    bool DryRun = false;              // say what would be added, change nothing
    bool Json = false;
    bool Cp437 = false;
    bool Help = false;
};

extern const std::string_view CheckUsage;
extern const std::string_view ListUsage;
extern const std::string_view AddUsage;
// The usage and what each option does, for standard output.
extern const std::string_view CheckHelp;
extern const std::string_view ListHelp;
extern const std::string_view AddHelp;

bool ParseCheckOptions(const std::vector<std::string_view> &args, CheckOptions &options,
                       std::string &problem);
bool ParseListOptions(const std::vector<std::string_view> &args, ListOptions &options,
                      std::string &problem);
bool ParseAddOptions(const std::vector<std::string_view> &args, AddOptions &options,
                     std::string &problem);
