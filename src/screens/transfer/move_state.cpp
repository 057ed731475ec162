/*
 * Starting values shared by the destination choice and the moves.
 */
#include "screens/transfer/move_state.h"

bool MoveDone = false;
ListCheck MoveCheck = ListCheck::Passed;
std::uint16_t DestConference = 1;
std::uint16_t DestArea = 1;
