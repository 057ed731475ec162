#include "dos/string_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "host/program_stop.h"
#include "host/swap_lock.h"

namespace {

enum TableError : int {
    TableOk = 0,
    ErrRowColumnLimit,
    ErrElementSize,
    ErrPageSize,
    ErrPageIndexSize,
    ErrRamPages,
    ErrNoMemory,
    ErrFileCreation,
    ErrFileWrite,
    ErrFileRead,
    ErrFileClose,
    ErrRowIndex,
    ErrColumnIndex,
};

// Every message of the service, by its error code.
constexpr const char *TableMessages[] = {
    "",
    "Invalid row or column limit",
    "Invalid element size",
    "Invalid page size",
    "Invalid page index size",
    "Number of in-RAM pages less than 1",
    "Insufficient memory to allocate array",
    "File creation error",
    "File write error",
    "File read error",
    "Error while closing file",
    "Row index out of range",
    "Column index out of range",
};
static_assert(sizeof TableMessages / sizeof TableMessages[0] == ErrColumnIndex + 1);

// A RAM page holds a 16-bit page index, so a table has at most this many pages.
constexpr std::int64_t MaxTablePages = 65536;

struct PageEntry {
    std::int32_t Slot = -1; // RAM page holding it, -1 when not in RAM
    bool OnSwap = false;    // written to the swap file at least once
};

struct RamPage {
    std::uint8_t *Bytes = nullptr;
    std::uint16_t Page = 0;
    bool Dirty = false;
    std::uint64_t LastUse = 0;
};

int LastTableError = TableOk;

#ifdef VFEDIT_FAULT_SEAM
int AllocationsToFault = 0;
#endif

bool AllocationRefused() {
#ifdef VFEDIT_FAULT_SEAM
    return AllocationsToFault > 0 && --AllocationsToFault == 0;
#else
    return false;
#endif
}

[[noreturn]] void StopTable(TableError error) {
    LastTableError = error;
    StopWithMessage(TableMessages[error]);
}

template <typename T> T *AllocateArray(std::size_t count) {
    return AllocationRefused() ? nullptr : new (std::nothrow) T[count]();
}

// Left unset: a page is always filled, from the swap file or with zeros, when
// it is brought in.
std::uint8_t *AllocatePage(std::size_t bytes) {
    return AllocationRefused() ? nullptr : new (std::nothrow) std::uint8_t[bytes];
}

} // namespace

struct StringTable {
    std::uint16_t Rows, Columns, CellSize;
    std::uint32_t CellsPerPage, PageBytes, PageCount;
    PageEntry *Pages; // one per page of the table
    RamPage *Ram;     // RamLimit entries, the first RamUsed of them holding a page
    std::int32_t RamLimit, RamUsed;
    std::uint64_t Clock; // counts page uses, for choosing the least recently used
    int Fd;
    std::string SwapName;
};

namespace {

// The tables made and not yet disposed, whose swap files are in use.
std::vector<StringTable *> LiveTables;

off_t SwapOffset(const StringTable *table, std::uint32_t page) {
    return static_cast<off_t>(page) * table->PageBytes;
}

void WriteSwapPage(StringTable *table, const RamPage &ram) {
    const std::uint8_t *p = ram.Bytes;
    std::size_t left = table->PageBytes;
    off_t at = SwapOffset(table, ram.Page);
    while (left > 0) {
        ssize_t n = ::pwrite(table->Fd, p, left, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) StopTable(ErrFileWrite);
        p += n;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
}

void ReadSwapPage(StringTable *table, std::uint32_t page, std::uint8_t *bytes) {
    std::size_t left = table->PageBytes;
    off_t at = SwapOffset(table, page);
    while (left > 0) {
        ssize_t n = ::pread(table->Fd, bytes, left, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) StopTable(ErrFileRead); // a page once written is whole in the file
        bytes += n;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
}

// A RAM page free for another page: a new one while the budget allows,
// otherwise the least recently used one, written out first if it changed.
std::int32_t FreeRamPage(StringTable *table) {
    if (table->RamUsed < table->RamLimit) {
        RamPage &ram = table->Ram[table->RamUsed];
        ram.Bytes = AllocatePage(table->PageBytes);
        if (!ram.Bytes) StopTable(ErrNoMemory);
        return table->RamUsed++;
    }
    std::int32_t victim = 0;
    for (std::int32_t i = 1; i < table->RamUsed; ++i)
        if (table->Ram[i].LastUse < table->Ram[victim].LastUse) victim = i;
    RamPage &ram = table->Ram[victim];
    PageEntry &old = table->Pages[ram.Page];
    if (ram.Dirty) {
        WriteSwapPage(table, ram);
        old.OnSwap = true;
    }
    old.Slot = -1;
    return victim;
}

RamPage &BringInPage(StringTable *table, std::uint32_t page) {
    PageEntry &entry = table->Pages[page];
    if (entry.Slot < 0) {
        std::int32_t slot = FreeRamPage(table);
        RamPage &ram = table->Ram[slot];
        if (entry.OnSwap)
            ReadSwapPage(table, page, ram.Bytes);
        else
            std::memset(ram.Bytes, 0, table->PageBytes);
        ram.Page = static_cast<std::uint16_t>(page);
        ram.Dirty = false;
        entry.Slot = slot;
    }
    RamPage &ram = table->Ram[entry.Slot];
    ram.LastUse = ++table->Clock;
    return ram;
}

// The cell's bytes in RAM; valid until the next call on the table.
std::uint8_t *CellBytes(StringTable *table, std::uint16_t row, std::uint16_t column,
                        bool changing) {
    if (row < 1 || row > table->Rows) StopTable(ErrRowIndex);
    if (column >= table->Columns) StopTable(ErrColumnIndex);
    std::uint64_t cell = std::uint64_t(row - 1) * table->Columns + column;
    RamPage &ram = BringInPage(table, static_cast<std::uint32_t>(cell / table->CellsPerPage));
    if (changing) ram.Dirty = true;
    return ram.Bytes + (cell % table->CellsPerPage) * table->CellSize;
}

std::int64_t ReadMemAvailable() {
    std::FILE *info = std::fopen("/proc/meminfo", "r");
    if (!info) return -1;
    char line[256];
    long long kilobytes = -1;
    while (std::fgets(line, sizeof line, info))
        if (std::sscanf(line, "MemAvailable: %lld kB", &kilobytes) == 1) break;
    std::fclose(info);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

} // namespace

#ifdef VFEDIT_FAULT_SEAM
void ArmTableAllocationFault(int allocation) {
    AllocationsToFault = allocation;
}
#endif

void InitStringTables() {
    LastTableError = TableOk;
}

std::int32_t FreeHeap() {
    std::int64_t bytes = ReadMemAvailable();
    if (bytes < 0) {
        long pages = ::sysconf(_SC_AVPHYS_PAGES);
        long pageSize = ::sysconf(_SC_PAGESIZE);
        bytes = pages > 0 && pageSize > 0 ? std::int64_t(pages) * pageSize : 0;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(bytes, 0, INT32_MAX));
}

void CreateStringTable(StringTable *&table, std::uint16_t rows, std::uint16_t columns,
                       std::uint16_t cellSize, std::string_view swapFile, std::int32_t ramBudget) {
    if (rows == 0 || columns == 0) StopTable(ErrRowColumnLimit);
    if (cellSize == 0 || cellSize > StringTablePageBytes) StopTable(ErrElementSize);
    // Pages hold whole cells, so no cell is ever split between two pages. With
    // the cell size checked this always holds; the check keeps a change of the
    // page size from slipping past.
    std::uint32_t cellsPerPage = StringTablePageBytes / cellSize;
    std::uint32_t pageBytes = cellsPerPage * cellSize;
    if (pageBytes == 0 || pageBytes > std::uint32_t(StringTablePageBytes)) StopTable(ErrPageSize);
    std::uint64_t cells = std::uint64_t(rows) * columns;
    std::uint64_t pageCount = (cells + cellsPerPage - 1) / cellsPerPage;
    if (pageCount > std::uint64_t(MaxTablePages)) StopTable(ErrPageIndexSize);
    std::int64_t budget = std::min<std::int64_t>(ramBudget, std::int64_t(FreeHeap()) * 9 / 10);
    std::int64_t ramPages = budget < 0 ? 0 : budget / pageBytes;
    if (ramPages < 1) StopTable(ErrRamPages);
    ramPages = std::min<std::int64_t>(ramPages, std::int64_t(pageCount));

    StringTable *made = AllocationRefused() ? nullptr : new (std::nothrow) StringTable();
    if (!made) StopTable(ErrNoMemory);
    made->Rows = rows;
    made->Columns = columns;
    made->CellSize = cellSize;
    made->CellsPerPage = cellsPerPage;
    made->PageBytes = pageBytes;
    made->PageCount = static_cast<std::uint32_t>(pageCount);
    made->RamLimit = static_cast<std::int32_t>(ramPages);
    made->RamUsed = 0;
    made->Clock = 0;
    made->Pages = AllocateArray<PageEntry>(made->PageCount);
    made->Ram = AllocateArray<RamPage>(static_cast<std::size_t>(made->RamLimit));
    if (!made->Pages || !made->Ram) StopTable(ErrNoMemory);

    made->SwapName.assign(swapFile);
    // Unlinking removes a symbolic link itself, and O_EXCL refuses one planted
    // after that, so the swap file is always a new file of our own.
    if (::unlink(made->SwapName.c_str()) != 0 && errno != ENOENT) StopTable(ErrFileCreation);
    made->Fd =
        ::open(made->SwapName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made->Fd < 0) StopTable(ErrFileCreation);
    HoldSwapFile(made->Fd); // a look from outside tells it is in use
    LiveTables.push_back(made);
    table = made;
}

void GetTableCell(StringTable *table, std::uint16_t row, std::uint16_t column, void *cell) {
    std::memcpy(cell, CellBytes(table, row, column, false), table->CellSize);
}

void SetTableCell(StringTable *table, std::uint16_t row, std::uint16_t column, const void *cell) {
    std::memcpy(CellBytes(table, row, column, true), cell, table->CellSize);
}

void DisposeStringTable(StringTable *&table, bool eraseSwapFile) {
    if (!table) return;
    std::erase(LiveTables, table);
    if (::close(table->Fd) != 0) StopTable(ErrFileClose);
    if (eraseSwapFile && ::unlink(table->SwapName.c_str()) != 0 && errno != ENOENT)
        StopTable(ErrFileClose);
    for (std::int32_t i = 0; i < table->RamUsed; ++i)
        delete[] table->Ram[i].Bytes;
    delete[] table->Ram;
    delete[] table->Pages;
    delete table;
    table = nullptr;
}

void EraseOpenSwapFiles() {
    for (StringTable *table : LiveTables)
        ::unlink(table->SwapName.c_str());
}

std::string GetTableText(StringTable *table, std::uint16_t row, std::uint16_t column) {
    const std::uint8_t *cell = CellBytes(table, row, column, false);
    std::size_t length = std::min<std::size_t>(cell[0], table->CellSize - 1u);
    return std::string(reinterpret_cast<const char *>(cell + 1), length);
}

void SetTableText(StringTable *table, std::uint16_t row, std::uint16_t column,
                  std::string_view text) {
    std::uint8_t *cell = CellBytes(table, row, column, true);
    std::size_t length = std::min<std::size_t>({text.size(), table->CellSize - 1u, 255u});
    cell[0] = static_cast<std::uint8_t>(length);
    std::memcpy(cell + 1, text.data(), length);
}
