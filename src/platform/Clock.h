#pragma once
// The monotonic millisecond tick counter and the local clock, behind one interface so that tests
// and the headless runner can step time.

#include "util/DateTime.h"
#include <cstdint>
#include <string_view>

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

// A clock running `factor` times faster than the one it reads, from the moment it is built: ticks and
// local time both follow, so durations measured against a sped-up simulator stay simulated durations.
class TScaledClock final : public IClock {
public:
    TScaledClock(IClock& base, double factor);
    uint64_t TickMs() override;
    TLocalDateTime LocalNow() override;
    double Factor() const { return FFactor; }

private:
    uint64_t ScaledElapsedMs();

    IClock& FBase;
    double FFactor;
    uint64_t FStartTick;
    TLocalDateTime FStartLocal;
};

// Speed of the simulator's clock from its setting ("fast:<factor>" speeds it up; "real", "stepped:<ms>",
// an empty or unreadable value run at real time): the factor the program's own clock must follow.
double ClockSpeedFactor(std::string_view setting);

} // namespace vantrel
