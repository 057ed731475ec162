/*
 * Gathers the tagged row numbers in one pass over the list.
 */
#include "screens/transfer/tagged_rows.h"

#include "board/data_file.h"
#include "board/file_table.h"

std::vector<std::uint16_t> TaggedRows() {
    std::vector<std::uint16_t> rows;
    // Being 32-bit, r steps past a 16-bit FileCount without wrapping.
    for (std::int32_t r = 1; r <= FileCount; ++r)
        if (FileRowTagged(static_cast<std::uint16_t>(r)))
            rows.push_back(static_cast<std::uint16_t>(r));
    return rows;
}
