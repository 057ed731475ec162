// How vfedit check runs: its JSON read back, its refusals (exit status 2, one
// line on standard error, nothing on standard output), a runtime error as a
// line on standard error, and the progress line only on a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "commands/check.h"
#include "commands/report_board.h"
#include "mkboard/board.h"
#include "support/run_command.h"
#include "support/seam_skip.h"

#ifdef VFEDIT_FAULT_SEAM
#include "host/fault_seam.h"
#endif

namespace {

using Json = nlohmann::json;

// Three changes to a clean board give three findings, one for a missing file, one for a file
// without an entry and one for a name in two areas.
TEST(CheckRun, JsonGivesAnObjectPerFindingAndTheCounts) {
    CleanBoard board;
    // The entry stays in the data file as record 1, so its file is now missing.
    std::filesystem::remove(board.Path("FILES/UTIL/B.ZIP"));
    board.WriteFile("FILES/CAFE/NEW.ZIP", 7);
    // The lower-case name must match A.ZIP of area 1, so the report shows that names are compared
    // without regard to case. ByteSize and the file written below are both 100 bytes, which avoids
    // a size finding.
    board.Games.push_back(MakeEntry({.DosName = "a.zip",
                                     .FilePath = "D:\\GAMES\\",
                                     .ByteSize = 100,
                                     .UploadStamp = BoardStamp,
                                     .ValidationStamp = BoardStamp}));
    board.WriteFile("DRIVE_D/GAMES/a.zip", 100);
    // The entry added to Games is only in memory until this call.
    board.Rewrite();
    const CommandRun run = RunVfedit(board, {"check", "--json"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    const Json report = Json::parse(run.Out);
    // The clean board has 4 entries and 4 files. Entries: 4 + a.zip = 5. Files: 4 - B.ZIP +
    // NEW.ZIP + a.zip = 5. A finding about several areas has a list of places instead of one
    // conference and area.
    const Json expected = Json::parse(R"json({
      "findings": [
        {"kind": "offline", "problem": "missing", "conference": 1, "area": 1,
         "area_name": "Utilities", "record": 1, "name": "B.ZIP", "file": "C:\\FILES\\UTIL\\B.ZIP",
         "message": "Record 1, B.ZIP: C:\\FILES\\UTIL\\B.ZIP is missing."},
        {"kind": "unlisted", "problem": "no-entry", "conference": 2, "area": 1,
         "area_name": "Café Corner", "name": "NEW.ZIP", "file": "C:\\FILES\\CAFE\\NEW.ZIP",
         "size": 7, "message": "NEW.ZIP (7 bytes) has no entry."},
        {"kind": "name-in-several-areas", "problem": "entered-in-several-areas", "name": "A.ZIP",
         "places": [{"conference": 1, "area": 1, "record": 0}, {"conference": 1, "area": 2, "record": 1}],
         "message": "A.ZIP is entered in conference 1 area 1 (record 0), conference 1 area 2 (record 1)."}
      ],
      "summary": {
        "checked": {"conferences": 2, "areas": 3, "entries": 5, "files": 5},
        "counts": {"offline": 1, "unlisted": 1, "cannot-enter": 0, "name-twice": 0, "name-in-several-areas": 1,
                   "same-content": null, "size": 0, "damage": 0, "path": 0, "swap-file": 0,
                   "interrupted": 0, "not-shown": 0, "not-its-own": 0},
        "findings": 3
      }
    })json");
    EXPECT_EQ(report, expected) << report.dump(2);
}

TEST(CheckRun, JsonOfACleanBoardHasNoFindings) {
    CleanBoard board;
    const CommandRun run = RunVfedit(board, {"check", "--json", "--content"});
    EXPECT_EQ(run.Status, 0);
    const Json report = Json::parse(run.Out);
    EXPECT_EQ(report["findings"], Json::array());
    EXPECT_EQ(report["summary"]["findings"], 0);
    // With --content the comparison has run, so the count is the number 0; without it the value is
    // null, which does not equal 0.
    EXPECT_EQ(report["summary"]["counts"]["same-content"], 0);
}

// The same finding in both encodings: the é of the area's name is two bytes in UTF-8 and the
// single byte 82 hex in code page 437.
TEST(CheckRun, TextAsItIsWithCp437) {
    CleanBoard board;
    board.WriteFile("FILES/CAFE/NEW.ZIP", 7);
    const CommandRun utf8 = RunVfedit(board, {"check"});
    const CommandRun raw = RunVfedit(board, {"check", "--cp437"});
    EXPECT_EQ(FindingsPart(utf8.Out),
              "Conference 2, area 1: Café Corner\n  unlisted: NEW.ZIP (7 bytes) has no entry.\n");
    // The blank after \x82 ends the escape; a hex digit such as the C of Corner directly behind it
    // would be read as part of the number.
    EXPECT_EQ(
        FindingsPart(raw.Out),
        "Conference 2, area 1: Caf\x82 Corner\n  unlisted: NEW.ZIP (7 bytes) has no entry.\n");
}

// Refusals: status 2, one line on standard error naming the trouble, nothing
// on standard output.
void ExpectRefused(const CommandRun &run, const std::string &named) {
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    // Exactly one line break, so neither a usage text nor a second message may follow the reason.
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    // rfind with position 0 can match at the start alone, so this tests that the line begins with
    // the program's name.
    EXPECT_EQ(run.Err.rfind("vfedit", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(named), std::string::npos) << run.Err;
}

TEST(CheckRun, RefusesWhatItCannotRunOn) {
    struct Case {
        const char *Name;
        std::vector<std::string> Args;
        // False takes that part away from the clean board before the run: the two areadir files,
        // or the whole dosdevices directory.
        bool Board, DriveMap;
        // A piece of the error line that shows the refusal came for the right reason, mostly the
        // option or value at fault.
        const char *Named;
    };
    // Cases about options keep the board whole, so that the option is the one thing to refuse.
    // Limits are tried just past their edge: conference 6, area 51, an uploader of 31 characters
    // for a field of 30, and the day before 1980 begins.
    const Case cases[] = {
        {"not a board directory", {"check"}, false, true, "areadir"},
        {"areas on drives, no drive map", {"check"}, true, false, "dosdevices"},
        {"areas on drives, no drive map (list)", {"list"}, true, false, "dosdevices"},
        {"an unknown option", {"check", "--fast"}, true, true, "--fast"},
        {"a value where none goes", {"check", "--json=yes"}, true, true, "--json"},
        {"JSON as CP437", {"check", "--json", "--cp437"}, true, true, "--cp437"},
        {"an unknown format", {"list", "--format", "xml"}, true, true, "xml"},
        {"a conference out of range", {"list", "--conference", "6"}, true, true, "--conference"},
        {"an area that is no number", {"list", "--area=two"}, true, true, "--area"},
        {"a missing value", {"list", "--area"}, true, true, "--area"},
        {"a page as CP437", {"list", "--format", "html", "--cp437"}, true, true, "--cp437"},
        {"UTF-8 for a listing that is so", {"list", "--utf8"}, true, true, "--utf8"},
        {"UTF-8 and CP437",
         {"list", "--format", "files", "--utf8", "--cp437"},
         true,
         true,
         "--utf8 and --cp437"},
        {"every entry for scripts", {"list", "--format", "csv", "--all"}, true, true, "--all"},
        {"a header on a page",
         {"list", "--format", "html", "--header", "h"},
         true,
         true,
         "--header"},
        {"a footer for scripts", {"list", "--footer", "f"}, true, true, "--footer"},
        {"a day that is not", {"list", "--since", "2024-02-30"}, true, true, "2024-02-30"},
        {"a date before the stamps", {"list", "--since", "1979-12-31"}, true, true, "--since"},
        {"days of no number", {"list", "--since", "xd"}, true, true, "--since"},
        {"an output of no name", {"list", "--output="}, true, true, "file name"},
        {"add: not a board directory", {"add"}, false, true, "areadir"},
        {"add: JSON as CP437", {"add", "--json", "--cp437"}, true, true, "--cp437"},
        {"add: an area out of range", {"add", "--area", "51"}, true, true, "--area"},
        {"add: a value where none goes", {"add", "--no-describe=yes"}, true, true, "--no-describe"},
        {"add: an option of list", {"add", "--offline"}, true, true, "--offline"},
        {"an option given twice", {"add", "--area", "1", "--area=2"}, true, true, "twice"},
        {"a flag given twice", {"check", "--json", "--json"}, true, true, "twice"},
        {"add: a quiet age below 0", {"add", "--min-age", "-1"}, true, true, "--min-age"},
        {"add: a quiet age that is no number", {"add", "--min-age=soon"}, true, true, "--min-age"},
        {"add: a quiet age given twice",
         {"add", "--min-age", "1", "--min-age", "2"},
         true,
         true,
         "twice"},
        {"add: an uploader longer than the field",
         {"add", "--uploader", std::string(31, 'u')},
         true,
         true,
         "30 of the field"},
        {"add: a text code page 437 lacks",
         {"add", "--no-description", "\u65E5"},
         true,
         true,
         "code page 437"},
        {"add: a control character", {"add", "--no-description", "a\tb"}, true, true, "control"},
        {"add: a pattern with a path", {"add", "--exclude", "C:\\*.ZIP"}, true, true, "--exclude"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new board for each case, since some cases remove parts of it.
        CleanBoard board;
        if (!c.Board)
            for (const char *name : {"areadir.1", "areadir.2"})
                std::filesystem::remove(board.Path(name));
        // remove_all takes the drive links themselves and does not follow them, so the directories
        // they point to stay.
        if (!c.DriveMap) std::filesystem::remove_all(board.Path("dosdevices"));
        ExpectRefused(RunVfedit(board, c.Args), c.Named);
    }
}

TEST(CheckRun, HelpOfEachCommandIsItsUsageOnStandardOutput) {
    for (const char *command : {"check", "list", "add"}) {
        SCOPED_TRACE(command);
        TestBoard notABoard; // help needs no board
        const CommandRun run = RunVfedit(notABoard, {command, "--help"});
        EXPECT_EQ(run.Status, 0);
        // Tests that the output begins with the usage line of this very command.
        EXPECT_EQ(run.Out.rfind(std::string("Usage: vfedit ") + command + " [", 0), 0u) << run.Out;
        EXPECT_NE(run.Out.find("  --help "), std::string::npos) << run.Out;
        EXPECT_EQ(run.Err, "");
        // list's within an 80-column terminal.
        std::istringstream lines(run.Out);
        // The command is tested first, so for check and add the loop ends before a line is read.
        // The std::string makes == compare text and not pointers.
        for (std::string line; command == std::string("list") && std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
    }
}

// The one option that may be given again: each pattern leaves its files.
TEST(CheckRun, AnExcludeMayBeGivenAgain) {
    // The three files differ in their extension alone, so the patterns decide which of them would
    // be entered.
    CleanBoard board;
    board.WriteFile("FILES/UTIL/NEW.TMP", 1);
    board.WriteFile("FILES/UTIL/NEW.BAK", 1);
    board.WriteFile("FILES/UTIL/NEW.ZIP", 1);
    // The minimum age of 0 keeps the files, written a moment ago, from being passed over as too
    // new.
    const CommandRun run = RunVfedit(
        board, {"add", "--dry-run", "--min-age", "0", "--exclude", "*.TMP", "--exclude", "*.bak"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    const std::string lead = "conference 1, area 1 (Utilities): ";
    // The pattern typed as *.bak is shown and matched in capitals. The files come as BAK, TMP,
    // ZIP, which is neither the order of the options nor that in which they were written.
    EXPECT_EQ(run.Out, "left: " + lead + "NEW.BAK matches --exclude *.BAK\n" + "left: " + lead +
                           "NEW.TMP matches --exclude *.TMP\n" + "would add: " + lead +
                           "NEW.ZIP, 1 byte: (no description)\n" +
                           "Summary (dry run, nothing changed): 1 entry to add in 1 area, 0 "
                           "areas skipped, 2 files left\n");
}

// A report that cannot be written (a full disk) is no report: status 2 and
// the reason, not the status of the findings.
TEST(CheckRun, AReportWrittenToAFullDeviceEndsWithStatusTwoAndItsReason) {
    CleanBoard board;
    // With a file missing, check would end with status 1 if its report could be written, so status
    // 2 can be told from it.
    std::filesystem::remove(board.Path("FILES/UTIL/B.ZIP"));
    for (const char *args : {"check", "check --json", "list", "list --format json"}) {
        SCOPED_TRACE(args);
        CommandRun run;
        // The shell is there for the redirection. On Linux a write to /dev/full fails with "No
        // space left on device".
        ASSERT_TRUE(RunCommand({"/bin/sh", "-c", VfeditBinary() + " " + args + " >/dev/full"},
                               board.Dir.Path, run.Status, run.Out, run.Err));
        EXPECT_EQ(run.Status, 2);
        // The first word of the arguments: "check --json" gives "check". Where there is no blank,
        // find returns npos and substr takes the whole text.
        const std::string command = std::string(args).substr(0, std::string(args).find(' '));
        EXPECT_EQ(run.Err,
                  "vfedit " + command + ": cannot write the report: No space left on device\n");
    }
}

TEST(CheckRun, ProgressLineOnlyOnATerminal) {
    CleanBoard board;
    // The check runs in a child process through its function; the last argument is what sets this
    // run apart from those without a progress line.
    const CommandRun run = RunInChild(
        board.Dir.Path, [] { return RunCheckCommand({}); }, true);
    EXPECT_EQ(run.Status, 0);
    // The carriage return puts each text over the one before. The clean board has two areas in
    // conference 1, hence 2 of 2.
    EXPECT_NE(run.Err.find("\rvfedit check: conference 1, area 2 of 2"), std::string::npos)
        << run.Err;
    // Wiped at the end: blanks over the last text, the cursor back at the start.
    EXPECT_EQ(run.Err.substr(run.Err.size() - 2), " \r") << run.Err;
    EXPECT_EQ(run.Out, RunVfedit(board, {"check"}).Out); // the report itself as ever
}

TEST(CheckRun, ARuntimeErrorIsALineOnStandardError) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    CleanBoard board;
    // The first read is areadir.1's; the second, UTIL.dir's records.
    const CommandRun run = RunInChild(board.Dir.Path, [] {
        // Armed inside the child, so the fault meets the check's own reads and leaves the test
        // process alone.
        ArmFaultOn(HostOperation::Read, 2, EIO);
        return RunCheckCommand({});
    });
    // The failed read becomes runtime error 100, which is both the exit status and the number in
    // the message.
    EXPECT_EQ(run.Status, 100);
    EXPECT_EQ(run.Err, "vfedit check: Runtime error 100\n");
    EXPECT_EQ(run.Out.find("Runtime error"), std::string::npos) << run.Out; // no screen
#endif
}

} // namespace
