#pragma once
// A flight-activity host that steps its own clocks and records every call, for the state machine and
// integrity tests.

#include "flight/FlightActivityHost.h"
#include "flight/FlightState.h"
#include "util/DateTime.h"

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::test {

class TFlightActivityTestHost final : public IFlightActivityHost {
public:
    explicit TFlightActivityTestHost(TFlightState& state) : FState(state) {}

    void Advance(uint64_t ms) { Tick += ms; }

    uint64_t TickMs() override { return Tick; }
    TLocalDateTime LocalNow() override { return AddMilliseconds(Start, int64_t(Tick - 1000)); }
    void ShowStatus(std::string_view text) override { Statuses.emplace_back(text); }
    void ShowStatus(std::string_view text, uint32_t colour) override
    {
        Statuses.emplace_back(text);
        StatusColour = colour;
    }
    void SetCaption(std::string_view caption) override { Caption = caption; }
    bool MapReady() override { return MapIsReady; }
    void RunMapScript(std::string_view script) override { Scripts.emplace_back(script); }
    const std::string& TrackFlightKey() const override { return TrackKey; }
    const std::string& FlightMetricKey() const override { return MetricKey; }
    void LoadActiveFlightState(const std::string& key) override
    {
        Loads.push_back(key);
        MetricKey = key;
        ResetFlightState(FState);
        if (OnLoad)
            OnLoad(FState);
    }
    void SaveActiveFlightState() override
    {
        if (FState.Activity.FFlightActive && !MetricKey.empty()) {
            ++Saves;
            FState.Activity.FLastFlightStateSaveTick = Tick;
        }
    }
    void DeleteActiveStateFile(const std::string& key) override { Deleted.push_back(key + ".active.json"); }
    void DeleteLiveFiles(const std::string& key) override { Deleted.push_back(key + ".live"); }
    void DiscardTrack() override { ++TrackDiscards; }
    void RecordTelemetryLine(const TAircraftSample&) override
    {
        ++TelemetryLines;
        FState.Telemetry.FFlightTelemetry.emplace_back("line");
    }
    void FinalizeLanding(const TAircraftSample&, double rateFpm) override
    {
        FinalizeRates.push_back(rateFpm);
        if (FinalizeFails)
            throw std::runtime_error("disque plein");
        FState.Activity.FFlightActive = false;
    }
    void LogLandingFinalizeError(std::string_view kind, std::string_view message) override
    {
        ErrorLog.push_back(std::string(kind) + ": " + std::string(message));
    }
    bool ReportingPossible() override { return Reporting; }
    void StartRemoteFlight(const TAircraftSample&) override { ++RemoteStarts; }
    void FinishRemoteFlight(const TAircraftSample&, const TRemoteFinishArgs& args) override { Finishes.push_back(args); }
    void AbortFlightAsync(int64_t flightId, std::string_view reason) override
    {
        Aborts.push_back(std::to_string(flightId) + " " + std::string(reason));
    }

    std::string Status() const { return Statuses.empty() ? std::string() : Statuses.back(); }

    TFlightState& FState;
    uint64_t Tick = 1000;
    TLocalDateTime Start{2024, 5, 1, 10, 0, 0, 0, 120};
    bool MapIsReady = false;
    bool Reporting = false;
    bool FinalizeFails = false;
    std::string TrackKey;
    std::string MetricKey;
    std::function<void(TFlightState&)> OnLoad;

    std::vector<std::string> Statuses;
    uint32_t StatusColour = 0;
    std::string Caption;
    std::vector<std::string> Scripts;
    std::vector<std::string> Loads;
    int Saves = 0;
    std::vector<std::string> Deleted;
    int TrackDiscards = 0;
    int TelemetryLines = 0;
    std::vector<double> FinalizeRates;
    std::vector<std::string> ErrorLog;
    int RemoteStarts = 0;
    std::vector<TRemoteFinishArgs> Finishes;
    std::vector<std::string> Aborts;
};

// A plausible sample; fields are set by the tests.
inline TAircraftSample MakeSample(bool onGround, double agl = 0, double gs = 0, double ias = 0, double vs = 0)
{
    TAircraftSample d{};
    d.SetTitle("Airbus A320neo");
    d.SetFlightNumber("AF12");
    d.Latitude = 43.5;
    d.Longitude = 5.2;
    d.OnGround = onGround;
    d.AltitudeAGL = agl;
    d.Altitude = agl + 100;
    d.GroundSpeed = gs;
    d.Airspeed = ias;
    d.VerticalSpeed = vs;
    d.GForce = 1.0;
    d.FuelWeightLbs = 10000;
    d.TotalWeightLbs = 150000;
    return d;
}

} // namespace vantrel::test
