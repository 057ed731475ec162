// The description reader on archives made here by the archivers Debian
// packages (arj, arc, zip, lha from jlha-utils, 7zz from 7zip), and on ZOO
// archives written byte by byte (mkboard/dos_archives.h), since no Debian
// package writes ZOO: the description found where the rules say, none where they say
// none, and never that of an archive inside. RAR has no free archiver in
// Debian and is left to libarchive's tests.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "describe/describe_drive.h"
#include "host/bounded_child.h"
#include "mkboard/dos_archives.h"

namespace {

using DescribeArchivers = DescribeDrive;

const std::string Diz = "Made by the archiver\r\nitself\r\n";
const char *const DizText = "Made by the archiver itself";

// The first copy of text in bytes with one byte changed, so that the member's
// checksum no longer holds.
std::string Damaged(std::string bytes, const std::string &text) {
    const std::size_t at = bytes.find(text);
    if (at != std::string::npos) bytes[at + 2] ^= 0x20;
    return bytes;
}

TEST_F(DescribeArchivers, FindTheDescriptionWhereTheRulesSay) {
    struct Case {
        const char *Why;
        const char *Name;
        std::map<std::string, std::string> Files; // made in a folder of their own
        std::string Command;                      // run there, writing OUT
        const char *Text;
        bool Damage = false;
    };
    const std::map<std::string, std::string> plain = {{"README.TXT", "read me\r\n"},
                                                      {"FILE_ID.DIZ", Diz}};
    const std::map<std::string, std::string> lower = {{"README.TXT", "read me\r\n"},
                                                      {"file_id.diz", Diz}};
    const std::map<std::string, std::string> folder = {{"README.TXT", "read me\r\n"},
                                                       {"DOCS/FILE_ID.DIZ", Diz}};
    const Case cases[] = {
        {"ARJ", "UPLOAD.ARJ", plain, "arj a -y OUT README.TXT FILE_ID.DIZ", DizText},
        {"ARJ, lower case", "UPLOAD.ARJ", lower, "arj a -y OUT README.TXT file_id.diz", DizText},
        {"ARJ, only in a folder", "UPLOAD.ARJ", folder, "arj a -y OUT README.TXT DOCS/FILE_ID.DIZ",
         nullptr},
        {"ARJ, its DIZ damaged", "UPLOAD.ARJ", plain, "arj a -y -m0 OUT README.TXT FILE_ID.DIZ",
         nullptr, true},
        {"ARC", "UPLOAD.ARC", plain, "arc a OUT README.TXT FILE_ID.DIZ", DizText},
        {"ARC, lower case", "UPLOAD.ARC", lower, "arc a OUT README.TXT file_id.diz", DizText},
        {"ZIP by zip", "UPLOAD.ZIP", plain, "zip -q OUT README.TXT FILE_ID.DIZ", DizText},
        {"ZIP by zip, only in a folder", "UPLOAD.ZIP", folder,
         "zip -q OUT README.TXT DOCS/FILE_ID.DIZ", nullptr},
        {"ZIP by zip, its DIZ damaged", "UPLOAD.ZIP", plain, "zip -q -0 OUT README.TXT FILE_ID.DIZ",
         nullptr, true},
        {"LZH by lha, lower case", "UPLOAD.LZH", lower, "lha a OUT README.TXT file_id.diz",
         DizText},
        {"7-Zip by 7zz", "UPLOAD.7Z", plain, "7zz a -bd OUT README.TXT FILE_ID.DIZ", DizText},
        {"7-Zip by 7zz, only in a folder", "UPLOAD.7Z", folder,
         "7zz a -bd OUT README.TXT DOCS/FILE_ID.DIZ", nullptr},
        // Named as another kind: the content tells.
        {"ARJ named .ZIP", "UPLOAD.ZIP", plain, "arj a -y OUT README.TXT FILE_ID.DIZ", DizText},
    };
    for (const Case &c : cases) {
        const std::string work = Host("WORK");
        for (const auto &[name, bytes] : c.Files) {
            fs::create_directories(fs::path(work + "/" + name).parent_path());
            ASSERT_TRUE(WriteHostFile(work + "/" + name, bytes));
        }
        const std::string out = Host("OUT." + std::string(fs::path(c.Name).extension()).substr(1));
        std::string command = c.Command;
        command.replace(command.find("OUT"), 3, "'" + out + "'");
        command = "cd '" + work + "' && " + command + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.Why << ": " << command;
        std::string bytes = ReadHostFile(out);
        if (c.Damage) bytes = Damaged(bytes, "Made by");
        ASSERT_TRUE(WriteHostFile(Host("FILES/" + std::string(c.Name)), bytes));
        fs::remove_all(work);
        fs::remove(out);
        ExpectText(c.Name, c.Text, c.Why);
        fs::remove(Host("FILES/" + std::string(c.Name)));
    }
}

TEST_F(DescribeArchivers, ReadZooArchives) {
    const std::string zoo = ZooArchive({{"README.TXT", "read me\r\n"}, {"FILE_ID.DIZ", Diz}});
    struct Case {
        const char *Why;
        std::string Bytes;
        const char *Text;
    } cases[] = {
        {"ZOO", zoo, DizText},
        {"ZOO, lower case", ZooArchive({{"file_id.diz", Diz}}), DizText},
        {"ZOO, DESC.SDI first", ZooArchive({{"DESC.SDI", "From DESC.SDI"}, {"FILE_ID.DIZ", Diz}}),
         "From DESC.SDI"},
        {"ZOO, its DIZ damaged", Damaged(zoo, "Made by"), nullptr},
        {"ZOO, cut before its DIZ", zoo.substr(0, 120), nullptr},
        {"ZOO, no DIZ", ZooArchive({{"README.TXT", "read me\r\n"}}), nullptr},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(WriteHostFile(Host("FILES/UPLOAD.ZOO"), c.Bytes));
        ExpectText("UPLOAD.ZOO", c.Text, c.Why);
    }
}

// A stored ZIP inside an ARC, ZOO or ARJ, or a ZIP behind an ARJ: its end
// record is in the upload's last bytes, yet only the outer archive's own
// members count, as arc p, arj p and unar give them.
TEST_F(DescribeArchivers, AZipInsideAnotherArchiveIsNotTakenForIt) {
    const std::string innerDiz = "The inner ZIP's own\r\n";
    struct Inner {
        const char *Why;
        bool WithDiz;
    };
    struct Outer {
        const char *Why;
        const char *Name;
        std::string Command; // run in the folder of README.TXT, FILE_ID.DIZ and INNER.ZIP
    };
    const Outer outers[] = {
        {"ARC stored", "UPLOAD.ARC", "arc as OUT README.TXT DIZ INNER.ZIP"},
        {"ARJ -m0", "UPLOAD.ARJ", "arj a -y -m0 OUT README.TXT DIZ INNER.ZIP"},
        {"ARJ, a ZIP behind it", "UPLOAD.ARJ",
         "arj a -y OUT README.TXT DIZ && cat INNER.ZIP >> OUT"},
        {"ZOO", "UPLOAD.ZOO", ""},
    };
    for (const Outer &outer : outers)
        for (const Inner inner : {Inner{"inner ZIP with its DIZ", true}, Inner{"without", false}})
            for (const bool ownDiz : {true, false}) {
                const std::string why = std::string(outer.Why) + ", " + inner.Why +
                                        (ownDiz ? "" : ", the outer without its own");
                const std::string work = Host("WORK");
                fs::create_directories(work + "/IN");
                ASSERT_TRUE(WriteHostFile(work + "/README.TXT", "read me\r\n"));
                ASSERT_TRUE(WriteHostFile(work + "/FILE_ID.DIZ", Diz));
                ASSERT_TRUE(WriteHostFile(work + "/IN/README.TXT", "inside\r\n"));
                if (inner.WithDiz) {
                    ASSERT_TRUE(WriteHostFile(work + "/IN/FILE_ID.DIZ", innerDiz));
                }
                const std::string zip = "cd '" + work + "/IN' && zip -q -0 ../INNER.ZIP " +
                                        (inner.WithDiz ? "README.TXT FILE_ID.DIZ" : "README.TXT");
                ASSERT_EQ(std::system(zip.c_str()), 0) << why;
                // Named as the archivers would name it, which they do unasked.
                const std::string out = Host("OUT" + fs::path(outer.Name).extension().string());
                std::string bytes;
                if (outer.Command.empty()) {
                    std::vector<std::pair<std::string, std::string>> members{
                        {"README.TXT", "read me\r\n"}};
                    if (ownDiz) members.push_back({"FILE_ID.DIZ", Diz});
                    members.push_back({"INNER.ZIP", ReadHostFile(work + "/INNER.ZIP")});
                    bytes = ZooArchive(members);
                } else {
                    std::string command = outer.Command;
                    for (std::size_t at = 0; (at = command.find("OUT", at)) != std::string::npos;
                         at += out.size() + 2)
                        command.replace(at, 3, "'" + out + "'");
                    command.replace(command.find("DIZ"), 3, ownDiz ? "FILE_ID.DIZ" : "");
                    command = "cd '" + work + "' && { " + command + "; } >/dev/null 2>&1";
                    ASSERT_EQ(std::system(command.c_str()), 0) << why << ": " << command;
                    bytes = ReadHostFile(out);
                }
                ASSERT_TRUE(WriteHostFile(Host("FILES/" + std::string(outer.Name)), bytes));
                fs::remove_all(work);
                fs::remove(out);
                ExpectText(outer.Name, ownDiz ? DizText : nullptr, why);
                fs::remove(Host("FILES/" + std::string(outer.Name)));
            }
}

// The reading's user's home as its password entry gives it, with GNUstep's
// folder and a lock that a killed run left there: lsar and unar are given a
// configuration of the reader's own, so the lock does not stall the reading
// and nothing is made in the home. Set up in a mount namespace of a child
// process, where /etc/passwd names the test's home for every user.
TEST_F(DescribeArchivers, AStaleGnustepLockInTheHomeNeitherStallsAnArcNorIsTouched) {
    if (geteuid() != 0) GTEST_SKIP() << "not root: the password entry's home cannot be set";
    const std::string home = Host("HOME");
    fs::create_directories(home + "/GNUstep/Defaults/.lck/.GNUstepDefaults.lck");
    for (const std::string &dir :
         {Temp.Path, home, home + "/GNUstep", home + "/GNUstep/Defaults",
          home + "/GNUstep/Defaults/.lck", home + "/GNUstep/Defaults/.lck/.GNUstepDefaults.lck"})
        fs::permissions(dir, fs::perms::all);
    std::string passwd;
    std::istringstream users(ReadHostFile("/etc/passwd"));
    for (std::string line; std::getline(users, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, ':');)
            fields.push_back(field);
        if (fields.size() > 5) fields[5] = home;
        for (std::size_t k = 0; k < fields.size(); ++k)
            passwd += (k ? ":" : "") + fields[k];
        passwd += "\n";
    }
    ASSERT_TRUE(WriteHostFile(Host("passwd"), passwd));
    const std::string work = Host("WORK");
    fs::create_directories(work);
    ASSERT_TRUE(WriteHostFile(work + "/FILE_ID.DIZ", Diz));
    const std::string arc = "cd '" + work + "' && arc a OUT.ARC FILE_ID.DIZ >/dev/null 2>&1";
    ASSERT_EQ(std::system(arc.c_str()), 0);
    ASSERT_TRUE(WriteHostFile(Host("FILES/UPLOAD.ARC"), ReadHostFile(work + "/OUT.ARC")));
    fs::remove_all(work);
    fs::permissions(Host("FILES/UPLOAD.ARC"), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
    const std::string before = TreePicture(home);

    const pid_t child = fork();
    if (child == 0) {
        // A reader of this process's own, started in the namespace.
        EndChildServer();
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(77);
        if (mount(Host("passwd").c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0) _exit(78);
        std::string text;
        const bool found = ReadDescription("C:\\FILES\\UPLOAD.ARC", 80, text);
        EndChildServer();
        _exit(found && text == DizText ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 78)
        GTEST_SKIP() << "no mount namespace of its own here to set the home in";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the ARC gave no description";
    EXPECT_EQ(TreePicture(home), before);
}

} // namespace
