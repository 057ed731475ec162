#include "transfer/destination.h"

// The destination choice arrives with the moves; until then nothing moves.
void PickDestinationConference(bool) {}
