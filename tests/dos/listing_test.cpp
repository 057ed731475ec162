// A directory read once answers as the one-name services do: for every name,
// what a resolution reaches (DosFileFactsOf), whether OpenDosFile opens it,
// and the regular files the search lists, in its order.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

#include "dos/files.h"
#include "dos/find.h"
#include "dos/listing.h"
#include "dos_board.h"

namespace {

// The directory holds one case for each way a name can resolve: a plain file, a read-only one, two
// pairs differing only in case, a name outside ASCII, one too long for 8.3, links with and without
// a target, a pipe and a subdirectory. The expected lists and sizes below depend on these exact
// names and contents.
class Listing : public DosBoard {
  protected:
    void SetUp() override {
        DosBoard::SetUp();
        MakeDir("c/FILES");
        MakeDir("c/FILES/SUB");
        Touch("c/FILES/A.ZIP", "12345");
        Touch("c/FILES/ro.zip", "ro");
        ASSERT_EQ(::chmod(Host("c/FILES/ro.zip").c_str(), 0444), 0);
        // The sizes differ within each pair (2 and 4 bytes here, 3 and 6 below), so a size alone
        // tells which host file a lookup chose.
        Touch("c/FILES/dup.txt", "12");
        Touch("c/FILES/DUP.TXT", "1234");
        Touch("c/FILES/Mixed.Txt", "abc");
        Touch("c/FILES/mixed.txt", "abcdef");
        Touch("c/FILES/caf\xC3\xA9.zip", "cafe"); // "café.zip": CP437 0x82
        Touch("c/FILES/long name.text", "long");
        // The target is relative, so it resolves inside FILES and reaches the 5 bytes of A.ZIP.
        Link("A.ZIP", "c/FILES/LINK.ZIP");
        Link("GONE", "c/FILES/DANGLE.ZIP");
        ASSERT_EQ(::mkfifo(Host("c/FILES/PIPE.DAT").c_str(), 0666), 0);
    }
};

TEST_F(Listing, LooksUpEveryNameAsAResolutionAndAnOpenWould) {
    DosDirectory dir;
    ASSERT_TRUE(ReadDosDirectory("C:\\FILES\\", dir));
    const char *names[] = {
        "A.ZIP",          "a.zip",          "RO.ZIP",    "ro.zip",     "dup.txt",     "DUP.TXT",
        "Dup.Txt",        "MIXED.TXT",      "mixed.txt", "Mixed.Txt",  "CAF\x90.ZIP", "caf\x82.zip",
        "long name.text", "LONG NAME.TEXT", "LINK.ZIP",  "DANGLE.ZIP", "PIPE.DAT",    "SUB",
        "NONE.ZIP"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const DosFileFacts listed = LookUpDosName(dir, name);
        const std::string full = std::string("C:\\FILES\\") + name;
        const DosFileFacts alone = DosFileFactsOf(full);
        EXPECT_EQ(listed.Kind, alone.Kind);
        EXPECT_EQ(listed.Size, alone.Size);
        EXPECT_EQ(listed.ReadOnly, alone.ReadOnly);
        EXPECT_EQ(listed.OpensToWrite, alone.OpensToWrite);
        // A missing name reaches no file, so there is no identity to compare.
        if (listed.Kind != DosFileKind::Missing) {
            EXPECT_TRUE(listed.Identity == alone.Identity);
        }
        DosFile file;
        // The real open is the measure for OpensToWrite, so the flag is checked against what
        // happens and not only against the other service's answer.
        const bool opens = OpenDosFile(file, full, 1);
        EXPECT_EQ(listed.OpensToWrite, opens);
        if (opens) {
            EXPECT_TRUE(IdentityOfDosFile(file) == listed.Identity);
            EXPECT_EQ(DosFileBytes(file), listed.Size);
            CloseDosFile(file);
        }
    }
    // A few of them spelt out, so that agreement is not agreement in error.
    EXPECT_EQ(LookUpDosName(dir, "dup.txt").Size, 2);
    // An exact host name wins, so "dup.txt" gives 2 bytes; "Dup.Txt" matches neither spelling and
    // falls to DUP.TXT with 4.
    EXPECT_EQ(LookUpDosName(dir, "Dup.Txt").Size, 4); // the lowest host name: DUP.TXT
    EXPECT_TRUE(LookUpDosName(dir, "ro.zip").ReadOnly);
    EXPECT_EQ(LookUpDosName(dir, "LINK.ZIP").Size, 5);
    EXPECT_EQ(LookUpDosName(dir, "DANGLE.ZIP").Kind, DosFileKind::Missing);
    EXPECT_EQ(LookUpDosName(dir, "PIPE.DAT").Kind, DosFileKind::Other);
    EXPECT_EQ(LookUpDosName(dir, "SUB").Kind, DosFileKind::Directory);
}

TEST_F(Listing, ListsTheRegularFilesTheSearchLists) {
    DosDirectory dir;
    ASSERT_TRUE(ReadDosDirectory("C:\\FILES\\", dir));
    std::vector<std::string> searched, listed;
    SearchRec found;
    // The search also returns directories, which are dropped here because Listed is compared for
    // regular files only.
    for (bool more = FindFirst("C:\\FILES\\*.*", AttrAnyFile, found); more; more = FindNext(found))
        if (!(found.Attr & AttrDirectory)) searched.push_back(found.Name);
    for (const ListedName &name : dir.Names)
        if (name.Listed) listed.push_back(name.Dos);
    EXPECT_EQ(listed, searched);
    // Each pair differing in case yields one name. The long name, the dangling link, the pipe and
    // SUB are absent, while LINK.ZIP counts as the regular file it reaches.
    EXPECT_EQ(listed, (std::vector<std::string>{"A.ZIP", "CAF\x90.ZIP", "DUP.TXT", "LINK.ZIP",
                                                "MIXED.TXT", "RO.ZIP"}));
}

TEST_F(Listing, ADirectoryThatIsNotThereIsNotRead) {
    DosDirectory dir;
    EXPECT_FALSE(ReadDosDirectory("C:\\NONE\\", dir));
    EXPECT_FALSE(ReadDosDirectory("E:\\", dir));
    // A regular file in the place of a directory fails like a missing one.
    EXPECT_FALSE(ReadDosDirectory("C:\\FILES\\A.ZIP\\", dir));
    EXPECT_TRUE(ReadDosDirectory("c:\\files\\", dir)); // folded as DOS does
}

} // namespace
