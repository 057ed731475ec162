/*
 * Keeps the list mode between lists, starting with 0, by date.
 */
#include "filebase/file_list.h"

std::uint16_t ListMode = 0;
