/*
 * Checks three clocks and one setting reader. The stepped clock moves only through Advance, the
 * system clock follows the TZ variable, and the scaled clock multiplies the time that passes on
 * the wall clock it reads. ClockSpeedFactor turns a setting text into that factor.
 */
#include "platform/Clock.h"

#include "EnvGuard.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace vantrel;
using vantrel::test::TEnvGuard;

TEST(TSteppedClock, MovesOnlyWhenAdvanced)
{
    TLocalDateTime start;
    start.Year = 2024;
    start.Month = 12;
    start.Day = 31;
    start.Hour = 23;
    start.Minute = 59;
    start.Second = 30;
    start.UtcOffsetMinutes = 60;
    // The tick starts at 5000 ms and the local time at the given start, which is sixty minutes
    // east of UTC.
    TSteppedClock clock(5000, start);
    EXPECT_EQ(clock.TickMs(), 5000u);
    EXPECT_EQ(FormatIso8601Local(clock.LocalNow()), "2024-12-31T23:59:30.000+01:00");
    // 30250 ms from 23:59:30 crosses midnight and the new year, landing on 00:00:00.250.
    clock.Advance(30250);
    EXPECT_EQ(clock.TickMs(), 35250u);
    EXPECT_EQ(FormatIso8601Local(clock.LocalNow()), "2025-01-01T00:00:00.250+01:00");
    clock.Advance(86400000);
    EXPECT_EQ(FormatLocalDateTime(clock.LocalNow()), "2025-01-02 00:00:00");
    // Without arguments the tick starts at 1000.
    EXPECT_EQ(TSteppedClock().TickMs(), 1000u);
}

TEST(TSystemClock, TicksAndLocalOffset)
{
    TSystemClock clock;
    const uint64_t a = clock.TickMs();
    const uint64_t b = clock.TickMs();
    EXPECT_GT(a, 0u);
    EXPECT_GE(b, a);

    TEnvGuard env;
    // POSIX TZ offsets count west as positive, so -3:30 means three and a half hours east, which
    // is 210 minutes.
    env.Set("TZ", "VNT-3:30");
    // tzset makes the C library reread TZ before the local time is taken.
    tzset();
    const TLocalDateTime t = clock.LocalNow();
    EXPECT_EQ(t.UtcOffsetMinutes, 210);
    EXPECT_GE(t.Year, 2024);
    env.Set("TZ", "UTC0");
    tzset();
    EXPECT_EQ(clock.LocalNow().UtcOffsetMinutes, 0);
}

TEST(TScaledClock, TicksAndLocalTimeFollowTheFactor)
{
    TLocalDateTime start;
    start.Year = 2025;
    start.Month = 3;
    start.Day = 1;
    start.Hour = 10;
    start.UtcOffsetMinutes = 60;
    TSteppedClock wall(5000, start);
    TScaledClock demo(wall, 8);
    EXPECT_EQ(demo.TickMs(), 5000u);
    // Half an hour of simulated flight in 225 s of wall time.
    wall.Advance(225000);
    // 225000 ms of wall time times a factor of 8 is 1800000 ms, or thirty minutes, added to the
    // starting tick.
    EXPECT_EQ(demo.TickMs(), 5000u + 1800000u);
    EXPECT_EQ(FormatIso8601Local(demo.LocalNow()), "2025-03-01T10:30:00.000+01:00");
    TScaledClock same(wall, 1);
    wall.Advance(1234);
    EXPECT_EQ(same.TickMs(), wall.TickMs());
    EXPECT_EQ(FormatIso8601Local(same.LocalNow()), FormatIso8601Local(wall.LocalNow()));
}

TEST(ClockSpeedFactor, ReadsTheSimulatorClockSetting)
{
    const struct {
        const char* setting;
        double factor;
    } cases[] = {{"fast:8", 8}, {"fast:2.5", 2.5}, {"real", 1},    {"", 1},       {"stepped:20", 1}, {"fast:", 1},
                 {"fast:0", 1}, {"fast:-3", 1},    {"fast:8x", 1}, {"FAST:8", 1}, {"fast:nan", 1}};
    // Only fast: followed by a positive finite number is read. Every other text gives 1, including
    // upper case, an empty number and trailing characters.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ClockSpeedFactor(c.setting), c.factor) << c.setting;
}
