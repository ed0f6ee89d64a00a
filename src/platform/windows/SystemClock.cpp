#include "platform/Clock.h"

#include <windows.h>

namespace vantrel {

uint64_t TSystemClock::TickMs()
{
    // The performance counter gives the monotonic time with sub-millisecond steps; the tick count is the
    // fallback the system always has.
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f{};
        return QueryPerformanceFrequency(&f) && f.QuadPart > 0 ? f.QuadPart : 0;
    }();
    LARGE_INTEGER now{};
    if (frequency > 0 && QueryPerformanceCounter(&now)) {
        const uint64_t counts = uint64_t(now.QuadPart);
        const uint64_t f = uint64_t(frequency);
        // +1 keeps the counter away from 0, which tick fields use for "never".
        return counts / f * 1000u + counts % f * 1000u / f + 1u;
    }
    return GetTickCount64() + 1u;
}

TLocalDateTime TSystemClock::LocalNow()
{
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    TLocalDateTime t;
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        local = utc;
    t.Year = local.wYear;
    t.Month = local.wMonth;
    t.Day = local.wDay;
    t.Hour = local.wHour;
    t.Minute = local.wMinute;
    t.Second = local.wSecond;
    t.Millisecond = local.wMilliseconds;
    // The offset is what separates the two readings of the same instant.
    FILETIME fu{}, fl{};
    if (SystemTimeToFileTime(&utc, &fu) && SystemTimeToFileTime(&local, &fl)) {
        const int64_t u = int64_t((uint64_t(fu.dwHighDateTime) << 32) | fu.dwLowDateTime);
        const int64_t l = int64_t((uint64_t(fl.dwHighDateTime) << 32) | fl.dwLowDateTime);
        const int64_t minutes = (l - u) / (10'000'000LL * 60);
        t.UtcOffsetMinutes = int(minutes);
    }
    return t;
}

} // namespace vantrel
