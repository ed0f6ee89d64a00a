#pragma once
// The one test of "time for it again" of the periodic steps and of the flight's watches.

#include <cstdint>

namespace vantrel {

// At least `ms` milliseconds from `since` to `now`; never when `now` is before `since`. A tick of 0 is a
// tick like any other: a caller whose 0 means "never done" says so itself.
inline bool Elapsed(uint64_t now, uint64_t since, uint64_t ms)
{
    return now >= since && now - since >= ms;
}

} // namespace vantrel
