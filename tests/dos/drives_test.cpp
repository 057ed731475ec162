#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "dos/drives.h"
#include "dos_board.h"

namespace {

class Drives : public DosBoard {
  protected:
    void SetUp() override {
        DosBoard::SetUp();
        MakeDir("c/FILES");
        MakeDir("c/FILES/GAMES");
        MakeDir("c/NEW");
        Touch("c/FILES/README.TXT");
        Touch("c/FILES/readme.txt");
        Touch("c/FILES/Notes.Doc");
        Touch("c/CAF\xC3\x89"); // "CAFÉ" on the host
        Link("FILES", "c/LINK");
        MakeDir("d/SUB");
    }
};

struct ResolveCase {
    const char *Cwd; // "c/BBS": current drive C:, directory \BBS; "off": no current drive
    const char *Dos;
    const char *Host; // nullptr: names nothing
};

const ResolveCase ResolveCases[] = {
    // Drive letters and drive map entries in either case.
    {"off", "C:\\FILES", "c/FILES"},
    {"off", "c:\\files\\games", "c/FILES/GAMES"},
    {"off", "D:\\SUB", "d/SUB"},
    {"off", "d:\\", "d"},
    {"off", "C:", "c"},
    {"off", "C:FILES", "c/FILES"},
    {"off", "E:\\FILES", nullptr},
    {"off", "1:\\FILES", nullptr},
    {"off", ":\\FILES", nullptr},
    {"off", "", nullptr},
    // Without a current drive rooted paths name nothing; relative ones stay in the directory.
    {"off", "\\FILES", nullptr},
    {"off", "AREA1.DIR", "off/AREA1.DIR"},
    {"off", "..\\..\\AREA1.DIR", "off/AREA1.DIR"},
    // With a current drive: its root, its current directory, "C:NAME" and "D:NAME".
    {"c/BBS", "\\FILES", "c/FILES"},
    {"c/BBS", "AREA1.DIR", "c/BBS/AREA1.DIR"},
    {"c/BBS", "..\\NEW", "c/NEW"},
    {"c/BBS", "C:AREA1.DIR", "c/BBS/AREA1.DIR"},
    {"c/BBS", "c:", "c/BBS"},
    {"c/BBS", "D:SUB", "d/SUB"},
    {"c/BBS", "..\\..\\..\\FILES", "c/FILES"},
    // "." skipped, ".." never above the root, separators repeated, trailing or forward.
    {"off", "C:\\.\\FILES\\.\\GAMES", "c/FILES/GAMES"},
    {"off", "C:\\..\\..\\FILES", "c/FILES"},
    {"off", "C:\\\\FILES\\\\\\GAMES\\\\", "c/FILES/GAMES"},
    {"off", "C:/FILES/GAMES/", "c/FILES/GAMES"},
    {"off", "C:\\FILES/GAMES\\", "c/FILES/GAMES"},
    // Case folding: an exact match wins, else the lowest host name that folds alike.
    {"off", "C:\\FILES\\README.TXT", "c/FILES/README.TXT"},
    {"off", "C:\\FILES\\readme.txt", "c/FILES/readme.txt"},
    {"off", "C:\\FILES\\ReadMe.txt", "c/FILES/README.TXT"},
    {"off", "C:\\FILES\\NOTES.DOC", "c/FILES/Notes.Doc"},
    // CP437 names: 0x90 is "É", and 0x82 "é" folds to it.
    {"off", "C:\\CAF\x90", "c/CAF\xC3\x89"},
    {"off", "C:\\caf\x82", "c/CAF\xC3\x89"},
    // A last name that is not there keeps the case given; a directory on the way must be there.
    {"off", "C:\\FILES\\new\x82.Zip", "c/FILES/new\xC3\xA9.Zip"},
    {"off", "C:\\NOPE\\X.ZIP", nullptr},
    {"off", "C:\\FILES\\README.TXT\\X.ZIP", nullptr},
    {"off", "C:\\FILES\\README.TXT\\", nullptr},
    {"off", "C:\\NOPE\\", nullptr},
    {"off", "C:\\NOPE\\..\\FILES", nullptr},
    // A DOS name holding separators stays inside the drive (there is no c/d/SUB);
    // links inside the drive are followed.
    {"off", "C:\\FILES\\..\\..\\..\\d\\SUB", nullptr},
    {"off", "C:\\FILES\\GAMES\\..\\..\\NEW\\X.TXT", "c/NEW/X.TXT"},
    {"off", "C:\\LINK\\GAMES", "c/LINK/GAMES"},
};

TEST_F(Drives, ResolvesDosPathsInsideTheDrives) {
    for (const ResolveCase &c : ResolveCases) {
        SCOPED_TRACE(testing::Message() << "in " << c.Cwd << ", \"" << c.Dos << "\"");
        MoveTo(c.Cwd);
        std::string host = "untouched";
        bool ok = ResolveDosPath(c.Dos, host);
        if (c.Host) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(host, Host(c.Host));
        } else {
            EXPECT_FALSE(ok) << host;
        }
    }
}

TEST_F(Drives, CurrentDriveIsTheDeepestRootHoldingTheDirectory) {
    EXPECT_EQ(CurrentDrive(), 3);
    EXPECT_TRUE(DriveExists(0));
    // G: is the board directory itself, deeper than C:.
    Link("..", "c/BBS/dosdevices/g:");
    EXPECT_EQ(CurrentDrive(), 7);
    std::string host;
    ASSERT_TRUE(ResolveDosPath("\\AREA1.DIR", host));
    EXPECT_EQ(host, Host("c/BBS/AREA1.DIR"));
    ASSERT_TRUE(ResolveDosPath("..\\AREA1.DIR", host));
    EXPECT_EQ(host, Host("c/BBS/AREA1.DIR"));
    MoveTo("off");
    EXPECT_EQ(CurrentDrive(), 0);
    EXPECT_FALSE(DriveExists(0));
}

// A root holds a directory only up to a separator: c's root does not hold cc.
TEST_F(Drives, ARootWhoseNameBeginsAnotherDirectoryDoesNotHoldIt) {
    MakeDir("cc");
    MakeDir("cc/dosdevices");
    Link("../../c", "cc/dosdevices/c:");
    Link("../../d", "cc/dosdevices/d:");
    MoveTo("cc");
    EXPECT_EQ(CurrentDrive(), 0);
    EXPECT_FALSE(DriveExists(0));
    std::string host;
    EXPECT_FALSE(ResolveDosPath("\\FILES", host)) << host;
    ASSERT_TRUE(ResolveDosPath("AREA1.DIR", host));
    EXPECT_EQ(host, Host("cc/AREA1.DIR"));
}

TEST_F(Drives, DriveMapIsReadFromTheCurrentDirectory) {
    std::string root;
    ASSERT_TRUE(DriveRoot(4, root));
    EXPECT_EQ(root, Host("d"));
    EXPECT_TRUE(DriveExists(3));
    EXPECT_FALSE(DriveExists(5));
    EXPECT_FALSE(DriveExists(27));
    // An entry that leads nowhere, or to a file, maps no drive.
    Link("../gone", "c/BBS/dosdevices/e:");
    Touch("c/BBS/f-file");
    Link("../f-file", "c/BBS/dosdevices/f:");
    EXPECT_FALSE(DriveExists(5));
    EXPECT_FALSE(DriveExists(6));
    // The lower-case entry wins over the upper-case one.
    Link("../..", "c/BBS/dosdevices/d:");
    ASSERT_TRUE(DriveRoot(4, root));
    EXPECT_EQ(root, Host("c"));
    // Another directory has another map, or none.
    MoveTo("c");
    EXPECT_FALSE(DriveExists(3));
    std::string host;
    EXPECT_FALSE(ResolveDosPath("C:\\FILES", host));
}

// One process sees every change of the map as it is made: entries added,
// removed and replaced, a link's target replaced, and the folder itself.
TEST_F(Drives, EveryResolutionSeesTheMapAsItIsThen) {
    const auto resolves = [](const char *dos) {
        std::string host;
        return ResolveDosPath(dos, host) ? host : std::string("nothing");
    };
    const std::string map = "c/BBS/dosdevices/";
    EXPECT_EQ(resolves("E:\\SUB\\"), "nothing");
    Link("../../../d", map + "e:");
    EXPECT_EQ(resolves("E:\\SUB\\"), Host("d/SUB"));
    EXPECT_TRUE(DriveExists(5));
    // D: retargeted by a link renamed over its entry.
    Link("../..", map + "new");
    ASSERT_EQ(::rename(Host(map + "new").c_str(), Host(map + "D:").c_str()), 0);
    EXPECT_EQ(resolves("D:\\FILES"), Host("c/FILES"));
    EXPECT_EQ(resolves("D:\\SUB\\"), "nothing");
    // E:'s target renamed away and another made in its place; then gone.
    ASSERT_EQ(::rename(Host("d").c_str(), Host("d-old").c_str()), 0);
    MakeDir("d");
    MakeDir("d/OTHER");
    EXPECT_EQ(resolves("E:\\SUB\\"), "nothing");
    EXPECT_EQ(resolves("E:\\OTHER"), Host("d/OTHER"));
    std::filesystem::remove_all(Host("d"));
    EXPECT_FALSE(DriveExists(5));
    EXPECT_EQ(UnmappedDriveText(5), "dosdevices/e: points to ../../../d, which is not there");
    // The entry removed, then the whole folder replaced by one mapping F: alone.
    ASSERT_EQ(::unlink(Host(map + "e:").c_str()), 0);
    EXPECT_EQ(UnmappedDriveText(5), "");
    EXPECT_EQ(resolves("E:\\SUB\\"), "nothing");
    MakeDir("c/BBS/other");
    Link("../../../d-old", "c/BBS/other/f:");
    std::filesystem::remove_all(Host("c/BBS/dosdevices"));
    ASSERT_EQ(::rename(Host("c/BBS/other").c_str(), Host("c/BBS/dosdevices").c_str()), 0);
    EXPECT_EQ(resolves("F:\\SUB\\"), Host("d-old/SUB"));
    EXPECT_EQ(resolves("C:\\FILES"), "nothing");
    EXPECT_EQ(CurrentDrive(), 0);
}

// Why a drive is not mapped, as the start-up and the check name it.
TEST_F(Drives, ADriveWhoseEntryLeadsNowhereIsNamedWithWhereItPoints) {
    Link("../gone", "c/BBS/dosdevices/e:");
    Touch("c/BBS/f-file");
    Link("../f-file", "c/BBS/dosdevices/f:");
    Touch("c/BBS/dosdevices/G:");
    EXPECT_EQ(UnmappedDriveText(5), "dosdevices/e: points to ../gone, which is not there");
    EXPECT_EQ(UnmappedDriveText(6), "dosdevices/f: points to ../f-file, which is not a directory");
    EXPECT_EQ(UnmappedDriveText(7), "dosdevices/G: is not a directory");
    EXPECT_EQ(UnmappedDriveText(8), ""); // no entry at all
    EXPECT_EQ(UnmappedDriveText(3), ""); // mapped
    EXPECT_EQ(UnmappedDriveText(27), "");
}

} // namespace
