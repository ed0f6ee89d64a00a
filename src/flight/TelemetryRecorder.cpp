/*
 * Builds the active flight's telemetry list, at most one line per second, and clears it together
 * with the live-file bookkeeping; RecordTelemetryLine's result paces the live report refreshes.
 */
#include "flight/TelemetryRecorder.h"

#include "flight/TelemetryLine.h"

namespace vantrel {

namespace {
constexpr uint64_t kTelemetryIntervalMs = 1000;
}

void ResetTelemetry(TTelemetryState& s)
{
    s.FFlightTelemetry.clear();
    s.FLastSampleTick = 0;
    s.FLiveText.clear();
    s.FLiveTextLines = 0;
    s.FLiveLastLineStart = 0;
    s.FLiveFilePath.clear();
    s.FLiveFileBytes = 0;
    s.FLiveWriterKey.clear();
    s.FLiveHandedLines = 0;
}

bool RecordTelemetryLine(TTelemetryState& s, uint64_t nowTick, IClock& clock, std::string_view phase,
                         const TAircraftSample& d)
{
    // A tick of 0 means no line yet; a clock that went back is treated as not due.
    if (s.FLastSampleTick != 0 && (nowTick < s.FLastSampleTick || nowTick - s.FLastSampleTick < kTelemetryIntervalMs))
        return false;
    s.FLastSampleTick = nowTick;
    s.FLineBuffer.clear();
    AppendTelemetryLine(s.FLineBuffer, clock.LocalNow(), phase, d);
    s.FFlightTelemetry.push_back(s.FLineBuffer);
    const std::size_t count = s.FFlightTelemetry.size();
    // First line, then every fifth: counts 1, 5 and 10 return true, counts 2 to 4 return false.
    return count == 1 || count % 5 == 0;
}

} // namespace vantrel
