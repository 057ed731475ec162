// The program's own names holding something it did not make there: each of
// them as a link, a directory and a FIFO. Start-up names it and says to
// remove it; Del and Ins refuse before any question while one of the plan's
// names holds one; nothing is followed and nothing changes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "kill_board.h"
#include "shell/startup.h"
#include "support/seam_skip.h"
#include "transfer_board.h"
#include "tui/keys.h"

namespace {

#ifdef VFEDIT_FAULT_SEAM
enum class Stray { Link, Directory, Fifo };

const char *KindText(Stray kind) {
    switch (kind) {
    case Stray::Link:
        return " Is a Link";
    case Stray::Directory:
        return " Is a Directory";
    case Stray::Fifo:
        return " Is a FIFO";
    }
    return "";
}

// The kill board with something other than a regular file under name; a
// link reaches a file of the board, which must keep its bytes.
void WriteStrayBoard(const TestBoard &board, const std::string &name, Stray kind) {
    WriteKillBoard(board, {"stray", Operation::Move, "C:\\FILES\\", "FILES/", "TT.TT"});
    WriteHostFile(board.Path("REACHED.TXT"), "reached by the link");
    const std::string at = board.Path(name);
    switch (kind) {
    case Stray::Link:
        ASSERT_EQ(::symlink("REACHED.TXT", at.c_str()), 0);
        break;
    case Stray::Directory:
        ASSERT_EQ(::mkdir(at.c_str(), 0755), 0);
        WriteHostFile(at + "/inside", "inside");
        break;
    case Stray::Fifo:
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        break;
    }
}

const Stray Kinds[] = {Stray::Link, Stray::Directory, Stray::Fifo};

// The start-up screen that names them, by its title.
const Shown NotItsOwnShown{23, 7, "A File of the Editor Is Not Its Own"};
#endif

TEST(OwnFiles, StartUpNamesEachThatIsNotARegularFileAndChangesNothing) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const char *name :
         {".vfedit-plan", ".vfedit-plan.new", ".vfedit-lock", "filer.vxa", "newfiler.vxa"}) {
        for (Stray kind : Kinds) {
            SCOPED_TRACE(testing::Message() << name << KindText(kind));
            TestBoard board;
            WriteStrayBoard(board, name, kind);
            const auto before = BoardPicture(board);
            const ScenarioResult r =
                RunScenario(board.Dir.Path, Keys({" ", KeyEsc}), [] { StartProgram(); });
            EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
            const ScreenSnapshot &s = FirstScreen(r, NotItsOwnShown);
            EXPECT_TRUE(HasTextAt(s, 23, 7, "A File of the Editor Is Not Its Own"));
            EXPECT_TRUE(HasTextAt(s, 12, 10, "    File: " + std::string(name) + KindText(kind)));
            EXPECT_EQ(RowText(s, 11), RowText(s, 12));
            EXPECT_TRUE(HasTextAt(s, 12, 16, "Nothing Was Followed or Changed; Please Remove It."));
            EXPECT_TRUE(HasTextAt(s, 12, 17, "Until Then No Move or Deletion Starts."));
            EXPECT_TRUE(HasTextAt(s, 12, 20, "Press a Key for the Conference Menu."));
            EXPECT_EQ(AttrAt(s, 12, 10), 0x1E);
            EXPECT_TRUE(HasTextAt(NextKeyWait(r, s), 33, 7, "Choose Conference"));
            EXPECT_EQ(BoardPicture(board), before);
        }
    }
#endif
}

// Two at once are both named.
TEST(OwnFiles, StartUpNamesThemAll) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    TestBoard board;
    WriteStrayBoard(board, ".vfedit-lock", Stray::Directory);
    ASSERT_EQ(::mkfifo(board.Path("filer.vxa").c_str(), 0600), 0);
    const ScenarioResult r =
        RunScenario(board.Dir.Path, Keys({" ", KeyEsc}), [] { StartProgram(); });
    const ScreenSnapshot &s = FirstScreen(r, NotItsOwnShown);
    EXPECT_TRUE(HasTextAt(s, 12, 10, "    File: .vfedit-lock Is a Directory"));
    EXPECT_TRUE(HasTextAt(s, 12, 11, "    File: filer.vxa Is a FIFO"));
    EXPECT_TRUE(HasTextAt(s, 12, 16, "Nothing Was Followed or Changed; Please Remove Them."));
#endif
}

// Del and Ins in the file list, and Ins in the area list, are refused at once
// with the name and the bell; no question is asked, no destination picked.
TEST(OwnFiles, DelAndInsAreRefusedWhileAPlansNameHoldsOne) {
#ifndef VFEDIT_FAULT_SEAM
    GTEST_SKIP() << WithoutFaultSeam;
#else
    for (const char *name : {".vfedit-plan", ".vfedit-plan.new", ".vfedit-lock"}) {
        for (Stray kind : Kinds) {
            SCOPED_TRACE(testing::Message() << name << KindText(kind));
            TestBoard board;
            WriteStrayBoard(board, name, kind);
            const auto before = BoardPicture(board);
            const ScenarioResult r =
                RunScenario(board.Dir.Path,
                            Keys({" ", "1", KeyEnter, KeyTab, KeyDel, " ", KeyTab, KeyIns, " ",
                                  KeyEsc, KeyTab, KeyIns, " ", KeyEsc, KeyEsc}),
                            [] { StartProgram(); });
            EXPECT_EQ(r.ExitCode, 1) << ScreenPicture(r.Last());
            const std::string message =
                "Message: " + std::string(name) + KindText(kind) + ", Not the Editor's Own.";
            int refusals = 0;
            for (const ScreenSnapshot &s : r.Screens) {
                if (!HasTextAt(s, 10, 10, message)) continue;
                ++refusals;
                EXPECT_TRUE(HasTextAt(
                    s, 10, 11, "         Please Remove It; Nothing Moves or Goes Until Then."));
                // A bell at each refusal, and none elsewhere.
                EXPECT_EQ(s.Beeps, refusals);
            }
            EXPECT_EQ(refusals, 3);
            EXPECT_EQ(FindScreen(r, "Delete File Entries?"), nullptr);
            EXPECT_EQ(FindScreen(r, "Pick Destination Conference"), nullptr);
            EXPECT_EQ(BoardPicture(board), before);
        }
    }
#endif
}

} // namespace
