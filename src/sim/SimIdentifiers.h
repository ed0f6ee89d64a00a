#pragma once
// Client-chosen identifiers of the session and the message kinds and offsets the link reads.

#include <cstdint>

namespace vantrel::simid {

// Data definitions.
inline constexpr uint32_t DefineAircraft = 1;
inline constexpr uint32_t DefineTraffic = 2;
// Requests.
inline constexpr uint32_t RequestAircraft = 1;
inline constexpr uint32_t RequestFlightPlan = 100;
inline constexpr uint32_t RequestTraffic = 300;
// Client events.
inline constexpr uint32_t EventCommBusKorva = 200;
inline constexpr uint32_t EventCommBusEfb = 201;
inline constexpr uint32_t EventPause = 210;
inline constexpr uint32_t EventCrash = 211;
inline constexpr uint32_t EventCrashReset = 212;
inline constexpr uint32_t EventFrame = 213;
inline constexpr uint32_t EventSimRateDecr = 214;
inline constexpr uint32_t EventPositionChanged = 215;
inline constexpr uint32_t EventSimRateIncr = 216;

// Message kinds (dwID).
inline constexpr uint32_t RecvQuit = 3;
inline constexpr uint32_t RecvEvent = 4;
inline constexpr uint32_t RecvEventFrame = 7;
inline constexpr uint32_t RecvObjectData = 8;
inline constexpr uint32_t RecvObjectDataByType = 9;
inline constexpr uint32_t RecvSystemState = 15;
inline constexpr uint32_t RecvCommBus = 45;
// Kinds above this one get a diagnostic line.
inline constexpr uint32_t RecvHighestCommon = 39;

} // namespace vantrel::simid
