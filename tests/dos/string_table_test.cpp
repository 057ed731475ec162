/*
 * Checks a table of fixed-size cells that keeps a limited number of pages in RAM and sends the
 * others to a swap file. With a budget of one page, touching another page evicts the current one,
 * so its data has to come back from the file. Tests that expect a stop, or that limit or damage
 * the file, run in a child through RunTable and read its exit code and final screen; the others
 * work on the table directly. A table is created, used and disposed of, with a flag that says
 * whether the swap file is erased.
 */
#include "dos/string_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "host/swap_lock.h"
#include "support/scenario.h"
#include "support/temp_dir.h"
#include "tui/console.h"
#include "tui/terminal.h"

namespace {

// This is the smallest budget a table accepts: a byte less is refused. With it, a touch of a
// different page forces the current one out.
constexpr std::int32_t OnePage = StringTablePageBytes;

// A byte that differs between cells, between bytes of a cell and between passes.
std::uint8_t PatternByte(int row, int column, int byte, int pass) {
    // The sum is cut to a byte, yet the passes stay apart: row 1, column 0, byte 0 gives 233 in
    // pass 1 and 78 in pass 2, so a page that lost its later write is noticed.
    return static_cast<std::uint8_t>(row * 131 + column * 31 + byte * 7 + pass * 101 + 1);
}

std::vector<std::uint8_t> PatternCell(int cellSize, int row, int column, int pass) {
    std::vector<std::uint8_t> cell(cellSize);
    for (int b = 0; b < cellSize; ++b)
        cell[b] = PatternByte(row, column, b, pass);
    return cell;
}

std::vector<std::uint8_t> ReadCell(StringTable *table, int cellSize, int row, int column) {
    std::vector<std::uint8_t> cell(cellSize);
    GetTableCell(table, static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column),
                 cell.data());
    return cell;
}

std::string FileContents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsRegularFile(const std::string &path, mode_t *mode = nullptr) {
    struct stat st;
    // lstat looks at the name itself, so a symbolic link does not pass as a regular file even if
    // it leads to one. The mode is stored on success only.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (mode) *mode = st.st_mode & 07777;
    return true;
}

struct Shape {
    int Rows, Columns, CellSize;
};

TEST(StringTable, CellsSurviveEvictionWithOnePageOfRam) {
    // Cell sizes that fill a page exactly, leave a gap at its end, and pack thousands.
    for (Shape shape : {Shape{300, 6, 256}, Shape{97, 5, 300}, Shape{400, 37, 7}}) {
        SCOPED_TRACE(testing::Message()
                     << shape.Rows << " x " << shape.Columns << " x " << shape.CellSize);
        TempDir dir;
        std::string swap = dir / "t.vxa";
        StringTable *table = nullptr;
        // A page is 64 cells of 256 bytes, 16384 bytes. The shapes need 29, 9 and 7 pages: of the
        // 300-byte cells, 54 fit in a page with 184 bytes left over, so 485 cells take 9 pages.
        CreateStringTable(table, shape.Rows, shape.Columns, shape.CellSize, swap, OnePage);
        ASSERT_NE(table, nullptr);

        int cells = shape.Rows * shape.Columns;
        int step = 7919;
        // A step with no factor in common with the cell count makes k * step, taken modulo cells,
        // reach each cell exactly once, in an order that jumps between pages.
        while (std::gcd(step, cells) != 1)
            ++step;
        // With 300 x 6 cells, k = 1 gives 7919 % 1800 = 719, which is row 120, column 5: rows
        // count from 1, columns from 0.
        auto rowOf = [&](int k) { return (k * step) % cells / shape.Columns + 1; };
        auto columnOf = [&](int k) { return (k * step) % cells % shape.Columns; };
        auto passOf = [](int row, int column) { return (row + column) % 3 == 0 ? 2 : 1; };

        for (int r = 1; r <= shape.Rows; ++r)
            for (int c = 0; c < shape.Columns; ++c)
                SetTableCell(table, r, c, PatternCell(shape.CellSize, r, c, 1).data());
        // Pages read back from the swap file and changed again must be written anew.
        for (int k = 0; k < cells; ++k) {
            int r = rowOf(k), c = columnOf(k);
            if (passOf(r, c) == 2)
                SetTableCell(table, r, c, PatternCell(shape.CellSize, r, c, 2).data());
        }
        int wrong = 0;
        for (int k = cells - 1; k >= 0; --k) {
            int r = rowOf(k), c = columnOf(k);
            if (ReadCell(table, shape.CellSize, r, c) !=
                PatternCell(shape.CellSize, r, c, passOf(r, c))) {
                if (++wrong <= 3) ADD_FAILURE() << "cell row " << r << " column " << c;
            }
        }
        EXPECT_EQ(wrong, 0);
        // Checked before the table goes, because disposing with true erases the file. Without this
        // the test could pass with the whole table kept in RAM.
        EXPECT_GT(std::filesystem::file_size(swap), 0u) << "no page went to the swap file";
        DisposeStringTable(table, true);
        EXPECT_EQ(table, nullptr);
    }
}

TEST(StringTable, NeverWrittenCellsReadAsZeros) {
    TempDir dir;
    StringTable *table = nullptr;
    CreateStringTable(table, 200, 6, 256, dir / "t.vxa", OnePage);
    const std::vector<std::uint8_t> zeros(256, 0);
    SetTableText(table, 1, 0, "first");
    EXPECT_EQ(ReadCell(table, 256, 1, 1), zeros) << "beside a written cell";
    // Row 193 column 0 begins page 18, where row 1 column 0 begins page 0: the
    // one RAM page must not lend it the first page's bytes.
    EXPECT_EQ(ReadCell(table, 256, 193, 0), zeros) << "on a page never touched";
    EXPECT_EQ(GetTableText(table, 193, 0), "");
    // The read-only page leaves RAM for the first one and comes back empty.
    EXPECT_EQ(GetTableText(table, 1, 0), "first");
    EXPECT_EQ(ReadCell(table, 256, 193, 0), zeros) << "after eviction";
    EXPECT_EQ(GetTableText(table, 1, 0), "first");
    DisposeStringTable(table, true);
}

TEST(StringTable, TextCellsAreShortStringsCutToTheCell) {
    TempDir dir;
    StringTable *table = nullptr;
    CreateStringTable(table, 4, 2, 10, dir / "small.vxa", OnePage);
    // A 10-byte cell is a length byte and up to 9 characters, so 12 letters are cut to 9 and must
    // not run on into the next cell.
    SetTableText(table, 1, 0, "abcdefghijkl");
    EXPECT_EQ(GetTableText(table, 1, 0), "abcdefghi");
    EXPECT_EQ(ReadCell(table, 10, 1, 0)[0], 9);
    EXPECT_EQ(ReadCell(table, 10, 1, 1), std::vector<std::uint8_t>(10, 0)) << "the next cell";

    // A shorter text leaves the bytes behind its length as they were.
    SetTableText(table, 2, 1, "abcdef");
    SetTableText(table, 2, 1, "xy");
    // The length drops to 2 and x and y replace a and b; c to f stay from the longer text, and the
    // last three bytes were never written.
    std::vector<std::uint8_t> expected = {2, 'x', 'y', 'c', 'd', 'e', 'f', 0, 0, 0};
    EXPECT_EQ(ReadCell(table, 10, 2, 1), expected);

    // A length byte beyond the cell gives what the cell holds.
    std::vector<std::uint8_t> raw = {200, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
    SetTableCell(table, 4, 1, raw.data());
    EXPECT_EQ(GetTableText(table, 4, 1), "ABCDEFGHI");
    DisposeStringTable(table, true);

    CreateStringTable(table, 2000, 6, 256, dir / "big.vxa", OnePage);
    SetTableText(table, 2000, 5, std::string(300, 'z'));
    EXPECT_EQ(GetTableText(table, 2000, 5), std::string(255, 'z'));
    DisposeStringTable(table, true);
}

TEST(StringTable, LastPageOfTheLargestTableIsAddressable) {
    // One cell per page and 65536 pages: the last page has index 65535.
    TempDir dir;
    StringTable *table = nullptr;
    CreateStringTable(table, 32768, 2, StringTablePageBytes, dir / "t.vxa", OnePage);
    SetTableText(table, 32768, 1, "last");
    // Storing into the first page pushes the last one out to the swap file, so the next read has
    // to find page 65535 there. Page numbers confused with each other would show as a wrong text.
    SetTableText(table, 1, 0, "first");
    EXPECT_EQ(GetTableText(table, 32768, 1), "last");
    EXPECT_EQ(GetTableText(table, 1, 0), "first");
    DisposeStringTable(table, true);
}

TEST(StringTable, SwapFileLivesWithTheTable) {
    TempDir dir;
    std::string swap = dir / "filer.vxa";
    std::ofstream(swap) << "an old swap file";
    StringTable *table = nullptr;
    CreateStringTable(table, 2000, 6, 256, swap, OnePage);
    mode_t mode = 0;
    ASSERT_TRUE(IsRegularFile(swap, &mode));
    EXPECT_EQ(mode, 0600u);
    EXPECT_EQ(FileContents(swap), "") << "the old file is replaced";
    DisposeStringTable(table, true);
    EXPECT_FALSE(std::filesystem::exists(swap));

    CreateStringTable(table, 2000, 6, 256, swap, OnePage);
    SetTableText(table, 1, 0, "kept");
    // Row 2000 is on another page, so with one page of RAM the first page is written to the file,
    // which is then kept and not empty.
    SetTableText(table, 2000, 0, "evicts the first page");
    DisposeStringTable(table, false);
    EXPECT_TRUE(IsRegularFile(swap));
    EXPECT_GT(std::filesystem::file_size(swap), 0u);
}

// A look from outside tells a swap file in use from one left behind.
TEST(StringTable, ItsSwapFileIsHeldWhileTheTableLives) {
    TempDir dir;
    const std::string swap = dir / "filer.vxa";
    EXPECT_EQ(LookAtSwapFile(swap), SwapFileUse::None);
    StringTable *table = nullptr;
    CreateStringTable(table, 2000, 6, 256, swap, OnePage);
    EXPECT_EQ(LookAtSwapFile(swap), SwapFileUse::InUse);
    DisposeStringTable(table, false);
    EXPECT_EQ(LookAtSwapFile(swap), SwapFileUse::Left);
    // Any other holder of the lock counts as well.
    const int other = ::open(swap.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // The descriptor belongs to this same process, yet the look must report it: a hold within the
    // asking process counts too. Closing the descriptor ends the hold.
    HoldSwapFile(other);
    EXPECT_EQ(LookAtSwapFile(swap), SwapFileUse::InUse);
    ::close(other);
    EXPECT_EQ(LookAtSwapFile(swap), SwapFileUse::Left);
}

TEST(StringTable, SymbolicLinkAtTheSwapNameIsNotFollowed) {
    for (bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "link to a file" : "dangling link");
        TempDir dir;
        std::string target = dir / "precious";
        std::string swap = dir / "filer.vxa";
        if (targetExists) std::ofstream(target) << "keep me";
        std::filesystem::create_symlink(target, swap);

        StringTable *table = nullptr;
        CreateStringTable(table, 2000, 6, 256, swap, OnePage);
        // Rows 50 apart are 300 cells apart, more than four pages, so each write after the first
        // forces a page out. Data really reaches the swap file, and would reach the target if the
        // link were followed.
        for (int r = 1; r <= 2000; r += 50)
            SetTableText(table, r, 0, "swapped out");
        DisposeStringTable(table, false);

        EXPECT_TRUE(IsRegularFile(swap)) << "the link gave way to a file of the table's own";
        if (targetExists)
            EXPECT_EQ(FileContents(target), "keep me");
        else
            EXPECT_FALSE(std::filesystem::exists(target)) << "nothing made through the link";
    }
}

// Runs body in a child on the scripted terminal: a stop of the table ends only
// the child, and the lines it wrote come back in the final screen.
ScenarioResult RunTable(const TempDir &dir, const std::function<void()> &body) {
    return RunScenario(dir.Path, {}, body);
}

// A write that would take the file past bytes fails (EFBIG) instead of killing
// the child; gives the limit it replaces.
rlim_t LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    rlim_t old = limit.rlim_cur;
    // Only the soft limit moves; the hard one stays, so the old value can be set again later
    // without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    return old;
}

// Ten rows of 64 cells of 256 bytes: row r is page r - 1.
void CreatePageRows(StringTable *&table, int ramPages) {
    CreateStringTable(table, 10, 64, 256, "t.vxa", ramPages * OnePage);
}

TEST(StringTable, LeastRecentlyUsedPageLeavesRam) {
    TempDir dir;
    ScenarioResult r = RunTable(dir, [] {
        StringTable *table = nullptr;
        CreatePageRows(table, 2);
        SetTableText(table, 1, 0, "A");
        SetTableText(table, 2, 0, "B");
        // This read makes page 0 the more recently used one, although it was written first, so
        // storing C has to evict page 1.
        GetTableText(table, 1, 0);
        SetTableText(table, 3, 0, "C"); // B is the least recently used
        // With the swap file emptied, only pages still in RAM can be read.
        if (truncate("t.vxa", 0) != 0) EndProgram(3);
        WriteLine(GetTableText(table, 1, 0));
        WriteLine(GetTableText(table, 3, 0));
    });
    ASSERT_EQ(r.ExitCode, ScenarioReturned) << ScreenPicture(r.Last());
    EXPECT_EQ(TextAt(r.Last(), 1, 1, 2), "A ");
    EXPECT_EQ(TextAt(r.Last(), 1, 2, 2), "C ");
}

TEST(StringTable, UnchangedPageIsNotWrittenAgain) {
    TempDir dir;
    ScenarioResult r = RunTable(dir, [] {
        StringTable *table = nullptr;
        CreatePageRows(table, 1);
        SetTableText(table, 1, 0, "A");
        SetTableText(table, 2, 0, "B");
        GetTableText(table, 1, 0);     // B out, A back unchanged
        rlim_t old = LimitFileSize(0); // no write can succeed
        // Both reads replace a page that has not changed since it was brought in. Writing it out
        // anyway would fail at the limit and stop the child.
        std::string b = GetTableText(table, 2, 0);
        std::string a = GetTableText(table, 1, 0);
        LimitFileSize(old); // the final screen is recorded to a file
        WriteLine(b);
        WriteLine(a);
    });
    ASSERT_EQ(r.ExitCode, ScenarioReturned) << ScreenPicture(r.Last());
    EXPECT_EQ(TextAt(r.Last(), 1, 1, 2), "B ");
    EXPECT_EQ(TextAt(r.Last(), 1, 2, 2), "A ");
}

// Closes the table's descriptor of the swap file, found among the open ones.
void CloseSwapBehindTable(const std::string &name) {
    // The links under /proc/self/fd give absolute paths, so the name has to be made absolute and
    // free of links before the two can be equal.
    std::filesystem::path swap = std::filesystem::canonical(name);
    std::vector<int> found;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == swap)
            found.push_back(std::stoi(entry.path().filename().string()));
    }
    for (int fd : found)
        close(fd);
}

struct ErrorCase {
    const char *Name;
    std::function<void()> Body;
    const char *Message;
};

std::function<void()> Create(int rows, int columns, int cellSize, std::int32_t budget,
                             std::string swap = "t.vxa") {
    // The arguments are captured by value because the body runs later, in the child, after this
    // call has returned. Nothing is created until then.
    return [=] {
        StringTable *table;
        CreateStringTable(table, rows, columns, cellSize, swap, budget);
    };
}

// Runs use on a table of page rows with ramPages pages of RAM.
std::function<void()> OnPageRows(int ramPages, void (*use)(StringTable *)) {
    return [=] {
        StringTable *table;
        CreatePageRows(table, ramPages);
        use(table);
    };
}

TEST(StringTable, FailuresStopWithTheirMessage) {
    // Limits are tried just past their edge. 32769 rows of two page-sized cells make 65538 pages,
    // beyond the 65536 that page numbers 0 to 65535 cover; a budget of 16383 bytes holds no whole
    // page.
    const std::vector<ErrorCase> cases = {
        {"no rows", Create(0, 6, 256, OnePage), "Invalid row or column limit"},
        {"no columns", Create(2000, 0, 256, OnePage), "Invalid row or column limit"},
        {"empty cells", Create(2000, 6, 0, OnePage), "Invalid element size"},
        {"cell larger than a page", Create(10, 1, StringTablePageBytes + 1, OnePage),
         "Invalid element size"},
        {"one page more than a page index holds", Create(32769, 2, StringTablePageBytes, OnePage),
         "Invalid page index size"},
        {"budget a byte short of a page", Create(2000, 6, 256, OnePage - 1),
         "Number of in-RAM pages less than 1"},
        {"negative budget", Create(2000, 6, 256, -1), "Number of in-RAM pages less than 1"},
        {"directory at the swap name",
         [] {
             mkdir("t.vxa", 0700);
             Create(2000, 6, 256, OnePage)();
         },
         "File creation error"},
        {"swap name in a missing directory", Create(2000, 6, 256, OnePage, "none/t.vxa"),
         "File creation error"},
        {"row 0", OnPageRows(1, [](StringTable *t) { GetTableText(t, 0, 0); }),
         "Row index out of range"},
        {"row past the table", OnPageRows(1, [](StringTable *t) { SetTableText(t, 11, 0, "x"); }),
         "Row index out of range"},
        {"column past the table",
         OnPageRows(1,
                    [](StringTable *t) {
                        // Row 10 is the last valid row, so what is refused is column 64, one past
                        // the last column, 63.
                        std::uint8_t cell[256];
                        GetTableCell(t, 10, 64, cell);
                    }),
         "Column index out of range"},
        {"swap file cannot grow",
         OnPageRows(1,
                    [](StringTable *t) {
                        LimitFileSize(2 * OnePage); // room for pages 0 and 1
                        // Each row needs a new page. Rows 2 and 3 push out pages 0 and 1, which
                        // fill the 32768 bytes allowed; row 4 pushes out page 2, and that write
                        // fails.
                        for (int row = 1; row <= 4; ++row)
                            SetTableText(t, row, 0, "x");
                    }),
         "File write error"},
        {"swap file cut short",
         OnPageRows(1,
                    [](StringTable *t) {
                        SetTableText(t, 1, 0, "x");
                        SetTableText(t, 2, 0, "y");
                        GetTableText(t, 1, 0); // page 1 out, page 0 back unchanged
                        // Half of page 1 gone; bringing it in writes nothing that could mend it.
                        if (truncate("t.vxa", OnePage + OnePage / 2) != 0) EndProgram(3);
                        // The file now ends 8192 bytes into page 1, so reading that page back
                        // comes up short.
                        GetTableText(t, 2, 0);
                    }),
         "File read error"},
        {"swap file closed behind the table",
         OnPageRows(1,
                    [](StringTable *t) {
                        CloseSwapBehindTable("t.vxa");
                        // Disposing closes a descriptor that is already closed, and the error from
                        // that is what gets reported.
                        DisposeStringTable(t, true);
                    }),
         "Error while closing file"},
#ifdef VFEDIT_FAULT_SEAM
        {"no memory for the table",
         [] {
             // The number picks which of the following allocations fails: 1 is the table itself,
             // and in the next case 2 is its page directory.
             ArmTableAllocationFault(1);
             Create(2000, 6, 256, OnePage)();
         },
         "Insufficient memory to allocate array"},
        {"no memory for its page directory",
         [] {
             ArmTableAllocationFault(2);
             Create(2000, 6, 256, OnePage)();
         },
         "Insufficient memory to allocate array"},
        {"no memory for a page",
         OnPageRows(2,
                    [](StringTable *t) {
                        SetTableText(t, 1, 0, "x");
                        // Armed after row 1 has its page, so the failing request is the page for
                        // row 2. Two pages of RAM are allowed, since with one the second row would
                        // evict the first instead of adding a page.
                        ArmTableAllocationFault(1);
                        SetTableText(t, 2, 0, "y");
                    }),
         "Insufficient memory to allocate array"},
#endif
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        // Each case gets a directory and a child of its own, so a leftover t.vxa or a lowered file
        // limit cannot reach the next one.
        ScenarioResult r = RunTable(dir, c.Body);
        EXPECT_EQ(r.ExitCode, 1);
        const ScreenSnapshot &end = r.Last();
        EXPECT_EQ(end.Kind, SnapshotProgramEnd);
        std::string line = c.Message;
        line.resize(ScreenWidth, ' ');
        EXPECT_EQ(RowText(end, 1), line) << ScreenPicture(end);
        EXPECT_EQ(end.CursorX, 1);
        EXPECT_EQ(end.CursorY, 2) << "a line end follows the message";
    }
}

} // namespace
