#pragma once
// What the flight activity state machine and the integrity watch need from the rest of the program:
// clocks, the status line and caption, the map page, the recovery files, the telemetry and the web
// service. The companion implements it; the unit tests record it.

#include "util/DateTime.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// What the web service is told when a flight ends (landing or crash).
struct TRemoteFinishArgs {
    std::string Runway;
    double CrosswindKt = 0;
    double HeadingErrorDeg = 0;
    double ThresholdDistanceNm = 0;
    int64_t FlightSeconds = 0;
    double FuelUsedLbs = 0;
    TLocalDateTime LandedAt{};
    bool Crash = false;
    uint32_t CrashFlags = 0;
};

class IFlightActivityHost {
public:
    virtual ~IFlightActivityHost() = default;

    virtual uint64_t TickMs() = 0;
    virtual TLocalDateTime LocalNow() = 0;

    // Status line: the first form keeps the current colour.
    virtual void ShowStatus(std::string_view text) = 0;
    virtual void ShowStatus(std::string_view text, uint32_t colour) = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    virtual bool MapReady() = 0;
    virtual void RunMapScript(std::string_view script) = 0;

    // Flight identity: the key in force and the key of the active-flight record.
    virtual const std::string& TrackFlightKey() const = 0;
    virtual const std::string& FlightMetricKey() const = 0;
    // Resets the flight state and restores the record of that key, with its telemetry.
    virtual void LoadActiveFlightState(const std::string& key) = 0;
    // Writes the record while a flight is active and notes the tick of the write.
    virtual void SaveActiveFlightState() = 0;
    // Each deletes when present and ignores errors.
    virtual void DeleteActiveStateFile(const std::string& key) = 0;
    virtual void DeleteLiveFiles(const std::string& key) = 0; // live telemetry and live report
    // The pause cancellation: the track file of the key in force and the flown track in memory.
    virtual void DiscardTrack() = 0;

    // Once a second while a flight is active: the telemetry line (and the live report refresh).
    virtual void RecordTelemetryLine(const TAircraftSample& sample) = 0;

    // The end-of-flight sequence; errors propagate.
    virtual void FinalizeLanding(const TAircraftSample& sample, double rateFpm) = 0;
    // One line in the landing error log (errors while writing it are swallowed).
    virtual void LogLandingFinalizeError(std::string_view kind, std::string_view message) = 0;

    // Web service.
    virtual bool ReportingPossible() = 0;
    virtual void StartRemoteFlight(const TAircraftSample& sample) = 0;
    virtual void FinishRemoteFlight(const TAircraftSample& sample, const TRemoteFinishArgs& args) = 0;
    virtual void AbortFlightAsync(int64_t flightId, std::string_view reason) = 0;
};

} // namespace vantrel
