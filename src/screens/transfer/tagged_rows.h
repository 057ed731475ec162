// The tagged rows of the open file list. The tags are read from FileTable in
// one go before an operation touches a file, so that no table access — which
// stops the program on its own failures, without a clean-up — falls between
// the steps of a move or a deletion.
#pragma once

#include <cstdint>
#include <vector>

// Rows 1..FileCount whose tag is exactly "TRUE", ascending.
std::vector<std::uint16_t> TaggedRows();
