// What the board could not serve, one table for every place that meets it:
// each file of an upload area's directory, and the areas whose paths the
// board could not use, as `vfedit add` and its dry run leave them, as the
// offline screen's search offers (or does not offer) them, and as check
// reports them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "commands/upload_board.h"
#include "shell/startup.h"
#include "support/scenario.h"
#include "tui/keys.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// DataFile: the data file of another area of the board ("Data Here").
enum class Made { File, LinkIn, LinkOnD, LinkOut, Dangling, Fifo, DataFile };

struct Row {
    const char *Host; // the host name in C:\FILES\UP\ (raw bytes)
    Made How;
    const char *Left;    // add's problem; nullptr: entered
    const char *Checked; // check's kind, and its problem for cannot-enter
};

// README.TXT is entered; every file is 1 byte or a link to one.
const Row Rows[] = {
    {"CON", Made::File, "device-name", "cannot-enter device-name"},
    {"NUL.ZIP", Made::File, "device-name", "cannot-enter device-name"},
    {"aux.txt", Made::File, "device-name", "cannot-enter device-name"},
    {"COM1.ZIP", Made::File, "device-name", "cannot-enter device-name"},
    {"LPT1", Made::File, "device-name", "cannot-enter device-name"},
    {"PRN.ARJ", Made::File, "device-name", "cannot-enter device-name"},
    {"CLOCK$", Made::File, "device-name", "cannot-enter device-name"},
    {"COM0.ZIP", Made::File, nullptr, "unlisted"},
    {"CONFIG.SYS", Made::File, nullptr, "unlisted"},
    {"INSIDE.ZIP", Made::LinkIn, nullptr, "unlisted"},
    {"OND.ZIP", Made::LinkOnD, nullptr, "unlisted"},
    {"SHADOW.TXT", Made::LinkOut, "link-out", "cannot-enter link-out"},
    {"GONE.ZIP", Made::Dangling, "dangling-link", "cannot-enter dangling-link"},
    {"LONGFILENAME.ZIP", Made::File, "not-a-dos-name", "cannot-enter not-a-dos-name"},
    {"A B.ZIP", Made::File, "not-a-dos-name", "cannot-enter not-a-dos-name"},
    {"caf\xE9.zip", Made::File, "not-a-dos-name", "cannot-enter not-a-dos-name"},
    {"readme.txt", Made::File, "case-twin", "cannot-enter case-twin"},
    {"PIPE.ZIP", Made::Fifo, "fifo", "cannot-enter fifo"},
    {"HERE.DIR", Made::DataFile, "board-file", "cannot-enter board-file"},
};

// The areas beside Uploads, and what add and check say of each.
struct AreaRow {
    const char *Name, *FilePath, *Skipped, *Checked;
};
const AreaRow AreaRows[] = {
    {"Board Own", "C:\\", "board-directory", nullptr},
    {"Shared A", "C:\\FILES\\SHARED\\", "shared-directory", "path one-directory"},
    {"Shared B", "c:\\files\\shared\\", "shared-directory", "path one-directory"},
    {"No Backslash", "C:\\FILES\\NB", "no-backslash", "path no-backslash"},
};

struct RulesBoard : TestBoard {
    TempDir Outside; // off every drive
    RulesBoard() {
        std::vector<AreaRecord> areas = {MakeArea("Uploads", "C:\\FILES\\UP\\", "C:\\DATA\\UP")};
        for (std::size_t k = 0; k < std::size(AreaRows); ++k)
            areas.push_back(MakeArea(AreaRows[k].Name, AreaRows[k].FilePath,
                                     "C:\\DATA\\A" + std::to_string(k + 2)));
        // Its data file lies in Uploads' directory, with an entry that holds a password.
        areas.push_back(MakeArea("Data Here", "C:\\FILES\\HERE\\", "C:\\FILES\\UP\\HERE"));
        WriteAreas(1, areas);
        fs::create_directories(Path("FILES/HERE"));
        WriteEntries("FILES/UP/HERE.DIR", {PlainEntry("SECRET.ZIP", 1)});
        WriteEntries("DATA/UP.dir", {PlainEntry("README.TXT", 1)});
        for (std::size_t k = 0; k < std::size(AreaRows); ++k)
            WriteEntries("DATA/A" + std::to_string(k + 2) + ".dir", {});
        WriteFile("FILES/UP/README.TXT", 1);
        WriteFile("FILES/OTHER/REAL.ZIP", 1);
        WriteFile("DRIVE_D/ON_D.ZIP", 1);
        WriteFile("FILES/SHARED/S.ZIP", 1);
        WriteFile("FILES/NB/NB1.ZIP", 1);
        if (!WriteHostFile(Outside / "secret", std::string(691, 's'))) throw std::runtime_error("");
        for (const Row &row : Rows) {
            const std::string path = Path(std::string("FILES/UP/") + row.Host);
            switch (row.How) {
            case Made::File:
                WriteFile(std::string("FILES/UP/") + row.Host, 1);
                break;
            case Made::LinkIn:
                fs::create_symlink("../OTHER/REAL.ZIP", path);
                break;
            case Made::LinkOnD:
                fs::create_symlink(Path("DRIVE_D/ON_D.ZIP"), path);
                break;
            case Made::LinkOut:
                fs::create_symlink(Outside / "secret", path);
                break;
            case Made::Dangling:
                fs::create_symlink("NOWHERE.ZIP", path);
                break;
            case Made::Fifo:
                if (mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("mkfifo");
                break;
            case Made::DataFile:
                break;
            }
        }
        QuietUploads(*this, "FILES");
    }
};

// The names the offline screen offers for Uploads, "." and ".." aside.
std::set<std::string> OfferedByTheScreen(const TestBoard &board) {
    const ScenarioResult r =
        RunScenario(board.Dir.Path, Keys({"1", ".", KeyEsc, KeyEsc}), [] { StartProgram(); });
    std::set<std::string> offered;
    for (const ScreenSnapshot &s : r.Screens) {
        if (!ScreenHas(s, "Add Offline Files")) continue;
        // The pick's rows stand inside its frame's left side, from row 9.
        for (int row = 9; row < 24 && s.Cells[row - 1][22].Char == 0xB3; ++row) {
            const std::string text = TextAt(s, 26, row, 12);
            const std::string name = text.substr(0, text.find(' '));
            if (name != "." && name != "..") offered.insert(name);
        }
        break;
    }
    return offered;
}

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

TEST(CannotEnter, EachPlaceLeavesWhatTheBoardCouldNotServeAndSaysWhy) {
    RulesBoard board;
    const std::map<std::string, std::string> untouched = LightPicture(board);

    // The dry run: every file's fate and every area's, by problem.
    const CommandRun dry = RunVfedit(board, {"add", "--dry-run", "--json", "--min-age", "0"});
    ASSERT_EQ(dry.Status, 1) << dry.Err;
    const Json said = Json::parse(dry.Out);
    std::map<std::string, std::string> left, skipped;
    std::set<std::string> added;
    for (const Json &item : said["left"])
        left[item["dos_name"].get<std::string>()] = item["problem"];
    for (const Json &item : said["skipped"])
        skipped[item["area_name"].get<std::string>()] = item["problem"];
    for (const Json &item : said["added"])
        added.insert(item["dos_name"].get<std::string>());
    for (const Row &row : Rows) {
        // A name with no CP437 form is said byte by byte.
        const std::string shown =
            std::string(row.Host) == "caf\xE9.zip" ? "caf\\xE9.zip" : row.Host;
        if (row.Left) {
            EXPECT_EQ(left[shown], row.Left) << shown;
        } else {
            EXPECT_TRUE(added.count(shown)) << shown;
        }
    }
    EXPECT_EQ(left.size() + added.size(), std::size(Rows)) << dry.Out;
    for (const AreaRow &area : AreaRows)
        EXPECT_EQ(skipped[area.Name], area.Skipped) << area.Name;
    EXPECT_EQ(LightPicture(board), untouched);

    // Check, before anything is entered: the same files, by kind.
    const CommandRun check = RunVfedit(board, {"check", "--json"});
    std::map<std::string, std::string> checked;
    std::set<std::string> pathProblems;
    const Json report = Json::parse(check.Out);
    for (const Json &f : report["findings"]) {
        const std::string kind = f["kind"];
        if (kind == "path") pathProblems.insert(std::string(f["problem"]));
        if (f.value("area", 0) != 1 || (kind != "unlisted" && kind != "cannot-enter")) continue;
        checked[f["name"].get<std::string>()] =
            kind == "unlisted" ? kind : kind + " " + std::string(f["problem"]);
    }
    for (const Row &row : Rows) {
        const std::string shown =
            std::string(row.Host) == "caf\xE9.zip" ? "caf\\xE9.zip" : row.Host;
        EXPECT_EQ(checked[shown], row.Checked) << shown;
    }
    for (const AreaRow &area : AreaRows)
        if (area.Checked) {
            EXPECT_TRUE(pathProblems.count(std::string(area.Checked).substr(5))) << area.Name;
        }

    // The screen offers what add enters, and nothing else but a data file of
    // the board, which the operator sees for what it is.
    std::set<std::string> enterable, offered;
    for (const Row &row : Rows) {
        if (!row.Left) enterable.insert(row.Host);
        if (!row.Left || row.How == Made::DataFile) offered.insert(row.Host);
    }
    EXPECT_EQ(OfferedByTheScreen(board), offered);

    // The run says line for line what the dry run said, and enters just that.
    const CommandRun dryText = RunVfedit(board, {"add", "--dry-run", "--min-age", "0"});
    const CommandRun run = RunVfedit(board, {"add", "--min-age", "0"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    std::vector<std::string> wouldSay = Lines(dryText.Out), didSay = Lines(run.Out);
    ASSERT_FALSE(wouldSay.empty());
    ASSERT_EQ(wouldSay.size(), didSay.size()) << dryText.Out << run.Out;
    for (std::size_t k = 0; k + 1 < wouldSay.size(); ++k) {
        std::string line = wouldSay[k];
        if (line.starts_with("would add: ")) line = "added: " + line.substr(11);
        EXPECT_EQ(line, didSay[k]);
    }
    std::set<std::string> entered;
    for (const FileRecord &entry : board.ReadEntries("DATA/UP.dir"))
        entered.insert(entry.DosName.Text());
    enterable.insert("README.TXT");
    EXPECT_EQ(entered, enterable);
    EXPECT_NE(run.Out.find("added: conference 1, area 1 (Uploads): COM0.ZIP, 1 byte: (no "
                           "description)\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("left: conference 1, area 1 (Uploads): SHADOW.TXT is a link to a file "
                           "off the mapped drives; it cannot be entered\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("skipped: conference 1, area 3 (Shared A): FilePath C:\\FILES\\SHARED\\ "
                           "names the directory of conference 1, area 4 too (FilePath "
                           "c:\\files\\shared\\), so an upload there would be entered in both\n"),
              std::string::npos)
        << run.Out;
    for (std::size_t k = 0; k < std::size(AreaRows); ++k)
        EXPECT_EQ(board.ReadBytes("DATA/A" + std::to_string(k + 2) + ".dir"), "");
}

} // namespace
