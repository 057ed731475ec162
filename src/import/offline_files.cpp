#include "import/offline_files.h"

// The offline import arrives with its own screen; until then it comes straight back.
void AddOfflineFiles(const std::string &, std::uint16_t) {}
