// vfedit add on the board of the night's uploads: the records it appends,
// byte for byte, its text and JSON said whole, a second run, a dry run and a
// run without descriptions, and its refusals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "commands/upload_board.h"
#include "support/seam_skip.h"

#ifdef VFEDIT_FAULT_SEAM
#include "host/fault_seam.h"
#endif

namespace {

using Json = nlohmann::json;

// 3 GiB is 3221225472 bytes, past the 2147483647 that a signed 32-bit count can hold. The cast
// comes before the shift because 3 << 30 would overflow a 32-bit int. The JSON test expects the
// true number as "size" and 2147483647 as "byte_size".
constexpr std::int64_t BigSize = std::int64_t(3) << 30;
const std::string NewPath = "C:\\FILES\\NEW\\";

// The archives are written by libarchive when the board is set up, so their lengths are read from
// disk and not fixed in the expectations. The other uploads have known sizes, such as 6 bytes for
// LISTED.TXT.
struct Sizes {
    std::int64_t Diz, NoDiz, Cafe;
};

// Throws a filesystem_error if one of the three archives is missing, so a board that was set up
// wrongly fails here and not in a later comparison.
Sizes SizesOf(const TestBoard &board) {
    namespace fs = std::filesystem;
    // The host's name for the last archive spells É in UTF-8, while its record holds the CP437
    // byte 0x90; both spellings mean the same file.
    return {static_cast<std::int64_t>(fs::file_size(board.Path("FILES/NEW/DIZ.ZIP"))),
            static_cast<std::int64_t>(fs::file_size(board.Path("FILES/NEW/NODIZ.ZIP"))),
            static_cast<std::int64_t>(fs::file_size(board.Path("DRIVE_D/GAMES/CAF\u00c9.ZIP")))};
}

// What the run appends to New Uploads and to Games, with descriptions or not.
std::vector<FileRecord> NewUploads(const UploadBoard &board, bool described) {
    const Sizes sizes = SizesOf(board);
    const std::string path = "C:\\FILES\\NEW\\";
    // The areas of one run carry different stamps: New Uploads, the first one entered, gets
    // ClockStamp(0), and Games, the second, gets ClockStamp(1).
    const std::uint32_t stamp = ClockStamp(0);
    // With described false every text becomes empty and nothing else in the records changes.
    // BIG.ISO and NODIZ.ZIP do not go through here, since they have no description in either case.
    auto text = [&](const char *t) { return described ? std::string(t) : std::string(); };
    // The run appends, so the records the board already had must come first and unchanged. The new
    // ones follow in the order of their DOS names, and the tests compare the whole file byte for
    // byte, so this order matters.
    std::vector<FileRecord> entries = board.Old;
    entries.push_back(AddedEntry("BIG.ISO", path, BigSize, stamp));
    entries.push_back(
        AddedEntry("DIZ.ZIP", path, sizes.Diz, stamp, text("Doom v1.9 shareware id Software")));
    entries.push_back(AddedEntry("LISTED.TXT", path, 6, stamp, text("A text from the list")));
    // The host's file is lower.zip; the record holds the name in upper case.
    entries.push_back(AddedEntry("LOWER.ZIP", path, 14, stamp, text("Lower case on the host")));
    entries.push_back(AddedEntry("NODIZ.ZIP", path, sizes.NoDiz, stamp));
    return entries;
}

// Games starts with an empty data file, so its one new entry is the whole expected content. In the
// literals, \x90 is É and \x82 is é in CP437; the full stop and the space after them end the
// escapes, which would otherwise take in any hex digits that followed.
std::vector<FileRecord> NewGames(const UploadBoard &board, bool described) {
    return {AddedEntry("CAF\x90.ZIP", "D:\\GAMES\\", SizesOf(board).Cafe, ClockStamp(1),
                       described ? "Caf\x82 games" : "")};
}

// The caller gives the verb ("added" or "would add") and the whole summary, the only parts in
// which a dry run differs from a real one. The four skipped lines are the same in both, since a
// dry run must find the same obstacles.
std::string ExpectedText(const UploadBoard &board, const char *added, const char *summary) {
    // Must be read while the board's files are still there; the sizes go into the lines for
    // DIZ.ZIP, NODIZ.ZIP and CAFÉ.ZIP.
    const Sizes sizes = SizesOf(board);
    const std::string n = std::string(added) + ": conference 1, area 1 (New Uploads): ";
    return n + "BIG.ISO, 3221225472 bytes: (no description)\n" + n + "DIZ.ZIP, " +
           std::to_string(sizes.Diz) + " bytes: Doom v1.9 shareware id Software\n" + n +
           "LISTED.TXT, 6 bytes: A text from the list\n" + n +
           "LOWER.ZIP, 14 bytes: Lower case on the host\n" + n + "NODIZ.ZIP, " +
           std::to_string(sizes.NoDiz) + " bytes: (no description)\n" + added +
           ": conference 1, area 2 (Games): CAFÉ.ZIP, " + std::to_string(sizes.Cafe) +
           " bytes: Café games\n"
           "skipped: conference 2, area 1 (Long Path): FilePath "
           "C:\\FILES\\A_LONG_DIRECTORY\\ANOTHER_LONG_ONE\\AND_MORE\\ is 52 characters, more "
           "than the 50 of an entry's FilePath\n"
           "skipped: conference 2, area 2 (No Data File): data file C:\\DATA\\NODATA.dir is "
           "missing\n"
           "skipped: conference 2, area 3 (Drive E): FilePath E:\\FILES\\ names drive E:, which "
           "is not mapped\n"
           "skipped: conference 2, area 4 (Gone): FilePath C:\\FILES\\GONE\\ names a directory "
           "that is not there\n" +
           summary;
}

// Nothing is made, and only data files are opened for writing.
void ExpectWritesOnlyDataFiles(const CommandRun &run) {
#ifdef VFEDIT_FAULT_SEAM
    // With the seam built in, an empty list would mean that nothing was recorded, and the loop
    // below would then pass without checking anything.
    EXPECT_FALSE(run.Opens.empty());
#endif
    for (const auto &[path, flags] : run.Opens) {
        // Neither flag is allowed even on a data file: O_CREAT could make one that is missing, and
        // O_TRUNC would wipe the entries already there.
        EXPECT_EQ(flags & (O_CREAT | O_TRUNC), 0) << path;
        // The access mode is a field of two bits and not a flag of its own, so it is masked out
        // before it is compared; O_RDWR and O_WRONLY both count as writing.
        if ((flags & O_ACCMODE) != O_RDONLY) {
            EXPECT_EQ(path.substr(path.size() - 4), ".dir") << path;
        }
    }
}

// The main case: all areas with default options. The text, both data files and the files opened
// are checked first, then a second run shows that entries already made are recognised and not
// added again.
TEST(Add, AppendsTheRecordsOfTheOfflineImportAndSaysSo) {
    UploadBoard board;
    const CommandRun run = RunAdd(board, {});
    EXPECT_EQ(run.Status, 1) << run.Err; // areas were skipped
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, ExpectedText(board, "added",
                                    "Summary: 6 entries added in 2 areas, 4 areas skipped, "
                                    "0 files left\n"));
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(NewUploads(board, true)));
    EXPECT_EQ(board.ReadBytes("DATA/GAMES.dir"), EntryBytes(NewGames(board, true)));
    // An area that is skipped must not be touched, so the data files of these three stay empty.
    for (const char *name : {"DATA/LONG.dir", "DATA/DRIVEE.dir", "DATA/GONE.dir"})
        EXPECT_EQ(board.ReadBytes(name), "") << name;
    ExpectWritesOnlyDataFiles(run);

    // Now that every file has its entry, a run of the conference adds nothing.
    const auto before = LightPicture(board);
    // Limited to conference 1 because the four areas that get skipped are all in conference 2;
    // without them the status is 0 and the picture of the board can be compared as a whole.
    AddOptions first;
    first.Conference = 1;
    const CommandRun again = RunAdd(board, first);
    EXPECT_EQ(again.Status, 0) << again.Err;
    EXPECT_EQ(again.Out, "Summary: 0 entries added in 0 areas, 0 areas skipped, 0 files left\n");
    EXPECT_EQ(LightPicture(board), before);
}

TEST(Add, JsonSaysTheSameAsOneObject) {
    UploadBoard board;
    AddOptions options;
    options.Json = true;
    const CommandRun run = RunAdd(board, options);
    EXPECT_EQ(run.Status, 1) << run.Err;
    const Sizes sizes = SizesOf(board);
    // Records are numbered from 0: New Uploads already holds one entry, so BIG.ISO is record 1,
    // while Games was empty and CAFÉ.ZIP is record 0. The three archives have no sizes here; they
    // are filled in below.
    Json expected = Json::parse(R"json({
      "dry_run": false,
      "added": [
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 1, "dos_name": "BIG.ISO",
         "file": "C:\\FILES\\NEW\\BIG.ISO", "size": 3221225472, "byte_size": 2147483647,
         "description": ""},
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 2, "dos_name": "DIZ.ZIP",
         "file": "C:\\FILES\\NEW\\DIZ.ZIP", "description": "Doom v1.9 shareware id Software"},
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 3,
         "dos_name": "LISTED.TXT", "file": "C:\\FILES\\NEW\\LISTED.TXT", "size": 6, "byte_size": 6,
         "description": "A text from the list"},
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 4, "dos_name": "LOWER.ZIP",
         "file": "C:\\FILES\\NEW\\LOWER.ZIP", "size": 14, "byte_size": 14,
         "description": "Lower case on the host"},
        {"conference": 1, "area": 1, "area_name": "New Uploads", "record": 5, "dos_name": "NODIZ.ZIP",
         "file": "C:\\FILES\\NEW\\NODIZ.ZIP", "description": ""},
        {"conference": 1, "area": 2, "area_name": "Games", "record": 0, "dos_name": "CAFÉ.ZIP",
         "file": "D:\\GAMES\\CAFÉ.ZIP", "description": "Café games"}
      ],
      "skipped": [
        {"conference": 2, "area": 1, "area_name": "Long Path", "problem": "longer-than-50",
         "message": "FilePath C:\\FILES\\A_LONG_DIRECTORY\\ANOTHER_LONG_ONE\\AND_MORE\\ is 52 characters, more than the 50 of an entry's FilePath"},
        {"conference": 2, "area": 2, "area_name": "No Data File", "problem": "data-file-missing",
         "message": "data file C:\\DATA\\NODATA.dir is missing"},
        {"conference": 2, "area": 3, "area_name": "Drive E", "problem": "no-drive",
         "message": "FilePath E:\\FILES\\ names drive E:, which is not mapped"},
        {"conference": 2, "area": 4, "area_name": "Gone", "problem": "no-directory",
         "message": "FilePath C:\\FILES\\GONE\\ names a directory that is not there"}
      ],
      "left": [],
      "notes": [],
      "summary": {"added": 6, "areas": 2, "skipped": 4, "left": 0}
    })json");
    // The sizes of the archives libarchive wrote, in the order of the keys.
    auto sized = [](Json &item, std::int64_t size) {
        // Built as a copy and assigned after the loop, because adding keys to item while its items
        // are being walked would disturb the walk.
        Json ordered;
        for (auto &[key, value] : item.items()) {
            // Meeting "description" is what puts the sizes in, so an item without that key would
            // get none. The comma makes both assignments depend on the if. Both keys take the same
            // value, as these archives are far below the limit that BIG.ISO passes.
            if (key == "description") ordered["size"] = size, ordered["byte_size"] = size;
            ordered[key] = value;
        }
        item = ordered;
    };
    // Positions in the expected list: 1 is DIZ.ZIP, 4 is NODIZ.ZIP and 5 is CAFÉ.ZIP. They have to
    // move if an upload is added to the list.
    sized(expected["added"][1], sizes.Diz);
    sized(expected["added"][4], sizes.NoDiz);
    sized(expected["added"][5], sizes.Cafe);
    // Parsed values are compared, so spacing and the order of keys in the output do not matter,
    // but a missing or extra key fails.
    EXPECT_EQ(Json::parse(run.Out), expected) << run.Out;
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(NewUploads(board, true)));
}

TEST(Add, ADryRunSaysWhatItWouldAddAndChangesNothing) {
    UploadBoard board;
    // Taken before the run and compared after it; the status is still 1, because a dry run reports
    // skipped areas just as a real one does.
    const auto before = LightPicture(board);
    AddOptions options;
    options.DryRun = true;
    const CommandRun run = RunAdd(board, options);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(run.Out, ExpectedText(board, "would add",
                                    "Summary (dry run, nothing changed): 6 entries to add in 2 "
                                    "areas, 4 areas skipped, 0 files left\n"));
    EXPECT_EQ(LightPicture(board), before);
    ExpectWritesOnlyDataFiles(run);
}

// Switching descriptions off drops the text of the lists as well as that read from inside
// archives: LISTED.TXT and LOWER.ZIP are expected empty too.
TEST(Add, WithoutDescriptionsEveryDescriptionIsEmpty) {
    UploadBoard board;
    AddOptions options;
    options.Describe = false;
    const CommandRun run = RunAdd(board, options);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(NewUploads(board, false)));
    EXPECT_EQ(board.ReadBytes("DATA/GAMES.dir"), EntryBytes(NewGames(board, false)));
    EXPECT_EQ(run.Out.find("Doom"), std::string::npos) << run.Out;
}

TEST(Add, OneAreaAsCp437WithItsProgressOnATerminal) {
    UploadBoard board;
    AddOptions options;
    options.Conference = 1;
    options.Area = 2;
    options.Cp437 = true;
    // The last argument gives the run a terminal, which brings out the progress line on the error
    // output; the runs without it expect that output to be empty.
    const CommandRun run = RunAdd(board, options, nullptr, {}, true);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "added: conference 1, area 2 (Games): CAF\x90.ZIP, " +
                           std::to_string(SizesOf(board).Cafe) +
                           " bytes: Caf\x82 games\n"
                           "Summary: 1 entry added in 1 area, 0 areas skipped, 0 files left\n");
    // To the terminal É (0x90) is a control, DCS, and goes out as "?".
    EXPECT_NE(run.Err.find("\rvfedit add: conference 1, area 2: CAF?.ZIP (1 of 1)"),
              std::string::npos)
        << run.Err;
    // The progress line is overwritten with blanks and the cursor returned to the start of the
    // line, so the last two characters are a space and a carriage return.
    EXPECT_EQ(run.Err.substr(run.Err.size() - 2), " \r") << run.Err; // wiped at the end
    // Only area 2 was asked for, so New Uploads keeps just its old entries although files are
    // waiting there.
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(board.Old));
}

// The dry run stops where the run stops, line for line.
TEST(Add, NoDataFileGrowsPastTheEntriesTheBoardCounts) {
    UploadBoard board;
    // One short of the limit of 32767, so exactly one more entry fits. BIG.ISO comes first by name
    // and takes record 32766, counted from 0; the four files after it are left.
    std::vector<FileRecord> full(32766, board.Old[0]);
    board.WriteEntries("DATA/NEW.dir", full);
    AddOptions options;
    options.Conference = 1;
    options.Area = 1;
    options.Describe = false;
    AddOptions dry = options;
    dry.DryRun = true;
    // The dry run has to go first: the real one fills the last place, and a dry run after it would
    // find no room even for BIG.ISO.
    const CommandRun wouldRun = RunAdd(board, dry);
    const CommandRun run = RunAdd(board, options);
    EXPECT_EQ(run.Status, 1) << run.Err;
    const std::string left = "left: conference 1, area 1 (New Uploads): ";
    const std::string why =
        ": the data file holds 32767 entries, the most the board counts; left\n";
    // Stops just before the verb of the note, since from there the real run says "now holds" and
    // the dry run "would hold". Everything up to that point must be identical in both.
    const std::string lines = left + "DIZ.ZIP" + why + left + "LISTED.TXT" + why + left +
                              "LOWER.ZIP" + why + left + "NODIZ.ZIP" + why +
                              "note: conference 1, area 1 (New Uploads): the data file ";
    const std::string listShows = " 32767 entries, and the file list shows the first 2000: the 1 "
                                  "new entry from record 32766 (BIG.ISO) on is not shown there\n";
    EXPECT_EQ(run.Out, "added: conference 1, area 1 (New Uploads): BIG.ISO, 3221225472 bytes: (no "
                       "description)\n" +
                           lines + "now holds" + listShows +
                           "Summary: 1 entry added in 1 area, 0 areas skipped, 4 files left\n");
    EXPECT_EQ(wouldRun.Out,
              "would add: conference 1, area 1 (New Uploads): BIG.ISO, 3221225472 bytes: (no "
              "description)\n" +
                  lines + "would hold" + listShows +
                  "Summary (dry run, nothing changed): 1 entry to add in 1 area, 0 areas "
                  "skipped, 4 files left\n");
    // The file on disk must end at the 32767th record, with nothing of the four files that were
    // left.
    full.push_back(AddedEntry("BIG.ISO", "C:\\FILES\\NEW\\", std::int64_t(3) << 30, ClockStamp(0)));
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(full));
}

TEST(Add, AReportThatCannotBeWrittenStopsTheRunOnceTheAreaIsWhole) {
    UploadBoard board;
    AddOptions options;
    options.Describe = false;
    // The run's standard output becomes /dev/full, where every write fails with ENOSPC. The abort
    // keeps the test from passing or failing on an output that was never replaced.
    const CommandRun run = RunAdd(board, options, nullptr, [] {
        const int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, 1) < 0) std::abort();
    });
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "vfedit add: cannot write the report: No space left on device\n");
    // The first entry could not be said; the rest of its area went in all the
    // same, and no other area was begun.
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(NewUploads(board, false)));
    EXPECT_EQ(board.ReadBytes("DATA/GAMES.dir"), "");
}

// The stamp the board's clock packs of a file's modification time: its local
// time, the seconds halved.
std::uint32_t ModifiedStamp(const TestBoard &board, const std::string &below) {
    struct stat st;
    // A file that cannot be read gives stamp 0, which then shows up as a mismatch in the compared
    // records.
    if (stat(board.Path(below).c_str(), &st) != 0) return 0;
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    // struct tm counts years from 1900 and months from 0, so March 2024 is held as 124 and 2 and
    // passed on as 2024 and 3.
    return Stamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec);
}

// What the importers of other board packages offer: an uploader, a text for
// a file that has none, the file's own date, files left out by pattern, and
// a name that another area holds already said.
TEST(Add, TheImportersOptionsFillTheEntriesAndLeaveWhatIsExcluded) {
    UploadBoard board;
    // New Uploads already has an entry of this name, so the new one in Games must carry the remark
    // "also in conference 1, area 1".
    board.WriteFile("DRIVE_D/GAMES/OLD.ZIP", 3); // entered in New Uploads
    // Comes after OLD.ZIP is written, as a fresh file would be left as still arriving. Setting the
    // time two hours back also keeps the file's own date apart from the time of the run.
    QuietUploads(board, "DRIVE_D", 7200);
    AddOptions options;
    std::string problem;
    // Both spellings of --exclude are used, with the value as the next word and after "=". The
    // report shows what becomes of the patterns: "*.iso" is matched as *.ISO, and "LISTED" without
    // an extension as LISTED.*.
    ASSERT_TRUE(ParseAddOptions({"--conference", "1", "--uploader", "Night Sysop",
                                 "--no-description", "Uploaded by a caller", "--file-date",
                                 "--exclude", "*.iso", "--exclude=LISTED"},
                                options, problem))
        << problem;
    AddOptions dry = options;
    dry.DryRun = dry.Json = true;
    // Only a dry run can give the JSON and still leave the files for the text run that follows.
    const CommandRun said = RunAdd(board, dry);
    const CommandRun run = RunAdd(board, options);
    EXPECT_EQ(run.Status, 1) << run.Err;
    const std::string news = "conference 1, area 1 (New Uploads): ";
    const Sizes sizes = SizesOf(board);
    // In an area the files left are said before those added. The status is 1 because of these two,
    // since no area of conference 1 is skipped.
    EXPECT_EQ(run.Out, "left: " + news + "BIG.ISO matches --exclude *.ISO\n" + "left: " + news +
                           "LISTED.TXT matches --exclude LISTED.*\n" + "added: " + news +
                           "DIZ.ZIP, " + std::to_string(sizes.Diz) +
                           " bytes: Doom v1.9 shareware id Software\n" + "added: " + news +
                           "LOWER.ZIP, 14 bytes: Lower case on the host\n" + "added: " + news +
                           "NODIZ.ZIP, " + std::to_string(sizes.NoDiz) +
                           " bytes: Uploaded by a caller\n"
                           "added: conference 1, area 2 (Games): CAFÉ.ZIP, " +
                           std::to_string(sizes.Cafe) +
                           " bytes: Café games\n"
                           "added: conference 1, area 2 (Games): OLD.ZIP, 3 bytes: Uploaded by a "
                           "caller (also in conference 1, area 1)\n"
                           "Summary: 5 entries added in 2 areas, 0 areas skipped, 2 files left\n");
    const Json json = Json::parse(said.Out);
    // Both areas share one list: DIZ, LOWER, NODIZ and CAFÉ are 0 to 3, and OLD.ZIP is 4. Index 3
    // shows that the key is absent, not empty, when no other area has the name.
    EXPECT_EQ(json["added"][4]["also_in"], Json({{"conference", 1}, {"area", 1}})) << said.Out;
    EXPECT_FALSE(json["added"][3].contains("also_in")) << said.Out;
    EXPECT_EQ(json["left"][0]["problem"], "excluded");

    // Takes the DOS path for the record and the host path for the date separately, because the two
    // can differ in case, drive and encoding.
    auto entry = [&](const char *name, const std::string &path, const std::string &below,
                     std::int64_t size, const char *description) {
        FileRecord e = AddedEntry(name, path, size, ClockStamp(0), description);
        e.Uploader.Assign("Night Sysop");
        // --file-date replaces only the upload stamp; the other stamp keeps the time of the run.
        e.UploadStamp.Set(ModifiedStamp(board, below));
        return e;
    };
    std::vector<FileRecord> news_ = board.Old;
    news_.push_back(entry("DIZ.ZIP", NewPath, "FILES/NEW/DIZ.ZIP", sizes.Diz,
                          "Doom v1.9 shareware id Software"));
    news_.push_back(
        entry("LOWER.ZIP", NewPath, "FILES/NEW/lower.zip", 14, "Lower case on the host"));
    news_.push_back(
        entry("NODIZ.ZIP", NewPath, "FILES/NEW/NODIZ.ZIP", sizes.NoDiz, "Uploaded by a caller"));
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(news_));
    std::vector<FileRecord> games = {
        entry("CAF\x90.ZIP", "D:\\GAMES\\", "DRIVE_D/GAMES/CAF\u00c9.ZIP", sizes.Cafe,
              "Caf\x82 games"),
        entry("OLD.ZIP", "D:\\GAMES\\", "DRIVE_D/GAMES/OLD.ZIP", 3, "Uploaded by a caller")};
    // The helper stamps entries with the clock of the first area, so the validation stamp of Games
    // is moved on to that of the second.
    for (FileRecord &e : games)
        e.ValidationStamp.Set(ClockStamp(1));
    EXPECT_EQ(board.ReadBytes("DATA/GAMES.dir"), EntryBytes(games));
}

// A file written within the quiet age (or stamped ahead of the clock) may
// still be arriving: it is left, with how lately it changed, and --min-age 0
// enters it at once.
TEST(Add, AFileChangedWithinTheQuietAgeIsLeftForALaterRun) {
    TestBoard board;
    board.WriteAreas(1, {MakeArea("Uploads", "C:\\FILES\\UP\\", "C:\\DATA\\UP")});
    board.WriteEntries("DATA/UP.dir", {});
    for (const char *name : {"FILES/UP/AHEAD.ZIP", "FILES/UP/NEW.ZIP", "FILES/UP/QUIET.ZIP"})
        board.WriteFile(name, 10);
    // Puts all three files 100 seconds back, so it has to run before the two calls that restamp
    // AHEAD.ZIP and QUIET.ZIP; NEW.ZIP keeps the 100 seconds.
    QuietUploads(board, "FILES", 100);
    const auto stampAgo = [&](const char *below, int seconds) {
        // A negative number of seconds gives a time in the future: -3600 sets the file one hour
        // ahead.
        const timespec then{std::time(nullptr) - seconds, 0};
        const timespec times[2] = {then, then};
        // A failed assertion here leaves only the lambda, not the test, though the test is still
        // marked as failed.
        ASSERT_EQ(utimensat(AT_FDCWD, board.Path(below).c_str(), times, 0), 0);
    };
    stampAgo("FILES/UP/AHEAD.ZIP", -3600);
    stampAgo("FILES/UP/QUIET.ZIP", 601);
    const CommandRun run = RunAdd(board, {});
    EXPECT_EQ(run.Status, 1) << run.Err;
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> all;
        std::istringstream text(run.Out);
        for (std::string line; std::getline(text, line);)
            all.push_back(line);
        return all;
    }();
    // Two files left, one added and the summary. This must be an assertion that stops the test,
    // since the lines are indexed below.
    ASSERT_EQ(lines.size(), 4u) << run.Out;
    const std::string lead = "left: conference 1, area 1 (Uploads): ";
    // The seconds as the host's clock has moved on meanwhile: a second or two.
    const auto seconds = [](const std::string &line, const std::string &before) {
        const std::size_t at = line.find(before);
        // Reads the digits after the given words and stops at the " s" that follows. Where the
        // words are missing it gives -1, which fails the lower bounds below.
        return at == std::string::npos ? -1 : std::stol(line.substr(at + before.size()));
    };
    EXPECT_TRUE(lines[0].starts_with(lead + "AHEAD.ZIP still arriving (its time is ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" s ahead of the clock)")) << lines[0];
    // The two ages drift in opposite directions as the clock moves on: the time ahead shrinks from
    // 3600, while the time since writing grows from 100. Three seconds are allowed for each.
    EXPECT_GE(seconds(lines[0], "its time is "), 3597);
    EXPECT_LE(seconds(lines[0], "its time is "), 3600);
    EXPECT_TRUE(lines[1].starts_with(lead + "NEW.ZIP still arriving (written ")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" s ago)")) << lines[1];
    EXPECT_GE(seconds(lines[1], "(written "), 100);
    EXPECT_LE(seconds(lines[1], "(written "), 103);
    EXPECT_EQ(lines[2], "added: conference 1, area 1 (Uploads): QUIET.ZIP, 10 bytes: (no "
                        "description)");
    ASSERT_EQ(board.ReadEntries("DATA/UP.dir").size(), 1u);

    AddOptions atOnce;
    atOnce.MinAgeSeconds = 0;
    const CommandRun again = RunAdd(board, atOnce);
    EXPECT_EQ(again.Status, 0) << again.Out;
    std::vector<std::string> names;
    for (const FileRecord &e : board.ReadEntries("DATA/UP.dir"))
        names.push_back(e.DosName.Text());
    // QUIET.ZIP stands first because the earlier run entered it; the second run appends the other
    // two by name. With an age of 0 even a file stamped in the future goes in.
    EXPECT_EQ(names, (std::vector<std::string>{"QUIET.ZIP", "AHEAD.ZIP", "NEW.ZIP"}));
}

// The board may be writing a record that has not landed whole; its area is
// left alone until the file is mended.
TEST(Add, ADataFileEndingInAPartialRecordIsLeftAlone) {
    UploadBoard board;
    // Whole old records followed by 100 stray bytes, the remainder that the message must name.
    const std::string partial = EntryBytes(board.Old) + std::string(100, 'p');
    ASSERT_TRUE(WriteHostFile(board.Path("DATA/NEW.dir"), partial));
    AddOptions options;
    options.Conference = options.Area = 1;
    // The dry run and the real one must refuse alike, and as neither may change the file, the
    // second iteration starts from the same bytes.
    for (const bool dryRun : {true, false}) {
        options.DryRun = dryRun;
        const CommandRun run = RunAdd(board, options);
        EXPECT_EQ(run.Status, 1) << run.Err;
        // Everything before the summary is compared, so any line about a file being added or left
        // would fail the test.
        EXPECT_EQ(run.Out.substr(0, run.Out.find("Summary")),
                  "skipped: conference 1, area 1 (New Uploads): data file C:\\DATA\\NEW.dir "
                  "ends in a partial record of 100 bytes; nothing added until it is mended "
                  "(vfedit check names it)\n");
        EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), partial);
    }
}

#ifdef VFEDIT_FAULT_SEAM
// The disk fills up in the middle of New Uploads' second entry, as its
// entries are written.
void DiskFullOnTheSecondEntry(AddStep step, std::uint16_t, std::uint16_t) {
    // Armed once the descriptions are done and before the area is written. One whole record and
    // 100 bytes of the next get through, then the write fails with ENOSPC, so there is something
    // on disk to take back.
    if (step == AddStep::Described)
        ArmFaultOn(HostOperation::Write, 1, ENOSPC, sizeof(FileRecord) + 100);
}
#endif

// An area's entries go in together or not at all: a runtime error while they
// are written leaves the data file as it was, and none of them is said.
TEST(Add, ARuntimeErrorIsALineAndLeavesTheAreaAsItWas) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    UploadBoard board;
    AddOptions options;
    options.Describe = false;
    const CommandRun run = RunAdd(board, options, DiskFullOnTheSecondEntry);
    // The status is the number of the runtime error itself, not the 1 of a run that left or
    // skipped something.
    EXPECT_EQ(run.Status, 101);
    EXPECT_EQ(run.Err, "vfedit add: Runtime error 101\n");
    // Entries are reported only after their area is written, so a failure while writing leaves no
    // line claiming an entry that is not there.
    EXPECT_EQ(run.Out, "");
    // The record that had landed whole must be gone as well as the partial one.
    EXPECT_EQ(board.ReadBytes("DATA/NEW.dir"), EntryBytes(board.Old));
#endif
}

} // namespace
