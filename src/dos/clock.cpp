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
    std::tm start{};
    start.tm_year = year - 1900;
    start.tm_mon = month - 1;
    start.tm_mday = day;
    start.tm_hour = hour;
    start.tm_min = minute;
    start.tm_sec = second;
    start.tm_isdst = -1;
    Test.On = true;
    Test.Now = std::mktime(&start);
    Test.Step = stepSeconds;
}

void UseSystemClock() { Test.On = false; }
