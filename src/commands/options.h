// The options of the commands, parsed from the words that follow "check",
// "list" or "add" on the command line, each command's by one table and one
// parser. A parse refuses an unknown option, a missing or bad value, an
// option given twice and a pair that cannot be written together (JSON is
// UTF-8, so --cp437 goes with text and CSV only), with the reason in problem.
//
//   vfedit check [--content] [--json] [--cp437] [--help]
//   vfedit list [--format text|csv|json] [--conference N] [--area N] [--offline] [--cp437] [--help]
//   vfedit add [--conference N] [--area M] [--no-describe] [--dry-run] [--json] [--cp437] [--help]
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

enum class ListFormat : std::uint8_t { Text, Csv, Json };

struct ListOptions {
    ListFormat Format = ListFormat::Text;
    std::uint16_t Conference = 0; // 1..5; 0 for every conference
    std::uint16_t Area = 0;       // 1..50; 0 for every area
    bool OfflineOnly = false;     // only entries whose file is missing or cannot be opened
    bool Cp437 = false;
    bool Help = false;
};

struct AddOptions {
    std::uint16_t Conference = 0; // 1..5; 0 for every conference
    std::uint16_t Area = 0;       // 1..50; 0 for every area
    bool Describe = true;         // the descriptions from the files
    bool DryRun = false;          // say what would be added, change nothing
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
