#pragma once
// Payload and transport classification: turns the aircraft weights and the 15 payload stations of each
// sample into passengers, freight, crew and payload figures, and decides the map's no-freight warning
// before departure. Runs on every sample, so nothing here allocates.

#include "records/TransportFigures.h"
#include "sim/AircraftSample.h"

#include <array>
#include <cstddef>
#include <optional>

namespace vantrel {

constexpr double kKgPerLb = 0.45359237;

// The last valid weights and the classified transport figures. Cleared by the flight-state reset; the
// transport figures travel in the recovery file of the active flight.
// The title and station names last classified, as the sample carried them, with what they gave: the
// keyword searches run when a text changes, not on every sample.
struct TTransportTextCache {
    static constexpr std::size_t kUnset = std::size_t(-1);
    std::array<char, TAircraftSample::kTitleCapacity> Title{};
    std::size_t TitleSize = kUnset;
    bool Freighter = false, Fenix = false;
    std::array<std::array<char, TAircraftSample::kStationNameCapacity>, TAircraftSample::kPayloadStations> Names{};
    std::array<std::size_t, TAircraftSample::kPayloadStations> NameSizes = MakeUnset();
    std::array<unsigned char, TAircraftSample::kPayloadStations> Kinds{};

    static constexpr std::array<std::size_t, TAircraftSample::kPayloadStations> MakeUnset()
    {
        std::array<std::size_t, TAircraftSample::kPayloadStations> a{};
        a.fill(kUnset);
        return a;
    }
};

struct TTransportState {
    double FLastValidTotalWeightLbs = 0;
    double FLastValidEmptyWeightLbs = 0;
    double FLastValidFuelWeightLbs = 0;
    double FLastValidZeroFuelWeightLbs = 0;
    double FLastValidMaxZeroFuelWeightLbs = 0;
    double FLastValidPayloadKg = 0;
    TTransportFigures FFigures;
    TTransportTextCache FTextCache;
};

inline void ResetTransportState(TTransportState& s)
{
    s = TTransportState{};
}

// Updates the last valid weights and the transport figures from one sample.
void ClassifyTransport(TTransportState& s, const TAircraftSample& d);

// What the warning reads from the flight activity.
struct TNoFreightWarningInputs {
    bool FAircraftReady = false;
    bool FFlightActive = false;
};

// Per sample while the map page is ready (pageReady): clears freightWarningTakeoffOccurred
// (FFreightWarningTakeoffOccurred, set at a measured liftoff) once the aircraft is on the ground with
// every engine off and no flight active, and returns the warning the page must show. Nothing happens
// while the page is not ready (nullopt).
std::optional<bool> UpdateNoFreightWarning(bool pageReady, const TAircraftSample& d, const TTransportState& s,
                                           const TNoFreightWarningInputs& in, bool& freightWarningTakeoffOccurred);
// The same, returning the warning only when it differs from lastSent, the state last sent to the page
// (which keeps it). lastSent is emptied by the caller whenever the page forgets it: a reload, a panel
// reset.
std::optional<bool> UpdateNoFreightWarning(bool pageReady, const TAircraftSample& d, const TTransportState& s,
                                           const TNoFreightWarningInputs& in, bool& freightWarningTakeoffOccurred,
                                           std::optional<bool>& lastSent);

// The warning decision alone, for callers and tests.
bool NoFreightWarningShown(const TAircraftSample& d, const TTransportState& s, const TNoFreightWarningInputs& in,
                           bool freightWarningTakeoffOccurred);

} // namespace vantrel
