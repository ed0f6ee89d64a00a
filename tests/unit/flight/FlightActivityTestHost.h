/*
 * Plays the program's part for tests of UpdateFlightActivity. Update runs one step on the shared
 * TFlightState with inputs built from the host's fields. Apply then carries out the returned
 * effects in order, changing that state or adding to the counters and lists that tests read
 * afterwards. Effects keeps only the kinds of the latest Apply, while every other record
 * accumulates across steps. Before a step, tests set fields such as TrackKey, Reporting,
 * MapIsReady, FinalizeFails and OnLoad to choose the branch an effect takes.
 */
#pragma once
// A stand-in for the program around the flight state machine and the integrity watch: it steps its own
// clocks, gives the inputs of a step, and records each event it is handed, doing to the state what the
// program does (a load resets it, a save notes its tick, a telemetry line is added, a dropped service
// flight is forgotten, a completed finish ends the flight).

#include "flight/FlightActivity.h"
#include "flight/FlightEvents.h"
#include "flight/FlightFinish.h"
#include "flight/FlightState.h"
#include "flight/Integrity.h"
#include "util/DateTime.h"

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::test {

class TFlightActivityTestHost {
public:
    // Holds a reference only, so the state must outlive the host; every step and effect works on
    // it directly.
    explicit TFlightActivityTestHost(TFlightState& state) : FState(state) {}

    void Advance(uint64_t ms) { Tick += ms; }
    // Local time is Start plus the ticks past the initial 1000, so it equals Start until Advance
    // is called; after Advance(1500) it is Start plus 1.5 s.
    TLocalDateTime LocalNow() const { return AddMilliseconds(Start, int64_t(Tick - 1000)); }
    // Built afresh on each call, so a field changed by a test or by an earlier effect reaches the
    // next step.
    TFlightActivityInputs Inputs() const { return {Tick, LocalNow(), TrackKey, MetricKey, Reporting, RemoteFlightId}; }
    TRemoteFlightRef Remote() const { return {Reporting, RemoteFlightId}; }
    bool HasKey() const { return !MetricKey.empty(); }

    // The state machine's step for one sample, with its events carried out.
    void Update(const TAircraftSample& sample) { Apply(UpdateFlightActivity(FState, sample, Inputs())); }

    void Apply(const TFlightEvents& events)
    {
        // Cleared first so Effects holds only this call's kinds, in the order they were handed
        // over.
        Effects.clear();
        for (const TFlightEffect& e : events) {
            Effects.push_back(e.Kind);
            switch (e.Kind) {
            case EFlightEffect::LoadRecord:
                Loads.push_back(TrackKey);
                MetricKey = TrackKey;
                // The reset and the dropped service flight come before OnLoad, so whatever the
                // hook puts into the state survives the load.
                ResetFlightState(FState);
                RemoteFlightId = 0;
                if (OnLoad)
                    OnLoad(FState);
                break;
            case EFlightEffect::SetCaption:
                Caption = events.Text(e);
                break;
            case EFlightEffect::ShowStatus:
                Statuses.emplace_back(events.Text(e));
                // An effect without a colour leaves the previous colour in place.
                if (e.HasColour)
                    StatusColour = e.Colour;
                break;
            case EFlightEffect::DeleteFlightFiles:
                // Names use MetricKey as it stands when the effect is reached, so a LoadRecord
                // earlier in the same events changes which files are listed.
                Deleted.push_back(MetricKey + ".active.json");
                Deleted.push_back(MetricKey + ".live");
                break;
            case EFlightEffect::DeleteLiveFiles:
                Deleted.push_back(MetricKey + ".live");
                break;
            case EFlightEffect::DiscardTrack:
                ++TrackDiscards;
                break;
            case EFlightEffect::ResetMapPanels:
                // While the map is not ready the script is dropped, not queued for later.
                if (MapIsReady)
                    Scripts.emplace_back("resetTransientFlightPanels();");
                break;
            case EFlightEffect::SaveRecord:
                // A save counts only during an active flight with a key, and it stamps the current
                // Tick as the last save tick in the state.
                if (IsFlightActive(FState.Activity) && !MetricKey.empty()) {
                    ++Saves;
                    FState.Activity.FLastFlightStateSaveTick = Tick;
                }
                break;
            case EFlightEffect::StartRemoteFlight:
                ++RemoteStarts;
                break;
            case EFlightEffect::DropRemoteFlight:
                RemoteFlightId = 0;
                break;
            case EFlightEffect::AllowRemoteStart:
                break;
            case EFlightEffect::RecordTelemetryLine:
                ++TelemetryLines;
                // The state's telemetry grows by one placeholder line per effect, in step with
                // TelemetryLines.
                FState.Telemetry.FFlightTelemetry.emplace_back("line");
                break;
            case EFlightEffect::AbortRemoteFlight:
                // Entries read as id, space, reason; an effect with id 42 and no text gives "42 "
                // followed by kPauseAbortReason.
                Aborts.push_back(std::to_string(e.RemoteFlightId) + " " + (e.Text ? e.Text : kPauseAbortReason));
                break;
            case EFlightEffect::FinishCrashedFlight:
                Finishes.push_back(events.CrashFinish);
                break;
            case EFlightEffect::FinishLandedFlight:
                // Rate and measured flag are recorded before the attempt, so they appear even when
                // the finish fails; the two lists share indices.
                FinalizeRates.push_back(e.RateFpm);
                FinalizeMeasured.push_back(!e.TouchdownNotMeasured);
                try {
                    // Throwing before any state change leaves the flight active, so tests see the
                    // failure path with the flight still under way.
                    if (FinalizeFails)
                        throw std::runtime_error("disque plein");
                    MoveFlightActivity(FState.Activity, EActivityEvent::FlightEnded);
                    EndTakeoffTracking(FState.Takeoff);
                } catch (const std::exception& ex) {
                    // The caught exception becomes a status line, the finalize error colour and a
                    // log entry written as kind, colon, message.
                    const TFlightFinishFailure failure = FlightFinishFailure(ex);
                    Statuses.push_back(failure.Status);
                    StatusColour = kColourLandingFinalizeError;
                    ErrorLog.push_back(std::string(failure.Kind) + ": " + failure.Message);
                }
                break;
            }
        }
    }

    std::string Status() const { return Statuses.empty() ? std::string() : Statuses.back(); }

    TFlightState& FState;
    uint64_t Tick = 1000;
    TLocalDateTime Start{2024, 5, 1, 10, 0, 0, 0, 120};
    bool MapIsReady = false;
    bool Reporting = false;
    int64_t RemoteFlightId = 0; // the service flight the program holds
    bool FinalizeFails = false;
    std::string TrackKey;
    std::string MetricKey;
    // Optional hook run after each load; when left empty it is skipped.
    std::function<void(TFlightState&)> OnLoad;

    std::vector<EFlightEffect> Effects; // of the last step, in order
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
    std::vector<bool> FinalizeMeasured;
    std::vector<std::string> ErrorLog;
    int RemoteStarts = 0;
    std::vector<TRemoteFinishArgs> Finishes;
    std::vector<std::string> Aborts;
};

// A plausible sample; fields are set by the tests.
inline TAircraftSample MakeSample(bool onGround, double agl = 0, double gs = 0, double ias = 0, double vs = 0)
{
    // Value-initialised, so every field not set below is zero; Altitude is kept 100 ft above AGL.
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
