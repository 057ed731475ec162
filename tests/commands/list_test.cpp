// vfedit list in its three formats, against the records the board was
// written with, and narrowed by conference, area and offline entries.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/cp437.h"
#include "board/data_file.h"
#include "commands/board_read.h"
#include "commands/report_board.h"
#include "mkboard/board.h"

namespace {

using Json = nlohmann::json;

// Compares `list` in text, csv and json with the records of a CleanBoard. Text is held against
// literal listings; csv and json are parsed back and set against values that Entries collects from
// the board object in memory. A test that changes records must therefore call Rewrite before the
// run, since the command sees only the files. Further cases cover control bytes, damaged lengths
// and stamps, narrowing by option, and a data file that cannot be read. In this text a blank line
// stands between areas and none after the last.
const char *const CleanListing = "Conference 1, area 1: Utilities\n"
                                 "A.ZIP                   100  03/05/1995  First utility\n"
                                 "B.ZIP                   200  03/05/1995  Second utility\n"
                                 "\n"
                                 "Conference 1, area 2: Games\n"
                                 "C.ZIP                   300  03/05/1995  A game\n"
                                 "\n"
                                 "Conference 2, area 1: Café Corner\n"
                                 "D.ZIP                   400  03/05/1995  Café menu, \"daily\"\n";

TEST(List, TextInTheColumnsOfAFileListing) {
    CleanBoard board;
    const CommandRun run = RunVfedit(board, {"list"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, CleanListing);
    EXPECT_EQ(run.Err, "");
}

TEST(List, TextAsItIsWithCp437) {
    CleanBoard board;
    // The board's own bytes pass through unconverted, é being 0x82, in the area's name as well as
    // in the description.
    const CommandRun run = RunVfedit(board, {"list", "--cp437", "--conference", "2"});
    EXPECT_EQ(run.Out, "Conference 2, area 1: Caf\x82 Corner\n"
                       "D.ZIP                   400  03/05/1995  Caf\x82 menu, \"daily\"\n");
}

// Every entry of the board with its place, in listing order.
struct Listed {
    int Conference, Area;
    std::string AreaName;
    // The record's index within its data file, from 0, as csv and json print it.
    std::int64_t Record;
    FileRecord Entry;
};

std::vector<Listed> Entries(const CleanBoard &b) {
    std::vector<Listed> all;
    // The table holds references into the board, so nothing is copied until an entry is pushed.
    // Its order is the order in which the command must list: by conference, then area, then
    // record.
    const struct {
        int Conference, Area;
        const AreaRecord &Record;
        const std::vector<FileRecord> &Entries;
    } areas[] = {{1, 1, b.Conference1[0], b.Util},
                 {1, 2, b.Conference1[1], b.Games},
                 {2, 1, b.Conference2[0], b.Cafe}};
    for (const auto &a : areas)
        for (std::size_t k = 0; k < a.Entries.size(); ++k)
            all.push_back({a.Conference, a.Area, a.Record.Name.Text(), static_cast<std::int64_t>(k),
                           a.Entries[k]});
    return all;
}

std::string IsoDateOf(std::uint32_t stamp) {
    // For 03/05/1995 the pieces are 1995 from position 6, 03 from 0 and 05 from 3, giving
    // 1995-03-05. Fit only for stamps that hold a real date, as the command writes no date for
    // others.
    const std::string us = DateText(stamp); // mm/dd/yyyy
    return us.substr(6, 4) + "-" + us.substr(0, 2) + "-" + us.substr(3, 2);
}

// The fields of one CSV row, quotes undone.
std::vector<std::string> CsvFields(const std::string &row) {
    // Begins with one empty field, so a row has one field more than it has commas outside quotes,
    // and an empty field at the end is kept.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        // Inside quotes a doubled quote is one character of the text. This is tested before the
        // single quote, which would otherwise close the field and open it again, losing the
        // character. In `"a ""b"""` the last three quotes are read as one character and then the
        // closing quote.
        if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            fields.back() += '"';
            // Steps over the second quote of the pair.
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            // Only a comma outside quotes parts fields; the one in `Café menu, "daily"` stays in
            // the text.
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The heading row is compared as text and the rest field by field, so the records are checked
// whichever fields the command chose to quote.
TEST(List, CsvRowsAreTheRecords) {
    CleanBoard board;
    const CommandRun run = RunVfedit(board, {"list", "--format", "csv"});
    EXPECT_EQ(run.Status, 0);
    std::istringstream lines(run.Out);
    std::string row;
    ASSERT_TRUE(std::getline(lines, row));
    EXPECT_EQ(row, "conference,area,area_name,record,dos_name,file_path,size,uploaded,description");
    for (const Listed &e : Entries(board)) {
        // Asserted, as a listing that ends too soon would leave the previous row to be compared
        // again.
        ASSERT_TRUE(std::getline(lines, row));
        // In the order of the heading row. The area's name and the description are converted, as
        // they may hold CP437 characters such as é.
        const std::vector<std::string> expected = {std::to_string(e.Conference),
                                                   std::to_string(e.Area),
                                                   Cp437ToUtf8(e.AreaName),
                                                   std::to_string(e.Record),
                                                   e.Entry.DosName.Text(),
                                                   e.Entry.FilePath.Text(),
                                                   std::to_string(e.Entry.ByteSize.Get()),
                                                   IsoDateOf(e.Entry.UploadStamp.Get()),
                                                   Cp437ToUtf8(e.Entry.Description.Text())};
        EXPECT_EQ(CsvFields(row), expected) << row;
    }
    // Nothing may follow the last record.
    EXPECT_FALSE(std::getline(lines, row)) << row;
    // The description with a comma and quotes is one quoted field.
    EXPECT_NE(run.Out.find(",\"Café menu, \"\"daily\"\"\"\n"), std::string::npos);
}

TEST(List, JsonAreasHoldTheRecords) {
    CleanBoard board;
    const CommandRun run = RunVfedit(board, {"list", "--format=json"});
    EXPECT_EQ(run.Status, 0);
    const Json listing = Json::parse(run.Out);
    Json expected = Json::array();
    for (const Listed &e : Entries(board)) {
        // A new area object begins when the conference or the area differs from the last one's,
        // which works because Entries gives the records of an area together. The test for empty
        // comes first: there is no last element to look at before the first record.
        if (expected.empty() || expected.back()["conference"] != e.Conference ||
            expected.back()["area"] != e.Area)
            expected.push_back({{"conference", e.Conference},
                                {"area", e.Area},
                                {"name", Cp437ToUtf8(e.AreaName)},
                                {"entries", Json::array()}});
        expected.back()["entries"].push_back(
            {{"record", e.Record},
             {"dos_name", e.Entry.DosName.Text()},
             {"file_path", e.Entry.FilePath.Text()},
             {"size", e.Entry.ByteSize.Get()},
             {"uploaded", IsoDateOf(e.Entry.UploadStamp.Get())},
             {"description", Cp437ToUtf8(e.Entry.Description.Text())}});
    }
    // Compared as parsed values: the order of keys and the spacing do not matter, the order of
    // areas and entries does.
    EXPECT_EQ(listing, expected) << listing.dump(2);
}

// Every byte a text can hold, the quote and the backslash among them, read
// back by a JSON parser as the screen shows it.
TEST(List, JsonTextsOfEveryByteAreReadBackByAParser) {
    CleanBoard board;
    std::vector<FileRecord> entries;
    // The 256 byte values are spread over four descriptions, from 0, 80, 160 and 240; the last
    // holds the remaining 16. The text is built character by character, so the NUL in the first
    // one is kept.
    for (int first = 0; first < 256; first += 80) {
        std::string text;
        for (int c = first; c < first + 80 && c < 256; ++c)
            text += static_cast<char>(c);
        FileRecord entry = board.Util[0];
        entry.Description.Assign(text);
        // The name begins with a quote and has a backslash in it, so escaping is tested in this
        // field as well as in the description.
        entry.DosName.Assign("\"Q\\.ZIP");
        entries.push_back(entry);
    }
    board.Util = entries;
    board.Rewrite();
    // The option picks area 1 of both conferences; the changed area is the first of them and so
    // listing[0].
    const CommandRun run = RunVfedit(board, {"list", "--format", "json", "--area", "1"});
    EXPECT_EQ(run.Status, 0);
    const Json listing = Json::parse(run.Out);
    // Asserted because the loop below indexes the listing by the board's own count.
    ASSERT_EQ(listing[0]["entries"].size(), entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // Control bytes are expected as Cp437ToUtf8 gives them, not as the blanks the html page
        // has in their place.
        EXPECT_EQ(listing[0]["entries"][k]["description"],
                  Cp437ToUtf8(entries[k].Description.Text()))
            << k;
        EXPECT_EQ(listing[0]["entries"][k]["dos_name"], "\"Q\\.ZIP");
    }
}

// With `--cp437` the CR and LF bytes reach the output as they are, so an unquoted field would
// break its row in two for a reader. A CR alone and an LF alone each call for quotes, not only the
// pair.
TEST(List, CsvAsCp437QuotesADescriptionHoldingCrOrLf) {
    CleanBoard board;
    board.Util[0].Description.Assign("one\r\ntwo");
    board.Util[1].Description.Assign("cr\ronly");
    board.Games[0].Description.Assign("lf\nonly");
    board.Rewrite();
    const CommandRun run = RunVfedit(board, {"list", "--format", "csv", "--cp437"});
    EXPECT_EQ(run.Status, 0);
    // The match ends with the closing quote and the row's own line end, which shows where the
    // field stops.
    EXPECT_NE(run.Out.find(",\"one\r\ntwo\"\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find(",\"cr\ronly\"\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find(",\"lf\nonly\"\n"), std::string::npos) << run.Out;
}

// A name at its longest, a length byte past the field and the most negative
// ByteSize: the size, date and description stand in their columns.
TEST(List, TextColumnsStayWhateverALengthByteSays) {
    CleanBoard board;
    board.Util[0].DosName.Assign("LONGEST_NAME.ZI");
    board.Util[1].DosName.Assign("ABCDEFGHIJKLMNO");
    // Set after Assign, so that the length no longer fits the 15 characters of the name. The
    // listing must stop at those 15.
    board.Util[1].DosName.Length = 200;
    // Written as a subtraction because 2147483648 does not fit an int. With its sign the number is
    // 11 characters wide, so 15 for the name, a blank and 11 for the size make the 27 columns that
    // come before the date.
    board.Util[1].ByteSize.Set(-2147483647 - 1);
    board.Rewrite();
    const CommandRun run = RunVfedit(board, {"list", "--area", "1", "--conference", "1"});
    EXPECT_EQ(run.Out, "Conference 1, area 1: Utilities\n"
                       "LONGEST_NAME.ZI         100  03/05/1995  First utility\n"
                       "ABCDEFGHIJKLMNO -2147483648  03/05/1995  Second utility\n");
}

// A stamp of 0 was never set, one of month 13 is no date: neither is written
// as a date (1980-00-00, 1995-13-01) in any format.
TEST(List, AStampThatHoldsNoDateIsWrittenAsNone) {
    CleanBoard board;
    board.Util[0].UploadStamp.Set(0);
    // The month takes bits 21 to 24 of a DOS stamp, so adding 1 at bit 21 turns 12 into 13. Four
    // bits hold that without a carry into the year.
    board.Util[1].UploadStamp.Set(Stamp(1995, 12, 1) + (1u << 21)); // month 13
    board.Rewrite();
    const std::vector<std::string> area = {"--conference", "1", "--area", "1"};
    // Adds the command in front and the narrowing to one area behind, so that the calls below
    // differ in the format alone.
    auto list = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "list");
        args.insert(args.end(), area.begin(), area.end());
        const CommandRun run = RunVfedit(board, args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        return run.Out;
    };
    // "not a date" is as wide as a date and "not set" is padded to that width, so the descriptions
    // stay in their column.
    EXPECT_EQ(list({}), "Conference 1, area 1: Utilities\n"
                        "A.ZIP                   100  not set     First utility\n"
                        "B.ZIP                   200  not a date  Second utility\n");
    // The field is left empty between its commas, and the row keeps its nine fields.
    EXPECT_EQ(list({"--format", "csv"}),
              "conference,area,area_name,record,dos_name,file_path,size,uploaded,description\n"
              "1,1,Utilities,0,A.ZIP,C:\\FILES\\UTIL\\,100,,First utility\n"
              "1,1,Utilities,1,B.ZIP,C:\\FILES\\UTIL\\,200,,Second utility\n");
    const Json listing = Json::parse(list({"--format", "json"}));
    // The key is expected to be there with null; an empty string would not be equal.
    EXPECT_EQ(listing[0]["entries"][0]["uploaded"], nullptr) << listing;
    EXPECT_EQ(listing[0]["entries"][1]["uploaded"], nullptr) << listing;
}

TEST(List, NarrowedByConferenceAreaAndOffline) {
    struct Case {
        std::vector<std::string> Args;
        const char *Listing;
    };
    // An area number alone picks that area in each conference that has it. `--offline` narrows
    // this format to the entries whose file is gone, whereas in the lists for callers it adds
    // them. A conference that does not exist gives an empty listing and status 0.
    const Case cases[] = {
        {{"--conference", "1", "--area", "2"},
         "Conference 1, area 2: Games\n"
         "C.ZIP                   300  03/05/1995  A game\n"},
        {{"--area=1"},
         "Conference 1, area 1: Utilities\n"
         "A.ZIP                   100  03/05/1995  First utility\n"
         "B.ZIP                   200  03/05/1995  Second utility\n"
         "\n"
         "Conference 2, area 1: Café Corner\n"
         "D.ZIP                   400  03/05/1995  Café menu, \"daily\"\n"},
        {{"--offline"},
         "Conference 1, area 1: Utilities\n"
         "B.ZIP                   200  03/05/1995  Second utility\n"},
        {{"--conference", "3"}, ""},
    };
    CleanBoard board;
    // This takes B.ZIP offline for all the cases, yet `--area=1` still lists it: without the
    // option the text format makes no difference between the two.
    std::filesystem::remove(board.Path("FILES/UTIL/B.ZIP"));
    for (const Case &c : cases) {
        std::vector<std::string> args = {"list"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        SCOPED_TRACE(args[1]);
        const CommandRun run = RunVfedit(board, args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, c.Listing);
    }
}

// A data file that is missing or that the user may not read is said in
// check's words, and the other areas are listed all the same. Root reads
// any file: the unreadable one is listed as nobody then, from a copy of the
// program in the board's directory.
TEST(List, ADataFileThatGivesNothingIsSaidInCheckWordsAndTheRestListed) {
    // Null where the system has no entry for this id, which is why the name is chosen below with
    // the number as a fallback.
    const passwd *nobody = ::getpwuid(65534);
    const bool root = ::geteuid() == 0;
    // The message names the user the command runs as: the test's own user, or under root the one
    // setpriv changes to.
    const std::string user = !root    ? CommandUser()
                             : nobody ? std::string(nobody->pw_name)
                                      : std::string("65534");
    struct Case {
        const char *Name;
        bool Unreadable; // else missing
        std::string Err;
    };
    const Case cases[] = {
        {"missing", false,
         "vfedit list: conference 1, area 2: DataPath C:\\DATA\\GAMES: its data file "
         "C:\\DATA\\GAMES.dir is missing\n"},
        {"unreadable", true,
         "vfedit list: conference 1, area 2: The data file C:\\DATA\\GAMES.dir cannot be opened "
         "for reading by user " +
             user + "\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new board for each case, since a file is removed or its mode changed.
        CleanBoard board;
        CommandRun run;
        if (!c.Unreadable) {
            std::filesystem::remove(board.Path("DATA/GAMES.dir"));
            run = RunVfedit(board, {"list", "--conference", "1"});
        } else if (!root) {
            ::chmod(board.Path("DATA/GAMES.dir").c_str(), 0);
            // Mode 0 shuts out the owner too, as long as the owner is not root.
            run = RunVfedit(board, {"list", "--conference", "1"});
        } else {
            // The other user might not be able to reach the directory the program was built in.
            std::filesystem::copy_file(VfeditBinary(), board.Path("vfedit"));
            // The order matters. This loop gives every file below the board the mode 0644, so the
            // program's right to run and the closed mode of GAMES.dir have to be set after it. The
            // iterator does not visit the board's directory itself, which therefore gets its mode
            // on its own.
            for (const auto &entry : std::filesystem::recursive_directory_iterator(board.Dir.Path))
                ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
            ::chmod(board.Dir.Path.c_str(), 0755);
            ::chmod(board.Path("vfedit").c_str(), 0755);
            ::chmod(board.Path("DATA/GAMES.dir").c_str(), 0600);
            // The supplementary groups are dropped as well, so that none of root's remains to open
            // files through.
            ASSERT_TRUE(RunCommand({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                    board.Path("vfedit"), "list", "--conference", "1"},
                                   board.Dir.Path, run.Status, run.Out, run.Err));
        }
        EXPECT_EQ(run.Status, 1);
        // The heading of area 2 is written although its entries could not be read, and the areas
        // before it are complete; the status of 1 tells the caller that something is lacking.
        EXPECT_EQ(run.Out, "Conference 1, area 1: Utilities\n"
                           "A.ZIP                   100  03/05/1995  First utility\n"
                           "B.ZIP                   200  03/05/1995  Second utility\n"
                           "\n"
                           "Conference 1, area 2: Games\n");
        EXPECT_EQ(run.Err, c.Err);
    }
}

} // namespace
