/*
 * Builds the two drives and the boards afresh for each test and moves the process into c/BBS. The
 * helpers take names relative to Root, so Root must be set before the first of them runs.
 */
#include "dos_board.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "mkboard/board.h"
#include "tui/console.h"

void DosBoard::SetUp() {
    InitConsole(); // a runtime error writes its report there, as in the program
    char *saved = ::getcwd(nullptr, 0);
    ASSERT_NE(saved, nullptr);
    Saved = saved;
    std::free(saved);
    char *real = ::realpath(Temp.Path.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    Root = real;
    std::free(real);
    // mkdir makes one level only, so a parent stands before its children.
    for (const char *dir : {"c", "d", "c/BBS", "c/BBS/dosdevices", "off", "off/dosdevices"})
        MakeDir(dir);
    // A relative link is read from the directory holding it: ../.. from c/BBS/dosdevices is c.
    Link("../..", "c/BBS/dosdevices/c:");
    Link("../../../d", "c/BBS/dosdevices/D:");
    Link("../../c", "off/dosdevices/c:");
    Link("../../d", "off/dosdevices/D:");
    MoveTo("c/BBS");
}

void DosBoard::TearDown() {
    // Leaves the temporary tree before Temp is destroyed.
    ASSERT_EQ(::chdir(Saved.c_str()), 0);
}

void DosBoard::Touch(const std::string &relative, const std::string &content) {
    ASSERT_TRUE(WriteHostFile(Host(relative), content)) << relative;
}

void DosBoard::MakeDir(const std::string &relative) {
    ASSERT_EQ(::mkdir(Host(relative).c_str(), 0755), 0) << relative;
}

void DosBoard::Link(const std::string &target, const std::string &relative) {
    ASSERT_EQ(::symlink(target.c_str(), Host(relative).c_str()), 0) << relative;
}

void DosBoard::MoveTo(const std::string &relative) {
    ASSERT_EQ(::chdir(Host(relative).c_str()), 0) << relative;
}
