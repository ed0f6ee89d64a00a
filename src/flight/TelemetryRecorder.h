#pragma once
// The once-per-second telemetry record of the active flight.

#include "platform/Clock.h"
#include "records/TelemetryLines.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct TTelemetryState {
    // Lines of the active flight, oldest first, without the header.
    TTelemetryLines FFlightTelemetry;
    // Tick of the last line; 0 = never.
    uint64_t FLastSampleTick = 0;
    // Reused while building a line, so a due line costs one copy into the list's block.
    std::string FLineBuffer;
    // The live file's text (header, then the first FLiveTextLines lines of the list, each with CR LF,
    // without byte-order mark), grown as lines come instead of formatted again at every refresh.
    std::string FLiveText;
    std::size_t FLiveTextLines = 0;
    std::size_t FLiveLastLineStart = 0; // offset of the last of those lines in FLiveText
    // The live file on disk as this state last wrote it: its path and size (byte-order mark included).
    // Empty path: unknown, the next refresh rewrites it whole.
    std::string FLiveFilePath;
    uint64_t FLiveFileBytes = 0;
    // The flight key whose live file the file writer keeps in step; empty: the next refresh hands it the
    // whole text. What was handed over is known by its count of lines and the list's generation then, so
    // the text itself is not kept here.
    std::string FLiveWriterKey;
    std::size_t FLiveHandedLines = 0;
    uint64_t FLiveHandedGeneration = 0;
};

// Empties the list, forgets the last line's tick and the live file's text (flight-state reset, flight
// start, pause cancellation).
void ResetTelemetry(TTelemetryState& s);

// Called on every sample of an active flight, after the phase, G and approach updates. When 1000 ms or
// more have passed since the last line, adds the line of this sample (local time from the clock, read
// only then). Returns true when a line was added and the list now holds exactly 1 line or a multiple of
// 5: the caller then runs RefreshLiveReport. Without a due line nothing is allocated.
bool RecordTelemetryLine(TTelemetryState& s, uint64_t nowTick, IClock& clock, std::string_view phase,
                         const TAircraftSample& d);

} // namespace vantrel
