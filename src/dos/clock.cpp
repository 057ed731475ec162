/*
 * Gives the local date and time of day, both by way of LocalNow, which reads the system clock or,
 * once SetClockForTests has run, the moment held in Test.
 */
#include "dos/clock.h"

namespace {

struct TestClock {
    bool On = false;
    std::time_t Now = 0;
    int Step = 0;
};

TestClock Test;

std::tm LocalNow(bool timeRead) {
    std::time_t now = std::time(nullptr);
    if (Test.On) {
        now = Test.Now;
        // Stepping after the copy makes the first reading the set moment itself: set to 10:00:00
        // with a step of 5, time reads give 10:00:00, then 10:00:05.
        if (timeRead) Test.Now += Test.Step;
    }
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

void GetDosDate(int &year, int &month, int &day) {
    std::tm now = LocalNow(false);
    year = now.tm_year + 1900;
    month = now.tm_mon + 1;
    day = now.tm_mday;
}

void GetDosTime(int &hour, int &minute, int &second) {
    std::tm now = LocalNow(true);
    hour = now.tm_hour;
    minute = now.tm_min;
    second = now.tm_sec;
}

void SetClockForTests(int year, int month, int day, int hour, int minute, int second,
                      int stepSeconds) {
    Test.On = true;
    Test.Now = LocalMoment(year, month, day, hour, minute, second);
    Test.Step = stepSeconds;
}

void UseSystemClock() {
    Test.On = false;
}

std::time_t LocalMoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value makes mktime work out daylight saving for that date; 0 would put summer
    // times an hour off.
    local.tm_isdst = -1;
    return std::mktime(&local);
}
