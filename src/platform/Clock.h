#pragma once
// The monotonic millisecond tick counter and the local clock, behind one interface so that tests
// and the headless runner can step time.

#include "util/DateTime.h"
#include <cstdint>

namespace vantrel {

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds of a monotonic counter; never 0 once the program runs (0 means "never" in tick fields).
    virtual uint64_t TickMs() = 0;
    virtual TLocalDateTime LocalNow() = 0;
};

// The machine's clocks.
class TSystemClock final : public IClock {
public:
    uint64_t TickMs() override;
    TLocalDateTime LocalNow() override;
};

// A clock that only moves when told to: ticks start at StartTick, the local time moves with them.
class TSteppedClock final : public IClock {
public:
    explicit TSteppedClock(uint64_t startTick = 1000, TLocalDateTime startLocal = {});
    uint64_t TickMs() override { return FTick; }
    TLocalDateTime LocalNow() override;
    void Advance(uint64_t ms) { FTick += ms; }

private:
    uint64_t FTick;
    uint64_t FStartTick;
    TLocalDateTime FStartLocal;
};

} // namespace vantrel
