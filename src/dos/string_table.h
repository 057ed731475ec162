// The virtual string table: a two-dimensional table of fixed-size cells (in this
// program 256 bytes, a whole short string each) larger than memory. Cells live in
// pages; at most the RAM budget's worth of pages is kept in memory and the others
// are written to the table's swap file. Rows count from 1, columns from 0.
// A cell never written reads as zero bytes; a cell whose page is in RAM is read
// and written by a copy, without a system call, so a pick list may ask for its
// rows at every key.
//
// Nothing here returns a failure: each one stops the program with its message
// and exit code 1 (host/program_stop.h) (messages as listed in
// string_table.cpp); so does a row or column outside the table. The swap file is
// made when the table is created — an old file of that name is unlinked first and
// the new one made with O_EXCL, mode 0600, so a symbolic link standing in its
// place is never followed — and held by a lock while the table exists
// (swap_lock.h) — and erased by DisposeStringTable when asked to. A
// stop of the program leaves it behind; an end that nobody chose (a signal, a
// lost terminal) erases it first with EraseOpenSwapFiles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct StringTable;

// Bytes per page; a table created with a budget of this many bytes keeps one
// page in RAM.
constexpr std::int32_t StringTablePageBytes = 16384;

void InitStringTables(); // clears the service's last error

// The memory the system reports available, as a 32-bit byte count.
std::int32_t FreeHeap();

// The budget is capped to nine tenths of FreeHeap.
void CreateStringTable(StringTable *&table, std::uint16_t rows, std::uint16_t columns,
                       std::uint16_t cellSize, std::string_view swapFile, std::int32_t ramBudget);
// Copies the cell's bytes into / out of cell (cellSize bytes).
void GetTableCell(StringTable *table, std::uint16_t row, std::uint16_t column, void *cell);
void SetTableCell(StringTable *table, std::uint16_t row, std::uint16_t column, const void *cell);
void DisposeStringTable(StringTable *&table, bool eraseSwapFile);
// Erases the swap file of every table not yet disposed; the tables stay usable
// until the program ends, which is what follows.
void EraseOpenSwapFiles();

#ifdef VFEDIT_FAULT_SEAM
// Test builds only: the Nth memory allocation of the service from now (a table's
// records or one of its RAM pages) fails; 0 disarms.
void ArmTableAllocationFault(int allocation);
#endif

// A cell read or written as the short string it holds (cells of 256 bytes).
std::string GetTableText(StringTable *table, std::uint16_t row, std::uint16_t column);
void SetTableText(StringTable *table, std::uint16_t row, std::uint16_t column,
                  std::string_view text);
