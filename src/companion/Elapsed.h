#pragma once
// The periodic steps of the pump tick and of the sample chain share one test of "time for it again".

#include <cstdint>

namespace vantrel {

// At least `ms` milliseconds since `tick`; a tick of 0 means never, so it is always due.
inline bool Elapsed(uint64_t now, uint64_t tick, uint64_t ms)
{
    return tick == 0 || (now >= tick && now - tick >= ms);
}

} // namespace vantrel
