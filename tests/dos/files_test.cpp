/*
 * Checks the DOS file operations against the host's own view: the tests lay out files by host
 * path, act on them by DOS name and then look at the host again. An open takes a record size, and
 * seeks, positions and sizes count in records of that size. Opens, creates and lookups report
 * failure by returning false. Other operations end the process with a DOS error number as its exit
 * code, so those failures run under EXPECT_EXIT in a child process, and the test goes on with its
 * own handles.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/files.h"
#include "dos_board.h"
#include "mkboard/board.h"

namespace {

class Files : public DosBoard {
  protected:
    void SetUp() override {
        // The base goes first: it sets Root and makes c/, in which these directories are made.
        DosBoard::SetUp();
        MakeDir("c/FILES");
        MakeDir("c/FILES/GAMES");
    }

    // Reads by host path, with no DOS name resolved, so a wrong resolution cannot hide itself in
    // the check.
    std::string Content(const std::string &relative) { return ReadHostFile(Host(relative)); }
};

TEST_F(Files, OpensOnlyWritableRegularFiles) {
    Touch("c/FILES/PLAIN.TXT", "x");
    Touch("c/FILES/RO.TXT", "x");
    ASSERT_EQ(::chmod(Host("c/FILES/RO.TXT").c_str(), 0444), 0);
    Touch("c/FILES/ONLYUSER.TXT", "x");
    // Mode 0200 has a write bit and no read bit; the open for reading and writing still succeeds
    // for root.
    ASSERT_EQ(::chmod(Host("c/FILES/ONLYUSER.TXT").c_str(), 0200), 0);
    ASSERT_EQ(::mkfifo(Host("c/FILES/PIPE").c_str(), 0666), 0);
    Link("PLAIN.TXT", "c/FILES/TOPLAIN.TXT");
    Link("GONE.TXT", "c/FILES/DANGLING.TXT");
    struct Case {
        const char *Dos;
        bool Opens;
    } cases[] = {
        {"C:\\FILES\\PLAIN.TXT", true},
        {"C:\\FILES\\ONLYUSER.TXT", true},
        {"C:\\FILES\\TOPLAIN.TXT", true},
        {"C:\\FILES\\RO.TXT", false}, // no write bit: refused even to root
        {"C:\\FILES\\GAMES", false},
        {"C:\\FILES\\PIPE", false}, // and never blocks on it
        {"C:\\FILES\\DANGLING.TXT", false},
        {"C:\\FILES\\MISSING.TXT", false},
        {"E:\\FILES\\PLAIN.TXT", false},
    };
    // Run as root, as the tests are, the read-only refusal cannot be the host's
    // own permission check. A FIFO that blocked would end the run here.
    ::alarm(10);
    for (const Case &c : cases) {
        DosFile file;
        EXPECT_EQ(OpenDosFile(file, c.Dos, 1), c.Opens) << c.Dos;
        EXPECT_EQ(DosFileIsOpen(file), c.Opens) << c.Dos;
        // CloseDosFile on a file that is not open ends the process with error 103, so only what
        // opened is closed.
        if (DosFileIsOpen(file)) CloseDosFile(file);
    }
    ::alarm(0);
}

TEST_F(Files, OpensForReadingReadOnlyFilesTooAndNeverWrites) {
    Touch("c/FILES/RO.TXT", "abc");
    // The same mode that OpenDosFile refuses; reading asks for no write bit.
    ASSERT_EQ(::chmod(Host("c/FILES/RO.TXT").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo(Host("c/FILES/PIPE").c_str(), 0666), 0);
    struct Case {
        const char *Dos;
        bool Opens;
    } cases[] = {
        {"C:\\FILES\\RO.TXT", true},
        {"C:\\FILES\\GAMES", false},
        {"C:\\FILES\\PIPE", false},
        {"C:\\FILES\\MISSING.TXT", false},
    };
    ::alarm(10);
    // Opening a FIFO to read normally waits for a writer, and none comes here; the alarm turns
    // such a wait into a failed run.
    for (const Case &c : cases) {
        DosFile file;
        EXPECT_EQ(OpenDosFileToRead(file, c.Dos, 1), c.Opens) << c.Dos;
        if (DosFileIsOpen(file)) CloseDosFile(file);
    }
    ::alarm(0);
    DosFile file;
    ASSERT_TRUE(OpenDosFileToRead(file, "c:\\files\\ro.txt", 1));
    char got[3];
    EXPECT_EQ(ReadDosBlock(file, got, 3), 3u);
    EXPECT_EQ(std::string(got, 3), "abc");
    EXPECT_EQ(::write(file.Handle, "x", 1), -1); // the descriptor itself cannot write
    CloseDosFile(file);
}

TEST_F(Files, TwoSpellingsOfOneFileHaveOneIdentity) {
    Touch("c/FILES/GAMES/A1.DIR", "x");
    // Same content and size as A1.DIR, so only the file itself can tell the two apart.
    Touch("c/FILES/GAMES/A2.DIR", "x");
    Link("A1.DIR", "c/FILES/GAMES/LINK.DIR");
    HostIdentity a, b, c, d, dir1, dir2;
    ASSERT_TRUE(IdentityOfDosName("C:\\FILES\\GAMES\\A1.DIR", a));
    ASSERT_TRUE(IdentityOfDosName("c:/files/games/./a1.dir", b));
    ASSERT_TRUE(IdentityOfDosName("C:\\FILES\\GAMES\\LINK.DIR", c));
    ASSERT_TRUE(IdentityOfDosName("C:\\FILES\\GAMES\\A2.DIR", d));
    EXPECT_EQ(a, b);
    // The identity is that of the file a link leads to, not of the link.
    EXPECT_EQ(a, c);
    EXPECT_FALSE(a == d);
    ASSERT_TRUE(IdentityOfDosName("C:\\FILES\\GAMES", dir1));
    ASSERT_TRUE(IdentityOfDosName("C:\\FILES\\..\\FILES\\games\\", dir2));
    EXPECT_EQ(dir1, dir2);
    HostIdentity none;
    EXPECT_FALSE(IdentityOfDosName("C:\\FILES\\GAMES\\NONE.DIR", none));
    DosFile file;
    ASSERT_TRUE(OpenDosFile(file, "c:\\FILES\\GAMES\\LINK.DIR", 1));
    // An open file gives the same identity as its name, so a handle can be matched to a name
    // spelled otherwise.
    EXPECT_EQ(IdentityOfDosFile(file), a);
    CloseDosFile(file);
}

TEST_F(Files, RecordFilesCountWholeRecordsOnly) {
    Touch("c/FILES/DATA.DIR", "AAAABBBBcc");
    DosFile file;
    ASSERT_TRUE(OpenDosFile(file, "C:\\FILES\\DATA.DIR", 4));
    // Ten bytes in records of 4 are two whole records; the two bytes left over show only in
    // DosFileBytes.
    EXPECT_EQ(DosFileSize(file), 2);
    EXPECT_EQ(DosFileBytes(file), 10);
    char record[4];
    std::string seen;
    // The end is reached at record 2, byte 8, before the partial record. Were "cc" to count, a
    // third read would end the process with error 100.
    while (!DosFileAtEnd(file)) {
        ReadDosRecord(file, record);
        seen.append(record, 4);
    }
    EXPECT_EQ(seen, "AAAABBBB");
    EXPECT_EQ(DosFilePos(file), 2);
    SeekDosFile(file, 0);
    WriteDosRecord(file, "XXXX");
    // Record 2 starts at byte 8, so the write covers "cc" and makes the file 12 bytes, three
    // records, long.
    SeekDosFile(file, 2);
    WriteDosRecord(file, "CCCC"); // over the partial record
    EXPECT_EQ(DosFileSize(file), 3);
    // Truncation cuts at the current position: record 1 is byte 4, so only the first record stays.
    SeekDosFile(file, 1);
    TruncateDosFile(file);
    FlushDosFile(file);
    CloseDosFile(file);
    EXPECT_FALSE(DosFileIsOpen(file));
    EXPECT_EQ(Content("c/FILES/DATA.DIR"), "XXXX");
}

// Two handles to one file under two spellings: whatever one cuts or adds, the
// other's appends go behind the last whole record as the file is then.
TEST_F(Files, AnAppendGoesAtTheEndAsTheFileIsThen) {
    Touch("c/FILES/DATA.DIR", "AAAABBBBcc");
    DosFile one, other;
    ASSERT_TRUE(OpenDosFile(one, "C:\\FILES\\DATA.DIR", 4));
    ASSERT_TRUE(OpenDosFile(other, "c:\\files\\data.dir", 4));
    AppendDosRecord(one, "XXXX"); // over the partial record
    EXPECT_EQ(Content("c/FILES/DATA.DIR"), "AAAABBBBXXXX");
    // The cut leaves "AAAA" while the first handle still stands at record 3. Its append must look
    // up the end anew and go to byte 4; writing at the old position would leave a gap of zero
    // bytes.
    SeekDosFile(other, 1);
    TruncateDosFile(other);
    AppendDosRecord(one, "YYYY");
    AppendDosRecord(other, "ZZZZ");
    // YYYY was record 1, so this handle stands behind it at 2; the other handle's append does not
    // move it.
    EXPECT_EQ(DosFilePos(one), 2);
    CloseDosFile(one);
    CloseDosFile(other);
    EXPECT_EQ(Content("c/FILES/DATA.DIR"), "AAAAYYYYZZZZ");
}

TEST_F(Files, EmptyFileOpensWithNoRecord) {
    Touch("c/FILES/EMPTY.DIR");
    DosFile file;
    ASSERT_TRUE(OpenDosFile(file, "C:\\FILES\\EMPTY.DIR", 269));
    EXPECT_EQ(DosFileSize(file), 0);
    // With no record to read, the end is there at once, so a read loop that tests it first does
    // not run.
    EXPECT_TRUE(DosFileAtEnd(file));
    CloseDosFile(file);
}

TEST_F(Files, ByteFilesReadInBlocks) {
    Touch("c/FILES/BLOCKS.BIN", "0123456789");
    DosFile file;
    ASSERT_TRUE(OpenDosFile(file, "C:\\FILES\\BLOCKS.BIN", 1));
    char buffer[8];
    // The ten bytes come as 8, 2 and 0: a short block is no error, and 0 means the end. A partial
    // record read by ReadDosRecord is an error instead.
    EXPECT_EQ(ReadDosBlock(file, buffer, sizeof buffer), 8u);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    EXPECT_EQ(ReadDosBlock(file, buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(ReadDosBlock(file, buffer, sizeof buffer), 0u);
    // The reads left the position at byte 10, so the write lengthens the file.
    WriteDosBlock(file, "ab", 2);
    CloseDosFile(file);
    EXPECT_EQ(Content("c/FILES/BLOCKS.BIN"), "0123456789ab");
}

// Within one filesystem the host copies; from one to another (tmpfs, where
// there is one) it refuses, and the bytes go through the program instead.
TEST_F(Files, CopiesFromPositionToPositionOnOneFilesystemAndAcrossTwo) {
    // The pattern repeats every 251 bytes, and 200000 is no multiple of that (796 * 251 + 204), so
    // a second block copied from the wrong place differs from the expected bytes.
    std::string content;
    for (int k = 0; k < 300000; ++k)
        content += static_cast<char>(k * 13 % 251);
    Touch("c/FILES/SRC.BIN", content);
    std::vector<std::string> targets = {"C:\\FILES\\COPY.BIN"};
    char other[] = "/dev/shm/vfedit-files-XXXXXX";
    // mkdtemp writes the name it made into the array, so the link below points to the real
    // directory.
    const bool haveOther = ::mkdtemp(other) != nullptr;
    if (haveOther) {
        Link(other, "c/BBS/dosdevices/e:");
        targets.push_back("E:\\COPY.BIN");
    }
    for (const std::string &target : targets) {
        SCOPED_TRACE(target);
        DosFile from, to;
        ASSERT_TRUE(OpenDosFile(from, "C:\\FILES\\SRC.BIN", 1));
        ASSERT_TRUE(CreateNewDosFile(to, target));
        // Source at 5 and target at 2: the positions differ and neither is 0, so a copy that used
        // the file's start or mixed up the two would show.
        SeekDosFile(from, 5);
        WriteDosBlock(to, "xy", 2);
        EXPECT_EQ(CopyDosBlock(from, to, 200000), 200000u);
        // 300000 - 5 - 200000 = 99995 bytes are left, fewer than asked for; the next call finds
        // none and returns 0.
        EXPECT_EQ(CopyDosBlock(from, to, 200000), content.size() - 5 - 200000);
        EXPECT_EQ(CopyDosBlock(from, to, 200000), 0u);
        // Lands right behind the copied bytes only if the copy moved the target's position too.
        WriteDosBlock(to, "z", 1);
        CloseDosFile(to);
        CloseDosFile(from);
        DosFile copy;
        ASSERT_TRUE(OpenDosFile(copy, target, 1));
        // Ten bytes more than the source, so a copy that came out too long is read and seen; the
        // right length is 2 + 299995 + 1 = 299998.
        std::string bytes(content.size() + 10, '\0');
        bytes.resize(ReadDosBlock(copy, bytes.data(), bytes.size()));
        CloseDosFile(copy);
        // A plain truth check, so a failure prints the length and not the whole content.
        EXPECT_TRUE(bytes == "xy" + content.substr(5) + "z") << bytes.size() << " bytes";
    }
    // This directory lies outside the fixture's temporary tree, which does not remove it. rmdir
    // takes only an empty directory, so the copy goes first.
    if (haveOther) {
        EraseDosFile("E:\\COPY.BIN");
        ::rmdir(other);
    }
}

TEST_F(Files, ReadingAPartialRecordEndsWithError100) {
    Touch("c/FILES/DATA.DIR", "AAAABB");
    DosFile file;
    ASSERT_TRUE(OpenDosFile(file, "C:\\FILES\\DATA.DIR", 4));
    // Record 1 starts at byte 4, where two of its four bytes are there.
    SeekDosFile(file, 1);
    EXPECT_EXIT(ReadDosRecord(file, std::string(4, ' ').data()), testing::ExitedWithCode(100), "");
    // Record 5 would start at byte 20, past the end: the seek is accepted and the read fails. The
    // failing reads run in a child, so the file is still open here to be closed.
    SeekDosFile(file, 5);
    EXPECT_EXIT(ReadDosRecord(file, std::string(4, ' ').data()), testing::ExitedWithCode(100), "");
    CloseDosFile(file);
}

TEST_F(Files, OperationsOnAClosedFileEndWithError103) {
    DosFile file;
    char byte = 0;
    // The open check comes before any transfer and before the record size matters; even a close
    // needs an open file.
    EXPECT_EXIT(ReadDosRecord(file, &byte), testing::ExitedWithCode(103), "");
    EXPECT_EXIT(SeekDosFile(file, 0), testing::ExitedWithCode(103), "");
    EXPECT_EXIT(CloseDosFile(file), testing::ExitedWithCode(103), "");
}

TEST_F(Files, CreateMakesANewNameInTheCaseGiven) {
    // umask can be read only by setting it, so the old value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    DosFile file;
    ASSERT_TRUE(CreateNewDosFile(file, "C:\\FILES\\New.Bin"));
    WriteDosBlock(file, "new", 3);
    CloseDosFile(file);
    struct stat st;
    // The host name is looked up exactly, so one folded to NEW.BIN would not be found.
    ASSERT_EQ(::lstat(Host("c/FILES/New.Bin").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mode is 0666 less the process's mask: with a mask of 022 it is 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    EXPECT_EQ(Content("c/FILES/New.Bin"), "new");
}

// Nothing that stands under the name, or under one that folds alike, is
// replaced, followed or touched.
TEST_F(Files, CreateRefusesEveryNameThatIsThere) {
    Touch("c/VICTIM.TXT", "keep");
    // A create that followed this link would empty VICTIM.TXT.
    Link("../VICTIM.TXT", "c/FILES/OUT.BIN");
    Link("GONE.BIN", "c/FILES/DANGLING.BIN");
    Touch("c/FILES/old.bin", "old content");
    Touch("c/FILES/RO.BIN", "read-only");
    ASSERT_EQ(::chmod(Host("c/FILES/RO.BIN").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo(Host("c/FILES/PIPE").c_str(), 0666), 0);
    for (const char *name : {"C:\\FILES\\OUT.BIN", "C:\\FILES\\DANGLING.BIN", "C:\\FILES\\OLD.BIN",
                             "C:\\FILES\\old.bin", "C:\\FILES\\RO.BIN", "C:\\FILES\\GAMES",
                             "C:\\FILES\\PIPE", "C:\\NOPE\\NEW.BIN", "C:\\"}) {
        DosFile file;
        EXPECT_FALSE(CreateNewDosFile(file, name)) << name;
        EXPECT_FALSE(DosFileIsOpen(file)) << name;
    }
    EXPECT_EQ(Content("c/VICTIM.TXT"), "keep");
    EXPECT_EQ(Content("c/FILES/old.bin"), "old content");
    EXPECT_EQ(Content("c/FILES/RO.BIN"), "read-only");
    // readlink adds no ending zero; the cleared array and the size less one keep the text
    // terminated.
    char link[32] = {};
    ASSERT_GT(::readlink(Host("c/FILES/DANGLING.BIN").c_str(), link, sizeof link - 1), 0);
    EXPECT_STREQ(link, "GONE.BIN");
    EXPECT_NE(::access(Host("c/FILES/GONE.BIN").c_str(), F_OK), 0);
    struct stat st;
    ASSERT_EQ(::lstat(Host("c/FILES/GAMES").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    std::size_t names = 0;
    for ([[maybe_unused]] const auto &item : std::filesystem::directory_iterator(Host("c/FILES")))
        ++names;
    // The six are GAMES, OUT.BIN, DANGLING.BIN, old.bin, RO.BIN and PIPE; a file made beside them
    // under another case would be a seventh.
    EXPECT_EQ(names, 6u); // nothing new beside them
}

TEST_F(Files, ANameExistsWhateverStandsUnderIt) {
    Touch("c/FILES/PLAIN.TXT", "x");
    Touch("c/FILES/RO.TXT", "x");
    ASSERT_EQ(::chmod(Host("c/FILES/RO.TXT").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo(Host("c/FILES/PIPE").c_str(), 0666), 0);
    // OpenDosFile refuses this name as it refuses a missing one, so a failed open does not show
    // that a name is free.
    Link("GONE.TXT", "c/FILES/DANGLING.TXT");
    struct Case {
        const char *Dos;
        bool Exists;
    } cases[] = {
        {"C:\\FILES\\plain.txt", true},  {"C:\\FILES\\RO.TXT", true},
        {"C:\\FILES\\PIPE", true},       {"C:\\FILES\\DANGLING.TXT", true},
        {"C:\\FILES\\GAMES", true},      {"C:\\FILES\\NONE.TXT", false},
        {"E:\\FILES\\PLAIN.TXT", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DosNameExists(c.Dos), c.Exists) << c.Dos;
}

TEST_F(Files, TheDirectoryOfAPathIsWhereNamesBehindItWouldLie) {
    Touch("c/FILES/PLAIN.TXT", "x");
    Link("FILES", "c/LINKED");
    struct Case {
        const char *Dos;
        bool Exists;
    } cases[] = {
        {"C:\\FILES\\", true},
        {"c:/files/games/", true},
        {"C:\\LINKED\\", true},
        {"C:\\FILES", true}, // names behind it lie in C:\ ("C:\FILESA.ZIP")
        {"C:", true},        // the current directory of C:, C:\BBS
        {"BBS\\", false},    // C:\BBS\BBS
        {"C:\\NOWHERE\\", false},
        {"C:\\NOWHERE\\DEEPER\\", false},
        {"C:\\FILES\\PLAIN.TXT\\", false},
        {"E:\\", false},
    };
    // Only the part up to the last separator or the drive's colon counts: "C:\FILES" asks about
    // C:\, "C:\FILES\" about FILES. That part must lead to a directory, by a link or not.
    for (const Case &c : cases)
        EXPECT_EQ(DosDirectoryExists(c.Dos), c.Exists) << c.Dos;
}

TEST_F(Files, RenameMovesBetweenDirectoriesAndDrives) {
    Touch("c/FILES/A.ZIP", "a");
    Touch("c/FILES/B.ZIP", "b");
    RenameDosFile("C:\\FILES\\A.ZIP", "C:\\FILES\\GAMES\\A.ZIP");
    // Both drives are directories of one temporary tree, so this is still a plain host rename; a
    // host refusal with EXDEV ends with error 17.
    RenameDosFile("C:\\FILES\\B.ZIP", "D:\\B.ZIP");
    EXPECT_EQ(Content("c/FILES/GAMES/A.ZIP"), "a");
    EXPECT_EQ(Content("d/B.ZIP"), "b");
    EXPECT_NE(::access(Host("c/FILES/A.ZIP").c_str(), F_OK), 0);
    EXPECT_NE(::access(Host("c/FILES/B.ZIP").c_str(), F_OK), 0);
}

TEST_F(Files, RenameNeverReplacesATarget) {
    Touch("c/FILES/A.ZIP", "a");
    // The host would let A.ZIP stand beside a.zip, so the check for a taken target has to fold
    // case; it ends with error 5 and leaves both files as they were.
    Touch("c/FILES/GAMES/a.zip", "other");
    EXPECT_EXIT(RenameDosFile("C:\\FILES\\A.ZIP", "C:\\FILES\\GAMES\\A.ZIP"),
                testing::ExitedWithCode(5), "");
    EXPECT_EQ(Content("c/FILES/A.ZIP"), "a");
    EXPECT_EQ(Content("c/FILES/GAMES/a.zip"), "other");
    // A missing source is error 2, and a missing target directory, with the source there, is error
    // 3.
    EXPECT_EXIT(RenameDosFile("C:\\FILES\\NONE.ZIP", "C:\\FILES\\GAMES\\NONE.ZIP"),
                testing::ExitedWithCode(2), "");
    EXPECT_EXIT(RenameDosFile("C:\\FILES\\A.ZIP", "C:\\NOPE\\A.ZIP"), testing::ExitedWithCode(3),
                "");
}

TEST_F(Files, EraseRemovesTheFile) {
    Touch("c/FILES/gone.zip", "x");
    // The name is found by folding, and the host's gone.zip is what goes.
    EraseDosFile("C:\\FILES\\GONE.ZIP");
    EXPECT_NE(::access(Host("c/FILES/gone.zip").c_str(), F_OK), 0);
    // The first erase removed the only match, so the second ends with error 2; a directory is
    // refused with 5 and not removed.
    EXPECT_EXIT(EraseDosFile("C:\\FILES\\GONE.ZIP"), testing::ExitedWithCode(2), "");
    EXPECT_EXIT(EraseDosFile("C:\\FILES\\GAMES"), testing::ExitedWithCode(5), "");
}

} // namespace
