// Adding entries for the DOS files of an area's directory that have none.
#pragma once

#include <cstdint>
#include <string>

// SearchPath is the area's FilePath followed by "\*.*".
void AddOfflineFiles(const std::string &searchPath, std::uint16_t area);
