#include "platform/Clock.h"

#include <ctime>
#include <sys/time.h>

namespace vantrel {

uint64_t TSystemClock::TickMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // +1 keeps the counter away from 0, which tick fields use for "never".
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u + 1u;
}

TLocalDateTime TSystemClock::LocalNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    TLocalDateTime t;
    t.Year = local.tm_year + 1900;
    t.Month = local.tm_mon + 1;
    t.Day = local.tm_mday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second stays inside the minute
    t.Millisecond = int(ts.tv_nsec / 1000000);
    t.UtcOffsetMinutes = int(local.tm_gmtoff / 60);
    return t;
}

TSteppedClock::TSteppedClock(uint64_t startTick, TLocalDateTime startLocal)
    : FTick(startTick), FStartTick(startTick), FStartLocal(startLocal)
{}

TLocalDateTime TSteppedClock::LocalNow()
{
    // Pure calendar arithmetic, so stepped runs give the same times on every machine.
    return AddMilliseconds(FStartLocal, int64_t(FTick - FStartTick));
}

} // namespace vantrel
