#include "transfer/delete_entries.h"

// Deletion arrives with the transfer screens; until then nothing is removed.
void DeleteTaggedEntries(bool) {}
