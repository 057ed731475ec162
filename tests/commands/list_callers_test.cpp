// The lists for callers, list --format files and html, on a board with every
// kind of entry: compared whole, byte for byte, in CP437 with CR LF and in
// UTF-8; the page also read back by an HTML parser and validated with tidy;
// what callers must not see left out; the new files since a date.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/cp437.h"
#include "board/data_file.h"
#include "commands/caller_board.h"
#include "commands/list.h"
#include "commands/options.h"
#include "commands/report_board.h"
#include "dos/clock.h"
#include "support/run_command.h"

namespace {

using Json = nlohmann::json;

// Runs `list` over a board of records and holds its output against texts written out here,
// FilesList for the plain list and Page for the html one. FilesList is kept once, in UTF-8 with
// LF; AsDosText derives the CP437 form from it, so a change of layout is made in one place. The
// html output is also saved in the board's directory and handed to tidy and to a Python parser,
// whose JSON is compared with the records themselves. Tests that count days back from today run
// the command in a child with a fixed clock, so their results do not depend on the day they are
// run.
const std::string Rule(79, '-'), DoubleRule(79, '=');

// The list for callers of the board, in UTF-8 with LF.
const std::string FilesList =
    "Conference Area 1\n" + DoubleRule + "\n\n" + "Area 1: Utilities\n" + Rule + "\n" +
    "A.ZIP              100 03/05/1995 First utility\n"
    "NODESC.ZIP         500 03/05/1995\n"
    "WRAP.ZIP           600 03/05/1995 A description that runs past the end of its\n"
    "                                  line, and wraps at a word\n"
    "LONGWORD.ZIP       700 03/05/1995 Supercalifragilistic-expialidocious-and-then-\n"
    "                                  some-more\n"
    "BIG.ZIP        1.9 GiB 03/05/1995 Ten digits\n"
    "ZERO.ZIP           800 00/00/1980 Never stamped\n"
    "ART.ZIP            900 03/05/1995 ░▒▓█ Café <b>& [5m  \"it's\"\n"
    "RO.ZIP            1000 03/05/1995 Read-only on the disk\n" +
    Rule + "\n" + "8 files, 2147488247 bytes (2.0 GiB)\n\n" + "Conference Area 2\n" + DoubleRule +
    "\n\n" + "Area 1: Café Corner\n" + Rule + "\n" +
    "NEW.ZIP           1234 06/10/2024 Fresh upload\n" + Rule + "\n" + "1 file, 1234 bytes\n\n" +
    DoubleRule + "\n" + "Total: 9 files, 2147489481 bytes (2.0 GiB) in 2 areas\n";

// The same text as DOS callers read it: CP437 bytes, CR LF line ends.
std::string AsDosText(const std::string &utf8) {
    // The conversion reports failure by its return value. A character in an expected text that
    // CP437 lacks fails here, rather than as a puzzling difference in the comparison.
    std::string cp437;
    EXPECT_TRUE(Utf8ToCp437(utf8, cp437));
    std::string text;
    for (const char c : cp437) {
        // A CR goes in before each LF once the text is CP437, where each character is one byte: é
        // is the single byte 0x82 by then.
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

// Both encodings are checked against the one constant. The option is spelt `--format files` in one
// run and `--format=files` in the other, so both spellings are covered.
TEST(ListCallers, FilesListWholeInCp437WithCrLfAndInUtf8) {
    CallerBoard board;
    const CommandRun dos = RunVfedit(board, {"list", "--format", "files"});
    EXPECT_EQ(dos.Status, 0) << dos.Err;
    EXPECT_EQ(dos.Out, AsDosText(FilesList));
    // The art as the board holds it, and nothing of the control bytes.
    EXPECT_NE(dos.Out.find("\xB0\xB1\xB2\xDB Caf\x82 <b>& [5m  \"it's\"\r\n"), std::string::npos);
    const CommandRun utf8 = RunVfedit(board, {"list", "--format=files", "--utf8"});
    EXPECT_EQ(utf8.Status, 0) << utf8.Err;
    EXPECT_EQ(utf8.Out, FilesList);
    EXPECT_EQ(utf8.Err, "");
}

// The names of a files list's entry lines, in their order.
std::vector<std::string> ListedNames(const std::string &list) {
    // Entry lines are told from headings, rules and totals by their columns: the name from 0, the
    // size ending at 21, a blank at 22, the date from 23 to 32 with its first slash at 25. An
    // entry without a description is thus exactly 33 characters long, the least accepted. The
    // length is tested first, which keeps the indexing within the line. The lines a long
    // description wraps onto begin with blanks and are dropped by the last test.
    std::vector<std::string> names;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);)
        if (line.size() >= 33 && line[22] == ' ' && line[25] == '/' && line[0] != ' ')
            names.push_back(line.substr(0, line.find(' ')));
    return names;
}

// `--all` and `--offline` are independent: the first brings in private and password entries and
// the hidden area but not GONE.ZIP, the second brings in GONE.ZIP alone.
TEST(ListCallers, WhatCallersMustNotSeeIsLeftOutUnlessAskedFor) {
    using Names = std::vector<std::string>;
    // In listing order, area after area: NEW.ZIP is last because it is in conference 2.
    const Names listed = {"A.ZIP",    "NODESC.ZIP", "WRAP.ZIP", "LONGWORD.ZIP", "BIG.ZIP",
                          "ZERO.ZIP", "ART.ZIP",    "RO.ZIP",   "NEW.ZIP"};
    // Args are added to the common ones, Listed is the exact sequence of names, Lines are whole
    // lines that must be present, and Total is the closing line, whose wording the text and the
    // page share.
    struct Case {
        std::vector<std::string> Args;
        Names Listed;
        std::vector<std::string> Lines; // and marked so
        const char *Total;
    };
    // The totals follow from the records. The plain list has 2147489481 bytes; `--all` adds 200,
    // 300 and 50 for 2147490031, and `--offline` adds 400 for 2147489881. BIG.ZIP alone is
    // 2147483647 bytes, the most a signed 32-bit number holds, so a sum kept in 32 bits would
    // overflow.
    const Case cases[] = {
        {{}, listed, {}, "Total: 9 files, 2147489481 bytes (2.0 GiB) in 2 areas"},
        {{"--all"},
         {"A.ZIP", "PRIV.ZIP", "PASS.ZIP", "NODESC.ZIP", "WRAP.ZIP", "LONGWORD.ZIP", "BIG.ZIP",
          "ZERO.ZIP", "ART.ZIP", "RO.ZIP", "H.ZIP", "NEW.ZIP"},
         {"PRIV.ZIP           200 03/05/1995 For one caller (private: Ann Rowe)",
          "PASS.ZIP           300 03/05/1995 Locked away (password)", "Area 3: Hidden",
          "H.ZIP               50 03/05/1995 Only for Bob (private: Bob)"},
         "Total: 12 files, 2147490031 bytes (2.0 GiB) in 3 areas"},
        {{"--offline"},
         {"A.ZIP", "GONE.ZIP", "NODESC.ZIP", "WRAP.ZIP", "LONGWORD.ZIP", "BIG.ZIP", "ZERO.ZIP",
          "ART.ZIP", "RO.ZIP", "NEW.ZIP"},
         {"GONE.ZIP           400 03/05/1995 Gone from the disk (offline)"},
         "Total: 10 files, 2147489881 bytes (2.0 GiB) in 2 areas"},
    };
    CallerBoard board;
    for (const Case &c : cases) {
        for (const char *format : {"files", "html"}) {
            std::vector<std::string> args = {"list", "--format", format};
            // The expected names and lines are UTF-8 here, so the plain list is asked for in UTF-8
            // too; Page shows that html is UTF-8 without the option.
            if (format == std::string("files")) args.push_back("--utf8");
            args.insert(args.end(), c.Args.begin(), c.Args.end());
            SCOPED_TRACE(format + (c.Args.empty() ? std::string() : " " + c.Args[0]));
            const CommandRun run = RunVfedit(board, args);
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_NE(run.Out.find(c.Total), std::string::npos) << run.Out;
            if (format == std::string("html")) {
                // The cell's opening tag and the `<` after the name make this a match of the start
                // of a cell with the whole name. Only presence is looked for; an entry too many
                // would show in the count of files in Total, checked just above.
                for (const std::string &name : c.Listed)
                    EXPECT_NE(run.Out.find("<td class=\"name\">" + name + "<"), std::string::npos)
                        << name;
                continue;
            }
            // Compared as a sequence, so a missing entry, an extra one and a wrong order each
            // fail.
            EXPECT_EQ(ListedNames(run.Out), c.Listed) << run.Out;
            // The line ends on both sides make it a whole line, so a mark such as (password) must
            // be the last thing on it.
            for (const std::string &line : c.Lines)
                EXPECT_NE(run.Out.find("\n" + line + "\n"), std::string::npos) << line;
        }
    }
}

TEST(ListCallers, HeaderAndFooterAreTheOperatorsBytes) {
    CallerBoard board;
    const std::string header("\xC9\xCD\xBB The files of the board\r\n\0\x1A", 28);
    // The box-drawing bytes are CP437 and no valid UTF-8, so a conversion on the way would change
    // them.
    const std::string footer = "\xC8\xCD\xBC Call again!\r\n";
    ASSERT_TRUE(WriteHostFile(board.Path("head.txt"), header));
    ASSERT_TRUE(WriteHostFile(board.Path("foot.txt"), footer));
    const CommandRun run = RunVfedit(
        board, {"list", "--format", "files", "--header", "head.txt", "--footer", "foot.txt"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Header and footer are joined on as they are, while the list between them is converted and
    // given CR LF.
    EXPECT_EQ(run.Out, header + AsDosText(FilesList) + footer);

    // A header that cannot be read must stop the command before it has written anything: standard
    // output stays empty, and the reason gives the name as it was typed.
    const CommandRun missing =
        RunVfedit(board, {"list", "--format", "files", "--header", "none.txt"});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Out, "");
    EXPECT_EQ(missing.Err, "vfedit list: cannot read none.txt: No such file or directory\n");
}

// The listing of a run in a child whose DOS clock says 20 June 2024.
CommandRun ListOn20June2024(const TestBoard &board, std::vector<std::string_view> args) {
    // The clock is set in the child alone, so the other tests keep theirs. The lambda copies the
    // string views but not the characters under them, which must outlive the call; the cases below
    // use literals.
    return RunInChild(board.Dir.Path, [args] {
        SetClockForTests(2024, 6, 20, 9, 0, 0, 0);
        ListOptions options;
        std::string problem;
        // 3 marks arguments that did not parse. It comes back as the child's status and fails the
        // callers' check for 0.
        if (!ParseListOptions(args, options, problem)) return 3;
        return RunListCommand(options);
    });
}

// The date given is itself included. With the clock at 20 June, 10d reaches back to 10 June, the
// day NEW.ZIP was stamped, and lists it; 9d reaches 11 June and does not.
TEST(ListCallers, NewFilesSinceADateOrSomeDaysBackInEveryFormat) {
    // Conference 1 has nothing new, so its heading goes along with its area and the totals count
    // one area.
    const std::string newFiles =
        "Conference Area 2\n" + DoubleRule + "\n\n" + "Area 1: Café Corner\n" + Rule + "\n" +
        "NEW.ZIP           1234 06/10/2024 Fresh upload\n" + Rule + "\n" +
        "1 file, 1234 bytes\n\n" + DoubleRule + "\n" + "Total: 1 file, 1234 bytes in 1 area\n";
    // With no entry left each format still gives its own empty form: the plain list its closing
    // total, json an empty array, and the text format nothing at all.
    const std::string none = DoubleRule + "\nTotal: 0 files, 0 bytes in 0 areas\n";
    struct Case {
        std::vector<std::string_view> Args;
        std::string Listing;
    };
    // 2107-12-31 is the last date a DOS stamp can hold, as its year is seven bits counted from
    // 1980.
    const Case cases[] = {
        {{"--format", "files", "--utf8", "--since", "2024-06-10"}, newFiles},
        {{"--format", "files", "--utf8", "--since", "10d"}, newFiles},
        {{"--format", "files", "--utf8", "--since", "9d"}, none},
        {{"--format", "files", "--utf8", "--since", "2107-12-31"}, none},
        {{"--since", "2024-06-10"},
         "Conference 2, area 1: Café Corner\n"
         "NEW.ZIP                1234  06/10/2024  Fresh upload\n"},
        {{"--since", "9d"}, ""},
        {{"--format", "csv", "--since", "10d"},
         "conference,area,area_name,record,dos_name,file_path,size,uploaded,description\n"
         "2,1,Café Corner,0,NEW.ZIP,C:\\FILES\\CAFE\\,1234,2024-06-10,Fresh upload\n"},
        {{"--format", "json", "--since", "2024-06-11"}, "[]\n"},
    };
    CallerBoard board;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Args[c.Args.size() - 1]) + " " + std::string(c.Args[1]));
        const CommandRun run = ListOn20June2024(board, c.Args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Listing);
    }
    // Since the first day there is: every entry but the one never stamped.
    const CommandRun all = RunVfedit(board, {"list", "--since", "1980-01-01", "--format", "csv"});
    EXPECT_EQ(all.Out.find("ZERO.ZIP"), std::string::npos) << all.Out;
    // The rules for callers do not reach csv: a private entry, an offline one and one of the
    // hidden area are listed without being asked for. The commas around the name make it a whole
    // field.
    for (const char *name : {"A.ZIP", "PRIV.ZIP", "GONE.ZIP", "RO.ZIP", "H.ZIP", "NEW.ZIP"})
        EXPECT_NE(all.Out.find(std::string(",") + name + ","), std::string::npos) << name;
    // Nor is a stamp of no real date, however late its bits put it.
    CleanBoard clean;
    // Month 15 and 30 February fit the bits of a stamp and, compared as plain numbers, lie far
    // after 2024. A test of the number alone would list both.
    clean.Util[0].UploadStamp.Set(Stamp(2107, 15, 1));
    clean.Util[1].UploadStamp.Set(Stamp(2107, 2, 30));
    // The stamps are changed in memory only; the command reads the data files, so they must be
    // written again before the run.
    clean.Rewrite();
    EXPECT_EQ(RunVfedit(clean, {"list", "--since", "2024-01-01"}).Out, "");
}

// The raw literal begins right at the doctype and ends with the line end after the closing tag, so
// the comparison covers the first and last bytes too. Anchors are made of the numbers, c2a1 being
// area 1 of conference 2. In ART.ZIP's row the characters `<`, `>`, `&` and both kinds of quotes
// are escaped, and long descriptions stay on one line, unlike in the plain list.
const char *const Page = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>File list</title>
<style>
body { font-family: sans-serif; margin: 1em 2em; color: #111; background: #fff; }
table { border-collapse: collapse; margin: 0.3em 0 1.5em; }
th, td { padding: 0.1em 0.6em; text-align: left; vertical-align: top; }
thead th { border-bottom: 1px solid #888; }
tfoot td { border-top: 1px solid #888; font-style: italic; }
td.name, td.date { font-family: monospace; white-space: nowrap; }
th.size, td.size { text-align: right; white-space: nowrap; }
.mark { color: #a00; }
</style>
</head>
<body>
<h1>File list</h1>
<nav>
<h2>Contents</h2>
<ul>
<li><a href="#c1">Conference Area 1</a>
<ul>
<li><a href="#c1a1">Area 1: Utilities</a>: 8 files, 2147488247 bytes (2.0 GiB)</li>
</ul>
</li>
<li><a href="#c2">Conference Area 2</a>
<ul>
<li><a href="#c2a1">Area 1: Café Corner</a>: 1 file, 1234 bytes</li>
</ul>
</li>
</ul>
</nav>
<h2 id="c1">Conference Area 1</h2>
<h3 id="c1a1">Area 1: Utilities</h3>
<table>
<thead><tr><th>Name</th><th class="size">Size</th><th>Date</th><th>Description</th></tr></thead>
<tbody>
<tr><td class="name">A.ZIP</td><td class="size">100</td><td class="date">03/05/1995</td><td>First utility</td></tr>
<tr><td class="name">NODESC.ZIP</td><td class="size">500</td><td class="date">03/05/1995</td><td></td></tr>
<tr><td class="name">WRAP.ZIP</td><td class="size">600</td><td class="date">03/05/1995</td><td>A description that runs past the end of its line, and wraps at a word</td></tr>
<tr><td class="name">LONGWORD.ZIP</td><td class="size">700</td><td class="date">03/05/1995</td><td>Supercalifragilistic-expialidocious-and-then-some-more</td></tr>
<tr><td class="name">BIG.ZIP</td><td class="size">1.9 GiB</td><td class="date">03/05/1995</td><td>Ten digits</td></tr>
<tr><td class="name">ZERO.ZIP</td><td class="size">800</td><td class="date">00/00/1980</td><td>Never stamped</td></tr>
<tr><td class="name">ART.ZIP</td><td class="size">900</td><td class="date">03/05/1995</td><td>░▒▓█ Café &lt;b&gt;&amp; [5m  &quot;it&#39;s&quot;</td></tr>
<tr><td class="name">RO.ZIP</td><td class="size">1000</td><td class="date">03/05/1995</td><td>Read-only on the disk</td></tr>
</tbody>
<tfoot><tr><td colspan="4">8 files, 2147488247 bytes (2.0 GiB)</td></tr></tfoot>
</table>
<h2 id="c2">Conference Area 2</h2>
<h3 id="c2a1">Area 1: Café Corner</h3>
<table>
<thead><tr><th>Name</th><th class="size">Size</th><th>Date</th><th>Description</th></tr></thead>
<tbody>
<tr><td class="name">NEW.ZIP</td><td class="size">1234</td><td class="date">06/10/2024</td><td>Fresh upload</td></tr>
</tbody>
<tfoot><tr><td colspan="4">1 file, 1234 bytes</td></tr></tfoot>
</table>
<p>Total: 9 files, 2147489481 bytes (2.0 GiB) in 2 areas</p>
</body>
</html>
)html";

// The board's text as a page shows it: control bytes as blanks, in UTF-8.
std::string Shown(const std::string &cp437) {
    std::string text = cp437;
    // The cast matters where char is signed: the art byte 0xB0 would be -80 there, count as below
    // 0x20 and turn blank. Blanks go in before the conversion, one for each control byte, so the
    // length in characters stays the same.
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = ' ';
    return Cp437ToUtf8(text);
}

// The page as Python's HTML parser reads it back (html_tables.py).
Json ReadBack(const TestBoard &board, const std::string &page) {
    // Each call writes page.html anew in the board's directory, so a board can be used for several
    // pages in turn.
    EXPECT_TRUE(WriteHostFile(board.Path("page.html"), page));
    // Starts at -1 so that a command that never ran cannot pass for one that ended with 0.
    int status = -1;
    std::string out, err;
    EXPECT_TRUE(RunCommand({PYTHON3_BINARY, HTML_TABLES_SCRIPT, board.Path("page.html")}, "",
                           status, out, err));
    EXPECT_EQ(status, 0) << err;
    // Output that is no JSON makes parse throw, which ends the calling test as failed.
    return Json::parse(out);
}

// tidy's findings on the page: none, and its exit status 0 (no warning).
void ExpectValid(const TestBoard &board, const std::string &page) {
    EXPECT_TRUE(WriteHostFile(board.Path("page.html"), page));
    int status = -1;
    std::string out, err;
    // An assertion here leaves only this helper; the calling test is marked failed but goes on.
    // Without a run of tidy the checks below would have nothing to judge.
    ASSERT_TRUE(
        RunCommand({"tidy", "-quiet", "-errors", board.Path("page.html")}, "", status, out, err));
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
}

TEST(ListCallers, HtmlPageWholeReadBackByAParserAndValid) {
    CallerBoard board;
    const CommandRun run = RunVfedit(board, {"list", "--format", "html"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, Page);
    ExpectValid(board, run.Out);

    const Json page = ReadBack(board, run.Out);
    EXPECT_EQ(page["title"], "File list");
    // Each link is its target and its text. The targets without the # are the ids in the headings
    // below, so the two lists together show that no link of the contents leads nowhere.
    EXPECT_EQ(page["links"], Json::parse(R"j([["#c1", "Conference Area 1"],
        ["#c1a1", "Area 1: Utilities"], ["#c2", "Conference Area 2"],
        ["#c2a1", "Area 1: Café Corner"]])j"));
    // Tag, id and text of each heading, in page order; null stands where the heading has no id.
    EXPECT_EQ(page["headings"], Json::parse(R"j([["h1", null, "File list"],
        ["h2", null, "Contents"], ["h2", "c1", "Conference Area 1"],
        ["h3", "c1a1", "Area 1: Utilities"], ["h2", "c2", "Conference Area 2"],
        ["h3", "c2a1", "Area 1: Café Corner"]])j"));
    // Each table holds the entries for callers, their texts as the board has them.
    const std::vector<std::string> hidden = {"PRIV.ZIP", "PASS.ZIP", "GONE.ZIP"};
    // The expected rows are built from the data file on the board, not from Page, so a mistake
    // copied into Page would still show here.
    Json rows = Json::array();
    for (const FileRecord &e : board.ReadEntries("DATA/UTIL.dir")) {
        if (std::find(hidden.begin(), hidden.end(), e.DosName.Text()) != hidden.end()) continue;
        const std::int32_t size = e.ByteSize.Get();
        // Sizes of more than nine digits are shortened. BIG.ZIP, at 2147483647, is the one listed
        // entry past 999999999, so a fixed text is enough; another large entry would need its own.
        // The unit is cut, not rounded: a byte short of 2 GiB gives 1.9.
        rows.push_back({e.DosName.Text(), size > 999999999 ? "1.9 GiB" : std::to_string(size),
                        DateText(e.UploadStamp.Get()), Shown(e.Description.Text())});
    }
    // Asserted because the lines below index both tables.
    ASSERT_EQ(page["tables"].size(), 2u);
    EXPECT_EQ(page["tables"][0]["rows"], rows);
    EXPECT_EQ(page["tables"][1]["rows"],
              Json::parse(R"j([["NEW.ZIP", "1234", "06/10/2024", "Fresh upload"]])j"));
    for (const Json &table : page["tables"])
        EXPECT_EQ(table["head"], Json::parse(R"j([["Name", "Size", "Date", "Description"]])j"));
    EXPECT_EQ(page["tables"][0]["foot"],
              Json::parse(R"j([["8 files, 2147488247 bytes (2.0 GiB)"]])j"));
}

TEST(ListCallers, HtmlPagesOfEveryKindAreValid) {
    CallerBoard board;
    // The last date is later than any entry, so its page has no table and must be valid even so.
    const std::vector<std::vector<std::string>> runs = {
        {"--all", "--offline"}, {"--since", "2024-06-10"}, {"--since", "2107-12-31"}};
    for (const auto &args : runs) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        std::vector<std::string> command = {"list", "--format", "html"};
        command.insert(command.end(), args.begin(), args.end());
        const CommandRun run = RunVfedit(board, command);
        EXPECT_EQ(run.Status, 0) << run.Err;
        ExpectValid(board, run.Out);
        const Json page = ReadBack(board, run.Out);
        // The options are given together here, so PRIV.ZIP, PASS.ZIP and GONE.ZIP follow A.ZIP in
        // record order: PRIV.ZIP is row 1 and GONE.ZIP row 3.
        if (args[0] == "--all") {
            const Json &rows = page["tables"][0]["rows"];
            EXPECT_EQ(rows[1], Json::parse(R"j(["PRIV.ZIP", "200", "03/05/1995",
                "For one caller (private: Ann Rowe)"])j"));
            EXPECT_EQ(rows[3], Json::parse(R"j(["GONE.ZIP", "400", "03/05/1995",
                "Gone from the disk (offline)"])j"));
            // The third table is that of the hidden area.
            EXPECT_EQ(page["tables"].size(), 3u);
        } else {
            // The title has the date in the listing's form: 2024-06-10 is cut into 2024, 06 and
            // 10, stamped, and written as 06/10/2024.
            EXPECT_EQ(page["title"],
                      "New files since " + DateText(Stamp(std::stoi(args[1].substr(0, 4)),
                                                          std::stoi(args[1].substr(5, 2)),
                                                          std::stoi(args[1].substr(8, 2)))));
            EXPECT_EQ(page["tables"].size(), args[1] == "2024-06-10" ? 1u : 0u);
        }
    }
}

} // namespace
