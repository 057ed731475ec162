// Whether an entry is offline: the screens' open and the commands' look-up
// without an open decide alike, for every kind of thing its name may reach.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>

#include "board/entry_file.h"
#include "dos/listing.h"
#include "host/program_stop.h"
#include "mkboard/board.h"
#include "support/scenario.h"
#include "support/test_board.h"
#include "tui/console.h"

namespace {

// What stands on the host under an entry's name. Only a writable regular file, reached directly or
// through a link, is expected to open.
enum class Made { Nothing, File, ReadOnlyFile, Directory, Fifo, Link };

struct Case {
    const char *DosName;
    Made What;
    const char *Host;   // its name under FILES/
    const char *Target; // a link's
    // The one answer expected from all three ways of asking.
    bool Opens;
};

// Returns whether the thing was made, so that the test stops at a failed set-up rather than
// blaming the look-up.
bool Make(const TestBoard &board, const Case &c) {
    const std::string host = board.Path(std::string("FILES/") + c.Host);
    switch (c.What) {
    case Made::Nothing:
        // Nothing to make counts as success; the case is there for its missing file.
        return true;
    case Made::File:
        return WriteHostFile(host, "12345");
    case Made::ReadOnlyFile:
        return WriteHostFile(host, "12345") && ::chmod(host.c_str(), 0444) == 0;
    case Made::Directory:
        return ::mkdir(host.c_str(), 0755) == 0;
    case Made::Fifo:
        return ::mkfifo(host.c_str(), 0644) == 0;
    case Made::Link:
        // A relative target is resolved from the link's own directory, so K.ZIP reaches
        // FILES/W.ZIP, while G.ZIP points at a name that does not exist.
        return ::symlink(c.Target, host.c_str()) == 0;
    }
    return false;
}

TEST(EntryFile, TheScreensOpenAndTheCommandsLookUpDecideAlike) {
    // MIXED.ZIP differs from its host name in case alone and must still be found.
    const Case cases[] = {
        {"W.ZIP", Made::File, "W.ZIP", "", true},
        {"MIXED.ZIP", Made::File, "Mixed.Zip", "", true},
        {"K.ZIP", Made::Link, "K.ZIP", "W.ZIP", true},
        {"M.ZIP", Made::Nothing, "", "", false},
        {"R.ZIP", Made::ReadOnlyFile, "R.ZIP", "", false},
        {"D.ZIP", Made::Directory, "D.ZIP", "", false},
        {"P.ZIP", Made::Fifo, "P.ZIP", "", false},
        {"G.ZIP", Made::Link, "G.ZIP", "GONE.ZIP", false},
    };
    TestBoard board;
    ASSERT_EQ(::mkdir(board.Path("FILES").c_str(), 0755), 0);
    for (const Case &c : cases)
        ASSERT_TRUE(Make(board, c)) << c.DosName;
    // A row for each: the open's answer and the size it found, the
    // listing's, and a look-up of the full name alone.
    ScenarioResult run = RunScenario(board.Dir.Path, {}, [&cases] {
        // Read once, ahead of the loop; each case's second answer comes from this listing.
        DosDirectory files;
        if (!ReadDosDirectory("C:\\FILES\\", files)) EndProgram(3);
        for (const Case &c : cases) {
            const FileRecord entry = PlainEntry(c.DosName);
            // Starts at a size no file has, so an open that left it unset would print "opens -1"
            // and fail the comparison.
            std::int64_t bytes = -1;
            std::string row =
                EntryFileOpens(entry, &bytes) ? "opens " + std::to_string(bytes) : "offline";
            row += EntryFileOpens(LookUpDosName(files, c.DosName)) ? " opens" : " offline";
            row += EntryFileOpens(DosFileFactsOf(FullDosName(entry))) ? " opens" : " offline";
            WriteLine(row);
        }
        EndProgram(0);
    });
    ASSERT_EQ(run.ExitCode, 0);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // Five is the length of the "12345" that Make writes; for K.ZIP it is the size of the
        // link's target.
        const std::string row = cases[k].Opens ? "opens 5 opens opens" : "offline offline offline";
        // Case k is on screen row k + 1. The comparison takes one character more than the expected
        // text and wants a blank there, so a longer row cannot pass.
        EXPECT_EQ(RowText(run.Last(), static_cast<int>(k) + 1).substr(0, row.size() + 1), row + " ")
            << cases[k].DosName;
    }
}

} // namespace
