/*
 * Runs DOS wildcard searches over a host directory and compares the whole result, so a missing,
 * extra or misordered entry fails a test. The fixture fills c/FILES with plain files, names DOS
 * cannot hold, links and a pipe, then sets three modification times. Search drives FindFirst and
 * FindNext to the end, copying the one search record after each step, and Names keeps the names of
 * that list. The tests vary the pattern or the attribute mask.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <vector>

#include "dos/clock.h"
#include "dos/date_time.h"
#include "dos/find.h"
#include "dos_board.h"

namespace {

using NameList = std::vector<std::string>;

class Find : public DosBoard {
  protected:
    void SetUp() override {
        DosBoard::SetUp();
        MakeDir("c/FILES");
        MakeDir("c/FILES/GAMES");
        Touch("c/FILES/README.TXT", "hello");
        Touch("c/FILES/ro.txt", "ro");
        ASSERT_EQ(::chmod(Host("c/FILES/ro.txt").c_str(), 0444), 0);
        Touch("c/FILES/noext", "n");
        Touch("c/FILES/\xC3\xA9.txt", "e"); // "é.txt": listed as CP437 0x90 ".TXT"
        // Both host names become DUP.TXT in DOS form. Their sizes, 2 and 4 bytes, tell which one
        // is listed: a single entry of 4 bytes is expected, from the file whose host name is
        // already upper case.
        Touch("c/FILES/dup.txt", "12");
        Touch("c/FILES/DUP.TXT", "1234");
        Touch("c/FILES/OLD.TXT");
        Touch("c/FILES/FUTURE.TXT");
        Link("README.TXT", "c/FILES/TOREAD.ME");
        // Not DOS names, or not files: never listed.
        for (const char *name : {"longfilename.txt", ".hidden", "a b.txt", "x.y.z", "name.text",
                                 "a+b.txt", "dot.", "\xE6\x97\xA5.TXT", "\x01.TXT"})
            Touch(std::string("c/FILES/") + name);
        // PIPE and DANGLE are valid DOS names, so what keeps them out of the list is that one is a
        // pipe and the other leads to no file.
        ASSERT_EQ(::mkfifo(Host("c/FILES/PIPE").c_str(), 0666), 0);
        Link("GONE", "c/FILES/DANGLE");
        // The odd second has to be rounded down to 30, while 1975 and 2200 lie outside the years
        // 1980 to 2107 that a packed DOS time can hold.
        SetModified("c/FILES/README.TXT", 2021, 6, 15, 13, 45, 31);
        SetModified("c/FILES/OLD.TXT", 1975, 6, 1, 12, 0, 0);
        SetModified("c/FILES/FUTURE.TXT", 2200, 1, 1, 12, 0, 0);
    }

    void SetModified(const std::string &relative, int y, int mo, int d, int h, int mi, int s) {
        const std::time_t when = LocalMoment(y, mo, d, h, mi, s);
        timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Host(relative).c_str(), times, 0), 0) << relative;
    }

    static std::vector<SearchEntry> Search(const char *pattern, std::uint8_t mask) {
        std::vector<SearchEntry> found;
        SearchRec search;
        for (bool more = FindFirst(pattern, mask, search); more; more = FindNext(search))
            found.push_back({search.Name, search.Attr, search.Time, search.Size});
        // Asking once more past the end must still give false, also when FindFirst itself found
        // nothing.
        EXPECT_FALSE(FindNext(search));
        return found;
    }

    static NameList Names(const char *pattern, std::uint8_t mask = AttrAnyFile) {
        NameList names;
        for (const SearchEntry &e : Search(pattern, mask))
            names.push_back(e.Name);
        return names;
    }
};

TEST_F(Find, ListsDosNamesWithAttributesSizesAndTimes) {
    std::vector<SearchEntry> found = Search("C:\\FILES\\*.*", AttrAnyFile);
    const struct {
        const char *Name;
        std::uint8_t Attr;
        std::int64_t Size;
    } expected[] = {
        {".", AttrDirectory, 0},
        {"..", AttrDirectory, 0},
        {"DUP.TXT", AttrArchive, 4},
        {"FUTURE.TXT", AttrArchive, 0},
        {"GAMES", AttrDirectory, 0},
        {"NOEXT", AttrArchive, 1},
        {"OLD.TXT", AttrArchive, 0},
        {"README.TXT", AttrArchive, 5},
        {"RO.TXT", AttrArchive | AttrReadOnly, 2},
        {"TOREAD.ME", AttrArchive, 5},
        {"\x90.TXT", AttrArchive, 1},
    };
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(found[i].Name, expected[i].Name);
        EXPECT_EQ(found[i].Attr, expected[i].Attr);
        EXPECT_EQ(found[i].Size, expected[i].Size);
    }
    // Positions follow the sorted list: 7 is README.TXT, 6 is OLD.TXT raised to the earliest DOS
    // time, and 3 is FUTURE.TXT lowered to the latest one.
    EXPECT_EQ(found[7].Time, PackTime({2021, 6, 15, 13, 45, 30}));
    EXPECT_EQ(found[6].Time, PackTime({1980, 1, 1, 0, 0, 0}));
    EXPECT_EQ(found[3].Time, PackTime({2107, 12, 31, 23, 59, 58}));
}

TEST_F(Find, PatternsMatchByDosWildcardRules) {
    // A question mark also matches the blank behind a short name, so RO?.TXT finds RO.TXT, while
    // ?.* finds "." but not "..". A bare * asks for an empty extension, which leaves out
    // README.TXT. Byte 0x82 is the lower-case form of 0x90 in CP437, so case folding reaches
    // beyond ASCII.
    const struct {
        const char *Pattern;
        NameList Expected;
    } cases[] = {
        {"C:\\FILES\\*.TXT",
         {"DUP.TXT", "FUTURE.TXT", "OLD.TXT", "README.TXT", "RO.TXT", "\x90.TXT"}},
        {"C:\\FILES\\R*.*", {"README.TXT", "RO.TXT"}},
        {"C:\\FILES\\RO?.TXT", {"RO.TXT"}},
        {"C:\\FILES\\R?.TXT", {"RO.TXT"}},
        {"C:\\FILES\\*", {".", "..", "GAMES", "NOEXT"}},
        {"C:\\FILES\\?.*", {".", "\x90.TXT"}},
        {"C:\\FILES\\*.M?", {"TOREAD.ME"}},
        {"C:\\FILES\\readme.txt", {"README.TXT"}},
        {"C:\\FILES\\\x82.TXT", {"\x90.TXT"}},
        {"C:\\FILES\\README.TXTX", {"README.TXT"}}, // cut to 8 + 3 as DOS parses it
        {"C:\\FILES\\NOPE.*", {}},
        {"C:\\NOPE\\*.*", {}},
        {"C:\\FILES\\README.TXT\\*.*", {}},
        {"C:\\FILES\\", {}},
        // The directory part resolves like any path.
        {"C:\\FILES\\\\*.*", Names("C:\\FILES\\*.*")},
        {"c:/files//gam*", {"GAMES"}},
        {"\\FILES\\R*.*", {"README.TXT", "RO.TXT"}},
        {"C:\\FILES\\GAMES\\..\\R*.*", {"README.TXT", "RO.TXT"}},
        // "." and ".." everywhere but a drive root.
        {"C:*.*", {".", ".."}},
        {"*.*", {".", ".."}},
        {"C:\\*.*", {"BBS", "FILES"}},
        {"D:\\*.*", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Names(c.Pattern), c.Expected) << c.Pattern;
}

TEST_F(Find, MaskAdmitsDirectoriesOnlyWithTheirBit) {
    // A mask of 0 still admits NOEXT although its attribute is AttrArchive: that bit is no
    // condition for being listed.
    EXPECT_EQ(Names("C:\\FILES\\*", 0), NameList{"NOEXT"});
    EXPECT_EQ(Names("C:\\FILES\\*", AttrReadOnly | AttrArchive), NameList{"NOEXT"});
    EXPECT_EQ(Names("C:\\FILES\\*", AttrDirectory), (NameList{".", "..", "GAMES", "NOEXT"}));
    EXPECT_EQ(Names("C:\\FILES\\GAMES\\*.*", AttrHidden | AttrSystem), NameList{});
    EXPECT_EQ(Names("C:\\FILES\\GAMES\\*.*", AttrDirectory), (NameList{".", ".."}));
}

} // namespace
