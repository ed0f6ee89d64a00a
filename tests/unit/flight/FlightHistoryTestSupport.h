/*
 * Provides shared fixtures for the flight output tests. One is a map page that is ready unless
 * told otherwise and keeps each script it runs. The other is a finished flight with every figure
 * set, so summaries, logbooks and debriefs have a value for every field.
 */
#pragma once
// Shared by the flight output tests: a map page that records its calls and one finished flight with
// every figure set.

#include "flight/FlightHistoryRecord.h"
#include "map/MapPage.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::test {

// Scripts are kept in call order. Tests compare whole strings, so any change in number formatting
// or member order shows up as a failure.
class TRecordingMapPage final : public IMapPage {
public:
    bool FReady = true;
    std::vector<std::string> FCalls;
    bool Ready() const override { return FReady; }
    void RunScript(std::string_view script) override { FCalls.emplace_back(script); }
};

// The values exercise edge handling: padding and a prefix in the aircraft title, a double quote in
// the flight number for escaping, a non-ASCII country name, and negative bank, vertical speed and
// approach figures.
inline TFinishedFlight SampleFinishedFlight()
{
    TFinishedFlight f;
    f.FLandingTime = TLocalDateTime{2024, 3, 5, 14, 7, 9, 250, 60};
    TAircraftSample& s = f.FSample;
    // The debrief test expects this to come out as "Airbus A320neo Air France", with the padding
    // and the leading prefix removed.
    s.SetTitle("  AIGAIM_Airbus A320neo Air France ");
    s.SetFlightNumber("AF12\"3");
    s.GroundSpeed = 128.5;
    s.GForce = 1.18;
    s.PitchDegrees = 4.25;
    s.BankDegrees = -0.5;
    s.WindDirection = 250;
    s.WindVelocity = 12;
    // With the 10000 lb takeoff fuel this gives 4000 lb used. The debrief shows that as 1814.36948
    // kg (4000 × 0.45359237), which is 9.0718474 kg per NM over 200 NM.
    s.FuelWeightLbs = 6000;
    f.FTouchdownRateFpm = 142.5;
    f.FFlightMetricKey = "AF12_LFPG_DIAP";
    f.FFlightIdentifier = "AF12\"3";
    f.FDepartureIdent = "LFPG";
    f.FArrivalIdent = "DIAP";
    f.FDepartureCountry = "France";
    f.FArrivalCountry = "Côte d'Ivoire";
    // Takeoff at 13:05:04 against landing at 14:07:09 gives 3725 s of flight, shown as "01:02" in
    // the debrief.
    f.FTakeoffTime = TLocalDateTime{2024, 3, 5, 13, 5, 4, 0, 60};
    f.FTakeoffEstimated = false;
    f.FTakeoffFuelLbs = 10000;
    f.FFlightDistanceNm = 200;
    f.FLanding.FLastLandingFpm = -142.5;
    f.FLanding.FLastLandingScore = 9;
    f.FLanding.FLastGlobalScore = 87;
    // The finalize test's evaluation hook overwrites this with "27L".
    f.FRunway = "21";
    f.FCrosswindKt = 6.5;
    f.FThresholdDistanceNm = 0.31;
    f.FHeadingErrorDeg = 1.5;
    f.FLandingSmoothScore = 36;
    f.FLandingGScore = 18;
    f.FLandingAlignmentScore = 20;
    f.FLandingTdzScore = 13;
    f.FApproach.FApproachStable1000 = true;
    f.FApproach.FApproachStable500 = false;
    f.FApproach.FApproachScore1000 = 100;
    f.FApproach.FApproachVS1000 = -700;
    f.FApproach.FApproachIAS1000 = 140;
    f.FApproach.FApproachBank1000 = 5;
    f.FApproach.FApproachGear1000 = 1;
    f.FApproach.FApproachFlaps1000 = 3;
    f.FApproach.FApproachScore500 = 75;
    f.FApproach.FApproachVS500 = -1100;
    f.FApproach.FApproachIAS500 = 138.5;
    f.FApproach.FApproachBank500 = -2.25;
    f.FApproach.FApproachGear500 = 0;
    f.FApproach.FApproachFlaps500 = 4;
    f.FApproach.FApproachFinalScore = 85;
    f.FTakeoff.FTaxiDurationSec = 312;
    f.FTakeoff.FTaxiDistanceNm = 1.25;
    f.FTakeoff.FTaxiMaxSpeedKt = 22.5;
    f.FTakeoff.FTakeoffRollDurationSec = 34;
    f.FTakeoff.FTakeoffRollDistanceNm = 0.75;
    f.FTakeoff.FRotationIasKt = 145;
    f.FTakeoff.FRotationGsKt = 140.5;
    f.FTakeoff.FRotationPitchDeg = 7.5;
    f.FTakeoff.FRotationBankDeg = 0.5;
    f.FTakeoff.FRotationFlaps = 2;
    f.FTakeoff.FTakeoffCrosswindKt = 3.25;
    f.FTakeoff.FInitialClimbMaxVs = 2450;
    f.FTakeoff.FInitialClimbMaxPitch = 15.5;
    f.FTakeoff.FInitialClimbMaxBank = 4;
    f.FTransport.FTransportPassengers = 150;
    f.FTransport.FTransportFreightKg = 1999.5;
    f.FTransport.FTransportPayloadKg = 14750.25;
    f.FTransport.FTransportPaxEstimated = true;
    f.FIntegrity.FFlightCertified = false;
    f.FIntegrity.FSimRateViolationCount = 2;
    f.FIntegrity.FPositionChangeCount = 1;
    return f;
}

} // namespace vantrel::test
