/*
 * Checks that a clock set by hand moves on when its time is read but not when its date is, and
 * that the system clock can be put back. Both tests leave the system clock in use.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "dos/clock.h"

namespace {

struct Reading {
    int A, B, C;
    bool operator==(const Reading &) const = default;
};

Reading Date() {
    Reading r{};
    GetDosDate(r.A, r.B, r.C);
    return r;
}

Reading Time() {
    Reading r{};
    GetDosTime(r.A, r.B, r.C);
    return r;
}

TEST(Clock, TestClockMovesOnAtEveryTimeReading) {
    // The last argument is the step in seconds: two time readings take 23:59:58 to midnight and
    // the leap day to 1 March.
    SetClockForTests(2024, 2, 29, 23, 59, 58, 1);
    EXPECT_EQ(Date(), (Reading{2024, 2, 29}));
    EXPECT_EQ(Date(), (Reading{2024, 2, 29}));
    EXPECT_EQ(Time(), (Reading{23, 59, 58}));
    EXPECT_EQ(Date(), (Reading{2024, 2, 29}));
    EXPECT_EQ(Time(), (Reading{23, 59, 59}));
    // That reading moved the clock on past midnight.
    EXPECT_EQ(Date(), (Reading{2024, 3, 1}));
    EXPECT_EQ(Time(), (Reading{0, 0, 0}));
    UseSystemClock();
}

TEST(Clock, SystemClockGivesTheLocalDate) {
    // A date long past, so a UseSystemClock without effect would fail the comparison.
    SetClockForTests(1999, 1, 1, 0, 0, 0, 0);
    UseSystemClock();
    std::time_t now = std::time(nullptr);
    std::tm before{}, after{};
    localtime_r(&now, &before);
    Reading date = Date();
    now = std::time(nullptr);
    localtime_r(&now, &after);
    // Midnight may pass between the readings.
    EXPECT_TRUE(date == (Reading{before.tm_year + 1900, before.tm_mon + 1, before.tm_mday}) ||
                date == (Reading{after.tm_year + 1900, after.tm_mon + 1, after.tm_mday}));
}

} // namespace
