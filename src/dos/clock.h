// The clock: today's date and the time of day in local time. Tests set it.
#pragma once

#include <ctime>

void GetDosDate(int &year, int &month, int &day);
void GetDosTime(int &hour, int &minute, int &second);

// From now on the clock starts at the given local time and moves on by
// stepSeconds at every reading of the time (dates read do not move it).
void SetClockForTests(int year, int month, int day, int hour, int minute, int second,
                      int stepSeconds);
void UseSystemClock();

// The moment of a local calendar date and time (daylight saving as it falls).
std::time_t LocalMoment(int year, int month, int day, int hour, int minute, int second);
