#include "platform/Clock.h"

#include <charconv>
#include <cmath>
#include <ctime>
#ifndef _WIN32
#include <sys/time.h>
#endif

namespace vantrel {

#ifndef _WIN32
// The machine's clocks here; windows/SystemClock.cpp reads Windows' own.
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
#endif

TSteppedClock::TSteppedClock(uint64_t startTick, TLocalDateTime startLocal)
    : FTick(startTick), FStartTick(startTick), FStartLocal(startLocal)
{}

TLocalDateTime TSteppedClock::LocalNow()
{
    // Pure calendar arithmetic, so stepped runs give the same times on every machine.
    return AddMilliseconds(FStartLocal, int64_t(FTick - FStartTick));
}

TScaledClock::TScaledClock(IClock& base, double factor)
    : FBase(base), FFactor(factor > 0 && std::isfinite(factor) ? factor : 1.0), FStartTick(base.TickMs()),
      FStartLocal(base.LocalNow())
{}

uint64_t TScaledClock::ScaledElapsedMs()
{
    const uint64_t now = FBase.TickMs();
    const uint64_t elapsed = now > FStartTick ? now - FStartTick : 0;
    return uint64_t(std::llround(double(elapsed) * FFactor));
}

uint64_t TScaledClock::TickMs()
{
    return FStartTick + ScaledElapsedMs();
}

TLocalDateTime TScaledClock::LocalNow()
{
    // Moves with the ticks rather than with the wall clock, so a file's times and its durations agree.
    return AddMilliseconds(FStartLocal, int64_t(ScaledElapsedMs()));
}

double ClockSpeedFactor(std::string_view setting)
{
    constexpr std::string_view prefix = "fast:";
    if (setting.substr(0, prefix.size()) != prefix)
        return 1.0;
    const std::string_view number = setting.substr(prefix.size());
    double factor = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), factor);
    if (ec != std::errc() || end != number.data() + number.size() || !(factor > 0) || !std::isfinite(factor))
        return 1.0;
    return factor;
}

} // namespace vantrel
