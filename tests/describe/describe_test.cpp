// The description reader on a drive C: of its own, on archives made here by
// libarchive's writer (and LZH by lha): the text each source gives, the bounds
// on hostile files, and that nothing on the drive changes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "describe/describe_drive.h"
#include "describe/listed_description.h"
#include "mkboard/archives.h"
#include "mkboard/board.h"

namespace {

using Describe = DescribeDrive;
using namespace std::chrono_literals;

// Cleaned, its two lines join with one blank to "Doom v1.9 shareware id Software", 31 characters.
const ArchiveMember Diz{"FILE_ID.DIZ", "Doom v1.9 shareware\r\nid Software\r\n"};

// Filler named PART0.TXT, PART1.TXT and so on, none of them a name that the reader takes for a
// description.
std::vector<ArchiveMember> SmallMembers(int count) {
    std::vector<ArchiveMember> members;
    for (int i = 0; i < count; ++i)
        members.push_back({"PART" + std::to_string(i) + ".TXT", "part " + std::to_string(i)});
    return members;
}

// Takes the list by value, so the caller's own stays as it was, and puts last behind all the
// others: the reader has to pass them to reach it.
std::vector<ArchiveMember> Then(std::vector<ArchiveMember> members, const ArchiveMember &last) {
    members.push_back(last);
    return members;
}

// FILE_ID.DIZ and DESC.SDI count alike, in any case of letters, and the archive's order decides
// between them. A member in a folder or above the archive does not count, though a leading "./"
// does no harm.
TEST_F(Describe, TakesTheFirstDescriptionMemberAtTheTopLevel) {
    std::vector<ArchiveMember> large = {{"DOOM.WAD", "", std::uint64_t(16) << 20}};
    // large[0] is passed by reference, but Then copies it into a list of its own before large is
    // assigned. With Diz added in the first case, the description is member 302, so the default
    // limits have to reach that far.
    large = Then(SmallMembers(300), large[0]);
    struct Case {
        const char *Why;
        ArchiveKind Kind;
        std::vector<ArchiveMember> Members;
        // Null where no description may be found. The long case ends at "every", 77 characters,
        // because " game" would make it 82, past the width of 80.
        const char *Text;
    } cases[] = {
        {"a ZIP with FILE_ID.DIZ at the end of 16 MiB and 300 members", ArchiveKind::ZipStored,
         Then(large, Diz), "Doom v1.9 shareware id Software"},
        {"a lower-case name",
         ArchiveKind::Zip,
         {{"README.TXT", "read me"}, {"file_id.diz", "small"}},
         "small"},
        {"ANSI colours and CP437 boxes",
         ArchiveKind::Zip,
         {{"FILE_ID.DIZ", "\x1b[1;36m\xC9\xCD\xCD\xBB\x1b[0m\r\n\xBA Quake \xBA\r\n\x1A"
                          "SAUCE00"}},
         "\xC9\xCD\xCD\xBB \xBA Quake \xBA"},
        {"longer than 80 characters",
         ArchiveKind::Zip,
         {{"FILE_ID.DIZ", "The ultimate collection of level editors, map viewers and utilities\r\n"
                          "for every game of the nineties"}},
         "The ultimate collection of level editors, map viewers and utilities for every"},
        {"only in a folder", ArchiveKind::Zip, {{"DOCS/FILE_ID.DIZ", "in a folder"}}, nullptr},
        {"only above the archive", ArchiveKind::Tar, {{"../FILE_ID.DIZ", "outside"}}, nullptr},
        {"DESC.SDI in a 7-Zip archive",
         ArchiveKind::SevenZip,
         {{"GAME.EXE", "MZ"}, {"desc.sdi", "From a 7-Zip archive"}},
         "From a 7-Zip archive"},
        {"./FILE_ID.DIZ in a tar",
         ArchiveKind::Tar,
         {{"./FILE_ID.DIZ", "From a tar"}},
         "From a tar"},
        {"a tar compressed by gzip",
         ArchiveKind::TarGz,
         {{"GAME.EXE", "MZ"}, Diz},
         "Doom v1.9 shareware id Software"},
        {"a tar compressed by bzip2",
         ArchiveKind::TarBz2,
         {Diz},
         "Doom v1.9 shareware id Software"},
        {"a tar compressed by xz", ArchiveKind::TarXz, {Diz}, "Doom v1.9 shareware id Software"},
        {"the first of two",
         ArchiveKind::Zip,
         {{"DESC.SDI", "first"}, {"FILE_ID.DIZ", "second"}},
         "first"},
        {"a DIZ of nothing but colour codes",
         ArchiveKind::Zip,
         {{"FILE_ID.DIZ", "\x1b[0m\r\n\x1b[1m  "}},
         nullptr},
        {"no description member", ArchiveKind::Zip, {{"README.TXT", "read me"}}, nullptr},
    };
    for (const Case &c : cases) {
        // Every kind is written under the name UPLOAD.ZIP, so the tar and 7-Zip cases also show
        // that the content tells the kind, not the extension. No list lies beside it that could
        // supply a text instead.
        ASSERT_TRUE(WriteArchive(Host("FILES/UPLOAD.ZIP"), c.Kind, c.Members)) << c.Why;
        ExpectText("UPLOAD.ZIP", c.Text, c.Why);
    }
}

// lha makes this one, as libarchive reads LZH but does not write it.
TEST_F(Describe, ReadsAnLzhArchiveThatLhaWrote) {
    const std::string work = Host("LHA");
    fs::create_directories(work + "/DOCS");
    ASSERT_TRUE(WriteHostFile(work + "/FILE_ID.DIZ", "From an LZH archive\r\n"));
    ASSERT_TRUE(WriteHostFile(work + "/DOCS/README.TXT", "read me"));
    // Run inside the folder so that the members get relative names: FILE_ID.DIZ must be at the top
    // level to count. README.TXT goes first, so the reader has to pass a member in a folder.
    const std::string command = "cd '" + work + "' && lha a '" + Host("FILES/UPLOAD.LZH") +
                                "' DOCS/README.TXT FILE_ID.DIZ >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "lha (Debian jlha-utils) is needed";
    // Gone before the reading, so the text can only come from the archive.
    fs::remove_all(work);
    ExpectText("UPLOAD.LZH", "From an LZH archive", "LZH");
}

TEST_F(Describe, FallsBackToTheDirectorysLists) {
    // Stays the same in all cases: it gives no text of its own, so whatever is found comes from
    // the lists.
    ASSERT_TRUE(WriteHostFile(Host("FILES/DOOM.ZIP"), "not an archive at all"));
    // Over 10000 characters, more than the 4 KiB kept of a line by default. The rest of it has to
    // be skipped up to its line end, or DOOM.ZIP's line behind it would be missed.
    const std::string longLine = "OTHER.ZIP " + std::string(10000, 'o') + "\r\n";
    // A number is dropped as a size only when a date follows it: "10 01/02/95 The ultimate" starts
    // at "The", while "1995 was its year" stays whole. In a DESCRIPT.ION the same columns are
    // text.
    struct Case {
        const char *Why;
        std::vector<std::pair<std::string, std::string>> Lists; // host name, content
        const char *Text;
    } cases[] = {
        {"a FILES.BBS line and the line that continues it",
         {{"FILES.BBS", "QUAKE.ZIP  Quake\r\nDOOM.ZIP   Doom \x1b[1mII\x1b[0m\r\n"
                        "           continued\r\n"}},
         "Doom II continued"},
        {"the size and date columns boards write",
         {{"FILES.BBS", "DOOM.ZIP     2394108  02-01-95  Shareware episode\r\n"}},
         "Shareware episode"},
        {"a date column alone, and continuation lines behind bars and pluses",
         {{"FILES.BBS", "DOOM.ZIP 1995-02-01 First line\r\n"
                        "                               | second line\r\n"
                        "+ third\r\nQUAKE.ZIP Quake\r\n   | not Doom's\r\n"}},
         "First line second line third"},
        {"a size with no date behind it is text",
         {{"FILES.BBS", "DOOM.ZIP 1995 was its year\n"}},
         "1995 was its year"},
        {"dates as other lands write them, a size with a unit",
         {{"FILES.BBS", "DOOM.ZIP 2338K 1.2.1995 From Germany\rQUAKE.ZIP x\r"}},
         "From Germany"},
        {"continuations past the description's 80 characters, cut at a word",
         {{"FILES.BBS", "DOOM.ZIP 10 01/02/95 The ultimate collection of level editors,\r\n"
                        "  | map viewers and utilities\r\n"
                        "  | for every game of the nineties\r\n"}},
         "The ultimate collection of level editors, map viewers and utilities for every"},
        {"names folded either way",
         {{"files.bbs", "doom.zip\tlower case list\n"}},
         "lower case list"},
        {"after a line far longer than a line is kept",
         {{"FILES.BBS", longLine + "DOOM.ZIP after it"}},
         "after it"},
        {"a line that starts with a blank names no file",
         {{"FILES.BBS", " DOOM.ZIP indented\r\n"}},
         nullptr},
        {"only the whole name", {{"FILES.BBS", "DOOM.ZIPX other\r\nDOOM other too\r\n"}}, nullptr},
        {"a DESCRIPT.ION with quoted names",
         {{"DESCRIPT.ION",
           "\"Big DOOM.ZIP\" not this one\r\n\"doom.zip\" Quoted \x04\xC2 extra\r\n"}},
         "Quoted"},
        {"a DESCRIPT.ION has no continuation lines, nor columns",
         {{"DESCRIPT.ION", "DOOM.ZIP 10 01-02-95 from 4DOS\r\n  | not joined\r\n"}},
         "10 01-02-95 from 4DOS"},
        {"FILES.BBS before DESCRIPT.ION",
         {{"FILES.BBS", "DOOM.ZIP from the BBS list\r\n"},
          {"DESCRIPT.ION", "DOOM.ZIP from 4DOS\r\n"}},
         "from the BBS list"},
        {"DESCRIPT.ION when FILES.BBS has no line",
         {{"FILES.BBS", "QUAKE.ZIP Quake\r\n"}, {"DESCRIPT.ION", "DOOM.ZIP from 4DOS\r\n"}},
         "from 4DOS"},
        {"the list ends at Ctrl+Z",
         {{"FILES.BBS", "QUAKE.ZIP Quake\x1A"
                        "DOOM.ZIP hidden\r\n"}},
         nullptr},
        {"neither list", {}, nullptr},
    };
    for (const Case &c : cases) {
        for (const auto &[name, content] : c.Lists)
            ASSERT_TRUE(WriteHostFile(Host("FILES/" + name), content));
        ExpectText("DOOM.ZIP", c.Text, c.Why);
        // Each case needs a clean folder: a FILES.BBS left behind would win over the DESCRIPT.ION
        // of a later case.
        for (const auto &list : c.Lists)
            fs::remove(Host("FILES/" + list.first));
    }
}

// The end signals come in before every block of a list, however long the
// list: an end asked for at the third block ends the search there, through
// the wait's end.
TEST_F(Describe, AnEndAskedForDuringAListsSearchEndsItAtOnce) {
    ASSERT_TRUE(WriteHostFile(Host("FILES/FILES.BBS"), "QUAKE.ZIP Quake\r\n"));
    // Grows the file to 1 GiB of zero bytes behind its one line. DOOM.ZIP is never named, so
    // without an end the search would go on through all of it.
    fs::resize_file(Host("FILES/FILES.BBS"), std::uintmax_t(1) << 30);
    int asked = 0;
    bool ended = false;
    ChildWait wait;
    // Called with no descriptor and no time to wait, so it only asks whether to end. It says no
    // twice and yes at the third call.
    wait.Wait = [&](int fd, int ms) {
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(ms, 0);
        return ++asked == 3;
    };
    wait.End = [&] { ended = true; };
    std::string raw = Kept;
    // Called directly, since the fixture's Read takes no ChildWait. Running out of the 3 s could
    // fail the search as well, so the checks of asked and ended below tell the two apart.
    EXPECT_FALSE(ReadListedDescription("C:\\FILES\\DOOM.ZIP", FileList::FilesBbs, {},
                                       std::chrono::steady_clock::now() + 3s, raw, wait));
    // Exactly 3: no further block was begun after the yes.
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(ended);
    // A search that was ended leaves the caller's text alone.
    EXPECT_EQ(raw, Kept);
}

TEST_F(Describe, DamagedArchivesGiveTheListOrNothing) {
    // Stored, with 1 MiB in front of the DIZ, so a cut at half the size falls inside DOOM.WAD and
    // the DIZ is lost.
    ASSERT_TRUE(
        WriteArchive(Host("whole.zip"), ArchiveKind::ZipStored, {{"DOOM.WAD", "", 1 << 20}, Diz}));
    const std::string whole = ReadHostFile(Host("whole.zip"));
    // The other order: the DIZ comes first and outlasts the cut, but the ZIP's end record is gone,
    // so the reader has to manage with what stands at the front.
    ASSERT_TRUE(
        WriteArchive(Host("first.zip"), ArchiveKind::Zip, {Diz, {"DOOM.WAD", "", 1 << 20}}));
    const std::string first = ReadHostFile(Host("first.zip"));
    // The signature of a ZIP's local header, then 4000 bytes by a fixed rule (0, 138, 25 and so
    // on), the same in every run.
    std::string garbage = "PK\x03\x04";
    for (int i = 0; i < 4000; ++i)
        garbage += static_cast<char>(i * 7919 % 251);
    struct Case {
        const char *Why;
        std::string Bytes;
        const char *Alone;    // the text without a list
        // Equal to Alone where the archive still gives its description, since the list is only
        // asked when the archive gives none.
        const char *WithList; // the text with a FILES.BBS line
    } cases[] = {
        {"cut in half before its DIZ", whole.substr(0, whole.size() / 2), nullptr, "from the list"},
        {"cut after its first member, the DIZ", first.substr(0, first.size() / 2),
         "Doom v1.9 shareware id Software", "Doom v1.9 shareware id Software"},
        {"garbage behind a ZIP signature", garbage, nullptr, "from the list"},
        {"the end of a ZIP only", whole.substr(whole.size() - 200), nullptr, "from the list"},
        {"empty", "", nullptr, "from the list"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(WriteHostFile(Host("FILES/DOOM.ZIP"), c.Bytes));
        // No FILES.BBS may exist at this point, which is why the loop removes it at its end.
        ExpectText("DOOM.ZIP", c.Alone, c.Why);
        ASSERT_TRUE(WriteHostFile(Host("FILES/FILES.BBS"), "DOOM.ZIP from the list\r\n"));
        ExpectText("DOOM.ZIP", c.WithList, c.Why);
        fs::remove(Host("FILES/FILES.BBS"));
    }
}

TEST_F(Describe, AMemberClaimingFourGiBReadsNoFurtherThanTheLimit) {
    // Stored and with a single member, so the local header starts at offset 0 and the DIZ's text
    // stands in the file as it is.
    ASSERT_TRUE(WriteArchive(Host("FILES/HUGE.ZIP"), ArchiveKind::ZipStored, {Diz}));
    std::string bytes = ReadHostFile(Host("FILES/HUGE.ZIP"));
    // Both sizes in the local header (offsets 18 and 22) and in the central
    // directory's entry (20 and 24 behind its signature) claim 4 GiB - 1.
    const std::size_t central = bytes.find("PK\x01\x02");
    // Must hold before the offsets below are built from central: npos + 20 would wrap round to a
    // small number and change the wrong bytes.
    ASSERT_NE(central, std::string::npos);
    for (std::size_t at : {std::size_t(18), std::size_t(22), central + 20, central + 24})
        bytes.replace(at, 4, "\xFF\xFF\xFF\xFF");
    ASSERT_TRUE(WriteHostFile(Host("FILES/HUGE.ZIP"), bytes));
    // Read instead of ExpectText, as either outcome is right here. Read still checks that a
    // failure leaves text alone and that the drive is unchanged.
    std::string text;
    // The member's bytes run into the central directory and past the end, so
    // the reading fails, or gives the text and what follows it.
    if (Read("HUGE.ZIP", text)) {
        // 31 characters are the whole cleaned DIZ; what follows them is left open.
        EXPECT_EQ(text.substr(0, 31), "Doom v1.9 shareware id Software");
    }
}

// Each name has a line in FILES.BBS, so getting that line's text shows that the reader passed over
// the special file and went on to the list.
TEST_F(Describe, SpecialFilesNamedLikeArchivesAreNoArchives) {
    ASSERT_TRUE(
        WriteHostFile(Host("FILES/FILES.BBS"),
                      "PIPE.ZIP a FIFO\r\nDIR.ZIP a directory\r\nGONE.ZIP a dangling link\r\n"
                      "MISSING.ZIP not there\r\n"));
    // Nothing ever writes to it, so a plain open for reading would wait for good. TreePicture
    // notes only a FIFO's kind and does not open it, so the fixture's own check cannot block.
    ASSERT_EQ(::mkfifo(Host("FILES/PIPE.ZIP").c_str(), 0666), 0);
    fs::create_directories(Host("FILES/DIR.ZIP"));
    fs::create_symlink("NOWHERE.ZIP", Host("FILES/GONE.ZIP"));
    ::alarm(20); // a FIFO that blocked would end the run here
    ExpectText("PIPE.ZIP", "a FIFO", "FIFO");
    ExpectText("DIR.ZIP", "a directory", "directory");
    ExpectText("GONE.ZIP", "a dangling link", "dangling link");
    // Never created: a listed name gets its text even when no file is there.
    ExpectText("MISSING.ZIP", "not there", "missing");
    ::alarm(0);
}

// Most limits are tried from both sides, too small and just large enough, so a case fails if its
// limit is ignored or is off by much.
TEST_F(Describe, ReadingIsBounded) {
    // 50 small members, then the DIZ as the 51st: a limit of 50 stops just before it.
    ASSERT_TRUE(
        WriteArchive(Host("FILES/MANY.ZIP"), ArchiveKind::Zip, Then(SmallMembers(50), Diz)));
    // The first 64 KiB, all that is read of a member by default, are blanks and clean to nothing.
    // The 80 KiB case raises OutputBytes too, as the child has to pass the same text back.
    std::string blanksFirst = std::string(70 * 1024, ' ') + "behind 70 KiB of blanks";
    ASSERT_TRUE(
        WriteArchive(Host("FILES/DEEP.ZIP"), ArchiveKind::Zip, {{"FILE_ID.DIZ", blanksFirst}}));
    // The text starts 5009 characters into the line, behind the 4 KiB kept by default but within
    // 6000.
    ASSERT_TRUE(WriteHostFile(Host("FILES/FILES.BBS"),
                              "LINE.ZIP " + std::string(5000, ' ') + "past the kept line\r\n"));
    // Read whole, the member is more than the child may pass back.
    ASSERT_TRUE(WriteArchive(Host("FILES/WIDE.ZIP"), ArchiveKind::Zip,
                             {{"FILE_ID.DIZ", "Wide " + std::string(100 * 1024, 'w')}}));
    struct Case {
        const char *Why;
        const char *Name;
        // Limits that a case does not name keep their defaults. WIDE.ZIP's text starts with "Wide"
        // even when cut short, so null in its first case shows that too much output is dropped
        // whole, not shortened.
        DescribeLimits Limits;
        const char *Text;
    } cases[] = {
        {"the 51st member within 60",
         "MANY.ZIP",
         {.Members = 60},
         "Doom v1.9 shareware id Software"},
        {"the 51st member beyond 50", "MANY.ZIP", {.Members = 50}, nullptr},
        {"no time at all", "MANY.ZIP", {.Time = std::chrono::milliseconds(0)}, nullptr},
        {"a member's text beyond 64 KiB", "DEEP.ZIP", {}, nullptr},
        {"a member's text within 80 KiB",
         "DEEP.ZIP",
         {.MemberBytes = 80 * 1024, .OutputBytes = 80 * 1024},
         "behind 70 KiB of blanks"},
        {"a child's output past 64 KiB", "WIDE.ZIP", {.MemberBytes = 110 * 1024}, nullptr},
        {"a child's output within 110 KiB",
         "WIDE.ZIP",
         {.MemberBytes = 110 * 1024, .OutputBytes = 110 * 1024},
         "Wide"},
        {"a list's text beyond 4 KiB of its line", "LINE.ZIP", {}, nullptr},
        {"a list's text within 6 KiB", "LINE.ZIP", {.LineBytes = 6000}, "past the kept line"},
    };
    // All the files stay in place for all cases. FILES.BBS names only LINE.ZIP, so the archives
    // cannot fall back to it, and LINE.ZIP has no file of its own.
    for (const Case &c : cases)
        ExpectText(c.Name, c.Text, c.Why, c.Limits);
}

} // namespace
