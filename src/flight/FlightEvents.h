#pragma once
// What a step of the flight tracking did beyond its own state, in the order it happened: the state
// machine and the integrity watch decide, the caller carries the effects out on the window, the map,
// the files and the web service. Nothing here allocates, so a sample's events cost nothing.

#include "flight/FlightService.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vantrel {

enum class EFlightEffect : uint8_t {
    LoadRecord,          // reset the flight state and restore the record of the key in force
    SetCaption,          // Text
    ShowStatus,          // Text, with Colour when HasColour (else the line keeps its colour)
    DeleteFlightFiles,   // recovery record, live telemetry and live report of the flight key
    DeleteLiveFiles,     // live telemetry and live report of the flight key
    DiscardTrack,        // the track file of the key in force and the flown track in memory
    ResetMapPanels,      // the map page's transient flight panels, when the page is ready
    SaveRecord,          // write the recovery record (while a flight is active)
    StartRemoteFlight,   // open the flight on the web service with this sample
    DropRemoteFlight,    // the service flight is no longer the flight's (its id, pending start and plan go)
    AllowRemoteStart,    // a flight begins or resumes: it may open a service flight of its own
    RecordTelemetryLine, // the telemetry line of this sample (and the live report refresh)
    AbortRemoteFlight,   // RemoteFlightId, with Text as reason (null: the pause reason)
    FinishCrashedFlight, // tell the web service: the events' CrashFinish
    FinishLandedFlight,  // run the end-of-flight sequence for a touchdown at RateFpm
};

// Plain data, so the list below costs nothing until an effect is added (Push clears each one).
struct TFlightEffect {
    EFlightEffect Kind;
    bool HasColour;
    uint32_t Colour;
    const char* Text; // a constant text; null: the events' own text
    double RateFpm;
    bool TouchdownNotMeasured; // FinishLandedFlight of a flight that landed while the program was away
    int64_t RemoteFlightId;
};

class TFlightEvents {
public:
    // Enough for the busiest sample (caption, file deletion, save, remote start and its permission,
    // telemetry, finish).
    static constexpr int kCapacity = 10;

    void Add(EFlightEffect kind) { Push().Kind = kind; }
    void Caption(const char* text) { Push(EFlightEffect::SetCaption).Text = text; }
    void Status(const char* text) { Push(EFlightEffect::ShowStatus).Text = text; }
    void Status(const char* text, uint32_t colour)
    {
        TFlightEffect& e = Push(EFlightEffect::ShowStatus);
        e.Text = text;
        e.HasColour = true;
        e.Colour = colour;
    }
    // A status text that is not a constant (one per step at most), copied here, with its colour.
    void StatusCopy(std::string_view text, uint32_t colour)
    {
        const std::size_t n = std::min(text.size(), sizeof FText - 1);
        std::memcpy(FText, text.data(), n);
        FText[n] = 0;
        Status(nullptr, colour);
    }
    void AbortRemoteFlight(int64_t flightId, const char* reason = nullptr)
    {
        TFlightEffect& e = Push(EFlightEffect::AbortRemoteFlight);
        e.RemoteFlightId = flightId;
        e.Text = reason;
    }
    void FinishCrashedFlight(const TRemoteFinishArgs& args)
    {
        CrashFinish = args;
        Add(EFlightEffect::FinishCrashedFlight);
    }
    void FinishLandedFlight(double rateFpm) { Push(EFlightEffect::FinishLandedFlight).RateFpm = rateFpm; }
    // The end of a restored flight found on the ground: no touchdown was seen, so none is measured.
    void FinishFlightLandedUnseen() { Push(EFlightEffect::FinishLandedFlight).TouchdownNotMeasured = true; }

    std::string_view Text(const TFlightEffect& e) const { return e.Text ? std::string_view(e.Text) : FText; }
    bool Has(EFlightEffect kind) const
    {
        for (const TFlightEffect& e : *this)
            if (e.Kind == kind)
                return true;
        return false;
    }
    const TFlightEffect* begin() const { return FEffects; }
    const TFlightEffect* end() const { return FEffects + FCount; }
    int Size() const { return FCount; }

    TRemoteFinishArgs CrashFinish; // valid with a FinishCrashedFlight effect

private:
    TFlightEffect& Push()
    {
        // The steps add a bounded number of effects; should one ever add more, the last slot is reused
        // rather than writing past the list.
        assert(FCount < kCapacity);
        TFlightEffect& e = FEffects[FCount < kCapacity ? FCount++ : kCapacity - 1];
        e = TFlightEffect{};
        return e;
    }
    TFlightEffect& Push(EFlightEffect kind)
    {
        TFlightEffect& e = Push();
        e.Kind = kind;
        return e;
    }

    TFlightEffect FEffects[kCapacity]; // the first FCount are set
    int FCount = 0;
    char FText[96]; // set by StatusCopy before an effect points at it
};

} // namespace vantrel
