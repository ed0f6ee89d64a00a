#pragma once
// The once-per-second telemetry record of the active flight.

#include "platform/Clock.h"
#include "sim/SimRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct TTelemetryState {
    // Lines of the active flight, oldest first, without the header.
    std::vector<std::string> FFlightTelemetry;
    // Tick of the last line; 0 = never.
    uint64_t FLastSampleTick = 0;
    // Reused while building a line, so a due line costs one copy into the list.
    std::string FLineBuffer;
};

// Empties the list and forgets the last line's tick (flight-state reset, flight start, pause cancellation).
void ResetTelemetry(TTelemetryState& s);

// Called on every sample of an active flight, after the phase, G and approach updates. When 1000 ms or
// more have passed since the last line, adds the line of this sample (local time from the clock, read
// only then). Returns true when a line was added and the list now holds exactly 1 line or a multiple of
// 5: the caller then runs RefreshLiveReport. Without a due line nothing is allocated.
bool RecordTelemetryLine(TTelemetryState& s, uint64_t nowTick, IClock& clock, std::string_view phase,
                         const TAircraftData& d);

} // namespace vantrel
