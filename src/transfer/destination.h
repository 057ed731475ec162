// The destination choice of a move: a conference pick, then that conference's
// areas; choosing an area runs the move.
#pragma once

// MoveOffline false: the tagged files of the file list move with their entries;
// true: the entries of missing files move out of every tagged area.
void PickDestinationConference(bool moveOffline);
