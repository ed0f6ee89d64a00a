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

class TRecordingMapPage final : public IMapPage {
public:
    bool FReady = true;
    std::vector<std::string> FCalls;
    bool Ready() const override { return FReady; }
    void RunScript(std::string_view script) override { FCalls.emplace_back(script); }
};

inline TFinishedFlight SampleFinishedFlight()
{
    TFinishedFlight f;
    f.FLandingTime = TLocalDateTime{2024, 3, 5, 14, 7, 9, 250, 60};
    TAircraftSample& s = f.FSample;
    s.SetTitle("  AIGAIM_Airbus A320neo Air France ");
    s.SetFlightNumber("AF12\"3");
    s.GroundSpeed = 128.5;
    s.GForce = 1.18;
    s.PitchDegrees = 4.25;
    s.BankDegrees = -0.5;
    s.WindDirection = 250;
    s.WindVelocity = 12;
    s.FuelWeightLbs = 6000;
    f.FTouchdownRateFpm = 142.5;
    f.FFlightMetricKey = "AF12_LFPG_DIAP";
    f.FFlightIdentifier = "AF12\"3";
    f.FDepartureIdent = "LFPG";
    f.FArrivalIdent = "DIAP";
    f.FDepartureCountry = "France";
    f.FArrivalCountry = "Côte d'Ivoire";
    f.FTakeoffTime = TLocalDateTime{2024, 3, 5, 13, 5, 4, 0, 60};
    f.FTakeoffEstimated = false;
    f.FTakeoffFuelLbs = 10000;
    f.FFlightDistanceNm = 200;
    f.FLastLandingFpm = -142.5;
    f.FLastLandingScore = 9;
    f.FLastGlobalScore = 87;
    f.FRunway = "21";
    f.FCrosswindKt = 6.5;
    f.FThresholdDistanceNm = 0.31;
    f.FHeadingErrorDeg = 1.5;
    f.FLandingSmoothScore = 36;
    f.FLandingGScore = 18;
    f.FLandingAlignmentScore = 20;
    f.FLandingTdzScore = 13;
    f.FApproachStable1000 = true;
    f.FApproachStable500 = false;
    f.FApproachScore1000 = 100;
    f.FApproachVS1000 = -700;
    f.FApproachIAS1000 = 140;
    f.FApproachBank1000 = 5;
    f.FApproachGear1000 = 1;
    f.FApproachFlaps1000 = 3;
    f.FApproachScore500 = 75;
    f.FApproachVS500 = -1100;
    f.FApproachIAS500 = 138.5;
    f.FApproachBank500 = -2.25;
    f.FApproachGear500 = 0;
    f.FApproachFlaps500 = 4;
    f.FApproachFinalScore = 85;
    f.FTaxiDurationSec = 312;
    f.FTaxiDistanceNm = 1.25;
    f.FTaxiMaxSpeedKt = 22.5;
    f.FTakeoffRollDurationSec = 34;
    f.FTakeoffRollDistanceNm = 0.75;
    f.FRotationIasKt = 145;
    f.FRotationGsKt = 140.5;
    f.FRotationPitchDeg = 7.5;
    f.FRotationBankDeg = 0.5;
    f.FRotationFlaps = 2;
    f.FTakeoffCrosswindKt = 3.25;
    f.FInitialClimbMaxVs = 2450;
    f.FInitialClimbMaxPitch = 15.5;
    f.FInitialClimbMaxBank = 4;
    f.FTransportPassengers = 150;
    f.FTransportFreightKg = 1999.5;
    f.FTransportPayloadKg = 14750.25;
    f.FTransportPaxEstimated = true;
    f.FFlightCertified = false;
    f.FSimRateViolationCount = 2;
    f.FPositionChangeCount = 1;
    return f;
}

} // namespace vantrel::test
