#include "companion/ActiveFlightMapping.h"

namespace vantrel {

void FillActiveFlightRecord(TActiveFlightRecord& r, const TFlightState& st, const TRouteCacheState& route,
                            const std::string& flightMetricKey)
{
    r.FFlightMetricKey = flightMetricKey;
    r.FFlightActive = st.Activity.FFlightActive;
    r.FTakeoffTime = st.Activity.FTakeoffTime;
    r.FTakeoffEstimated = st.Activity.FTakeoffEstimated;
    r.FFlightDistanceNm = st.Activity.FFlightDistanceNm;
    r.FFlightLastLat = st.Activity.FFlightLastLat;
    r.FFlightLastLon = st.Activity.FFlightLastLon;
    r.FHasFlightDistancePoint = st.Activity.FHasFlightDistancePoint;
    r.FLastLandingFpm = st.Touchdown.FLastLandingFpm;
    r.FLastLandingScore = st.Touchdown.FLastLandingScore;
    r.FTakeoffFuelLbs = st.Activity.FTakeoffFuelLbs;
    r.FTaxiDistanceNm = st.Takeoff.FTaxiDistanceNm;
    r.FTaxiMaxSpeedKt = st.Takeoff.FTaxiMaxSpeedKt;
    r.FTaxiDurationSec = st.Takeoff.FTaxiDurationSec;
    r.FTakeoffRollDistanceNm = st.Takeoff.FTakeoffRollDistanceNm;
    r.FTakeoffRollDurationSec = st.Takeoff.FTakeoffRollDurationSec;
    r.FRotationIasKt = st.Takeoff.FRotationIasKt;
    r.FRotationGsKt = st.Takeoff.FRotationGsKt;
    r.FRotationPitchDeg = st.Takeoff.FRotationPitchDeg;
    r.FRotationBankDeg = st.Takeoff.FRotationBankDeg;
    r.FRotationFlaps = st.Takeoff.FRotationFlaps;
    r.FTakeoffCrosswindKt = st.Takeoff.FTakeoffCrosswindKt;
    r.FInitialClimbMaxVs = st.Takeoff.FInitialClimbMaxVs;
    r.FInitialClimbMaxPitch = st.Takeoff.FInitialClimbMaxPitch;
    r.FInitialClimbMaxBank = st.Takeoff.FInitialClimbMaxBank;
    r.FTakeoffAnalysisShown = st.Takeoff.FTakeoffAnalysisShown;
    r.FTransportPassengers = st.Transport.FTransportPassengers;
    r.FTransportFreightKg = st.Transport.FTransportFreightKg;
    r.FTransportPayloadKg = st.Transport.FTransportPayloadKg;
    r.FTransportPassengerWeightKg = st.Transport.FTransportPassengerWeightKg;
    r.FTransportCrewWeightKg = st.Transport.FTransportCrewWeightKg;
    r.FTransportUnclassifiedKg = st.Transport.FTransportUnclassifiedKg;
    r.FTransportPaxEstimated = st.Transport.FTransportPaxEstimated;
    r.FRemoteFlightId = st.Remote.FRemoteFlightId;
    r.FTakeoffWeightLbs = st.Activity.FTakeoffWeightLbs;
    r.FLastEfbRouteJson = route.FLastEfbRouteJson;
    r.FLastFlightPlanPath = route.FLastFlightPlanPath;
    r.FCurrentEfbDeparture = route.FCurrentEfbDeparture;
    r.FCurrentEfbDestination = route.FCurrentEfbDestination;
    r.FApproachStable1000 = st.Approach.FApproachStable1000;
    r.FApproachStable500 = st.Approach.FApproachStable500;
    r.FApproachChecked1000 = st.Approach.FApproachChecked1000;
    r.FApproachChecked500 = st.Approach.FApproachChecked500;
    r.FApproachScore1000 = st.Approach.FApproachScore1000;
    r.FApproachScore500 = st.Approach.FApproachScore500;
    r.FApproachFinalScore = st.Approach.FApproachFinalScore;
    r.FApproachVS1000 = st.Approach.FApproachVS1000;
    r.FApproachIAS1000 = st.Approach.FApproachIAS1000;
    r.FApproachBank1000 = st.Approach.FApproachBank1000;
    r.FApproachGear1000 = st.Approach.FApproachGear1000;
    r.FApproachFlaps1000 = st.Approach.FApproachFlaps1000;
    r.FApproachVS500 = st.Approach.FApproachVS500;
    r.FApproachIAS500 = st.Approach.FApproachIAS500;
    r.FApproachBank500 = st.Approach.FApproachBank500;
    r.FApproachGear500 = st.Approach.FApproachGear500;
    r.FApproachFlaps500 = st.Approach.FApproachFlaps500;
    r.FMaxGForce = st.Touchdown.FMaxGForce;
    r.FMinGForce = st.Touchdown.FMinGForce;
}

void ApplyActiveFlightRecord(TFlightState& st, const TActiveFlightRecord& r)
{
    st.Activity.FFlightActive = r.FFlightActive;
    st.Activity.FTakeoffTime = r.FTakeoffTime;
    st.Activity.FTakeoffEstimated = r.FTakeoffEstimated;
    st.Activity.FFlightDistanceNm = r.FFlightDistanceNm;
    st.Activity.FFlightLastLat = r.FFlightLastLat;
    st.Activity.FFlightLastLon = r.FFlightLastLon;
    st.Activity.FHasFlightDistancePoint = r.FHasFlightDistancePoint;
    st.Touchdown.FLastLandingFpm = r.FLastLandingFpm;
    st.Touchdown.FLastLandingScore = r.FLastLandingScore;
    st.Activity.FTakeoffFuelLbs = r.FTakeoffFuelLbs;
    st.Takeoff.FTaxiDistanceNm = r.FTaxiDistanceNm;
    st.Takeoff.FTaxiMaxSpeedKt = r.FTaxiMaxSpeedKt;
    st.Takeoff.FTaxiDurationSec = r.FTaxiDurationSec;
    st.Takeoff.FTakeoffRollDistanceNm = r.FTakeoffRollDistanceNm;
    st.Takeoff.FTakeoffRollDurationSec = r.FTakeoffRollDurationSec;
    st.Takeoff.FRotationIasKt = r.FRotationIasKt;
    st.Takeoff.FRotationGsKt = r.FRotationGsKt;
    st.Takeoff.FRotationPitchDeg = r.FRotationPitchDeg;
    st.Takeoff.FRotationBankDeg = r.FRotationBankDeg;
    st.Takeoff.FRotationFlaps = r.FRotationFlaps;
    st.Takeoff.FTakeoffCrosswindKt = r.FTakeoffCrosswindKt;
    st.Takeoff.FInitialClimbMaxVs = r.FInitialClimbMaxVs;
    st.Takeoff.FInitialClimbMaxPitch = r.FInitialClimbMaxPitch;
    st.Takeoff.FInitialClimbMaxBank = r.FInitialClimbMaxBank;
    st.Takeoff.FTakeoffAnalysisShown = r.FTakeoffAnalysisShown;
    st.Transport.FTransportPassengers = r.FTransportPassengers;
    st.Transport.FTransportFreightKg = r.FTransportFreightKg;
    st.Transport.FTransportPayloadKg = r.FTransportPayloadKg;
    st.Transport.FTransportPassengerWeightKg = r.FTransportPassengerWeightKg;
    st.Transport.FTransportCrewWeightKg = r.FTransportCrewWeightKg;
    st.Transport.FTransportUnclassifiedKg = r.FTransportUnclassifiedKg;
    st.Transport.FTransportPaxEstimated = r.FTransportPaxEstimated;
    st.Remote.FRemoteFlightId = r.FRemoteFlightId;
    st.Activity.FTakeoffWeightLbs = r.FTakeoffWeightLbs;
    st.Approach.FApproachStable1000 = r.FApproachStable1000;
    st.Approach.FApproachStable500 = r.FApproachStable500;
    st.Approach.FApproachChecked1000 = r.FApproachChecked1000;
    st.Approach.FApproachChecked500 = r.FApproachChecked500;
    st.Approach.FApproachScore1000 = r.FApproachScore1000;
    st.Approach.FApproachScore500 = r.FApproachScore500;
    st.Approach.FApproachFinalScore = r.FApproachFinalScore;
    st.Approach.FApproachVS1000 = r.FApproachVS1000;
    st.Approach.FApproachIAS1000 = r.FApproachIAS1000;
    st.Approach.FApproachBank1000 = r.FApproachBank1000;
    st.Approach.FApproachGear1000 = r.FApproachGear1000;
    st.Approach.FApproachFlaps1000 = r.FApproachFlaps1000;
    st.Approach.FApproachVS500 = r.FApproachVS500;
    st.Approach.FApproachIAS500 = r.FApproachIAS500;
    st.Approach.FApproachBank500 = r.FApproachBank500;
    st.Approach.FApproachGear500 = r.FApproachGear500;
    st.Approach.FApproachFlaps500 = r.FApproachFlaps500;
    st.Touchdown.FMaxGForce = r.FMaxGForce;
    st.Touchdown.FMinGForce = r.FMinGForce;
}

} // namespace vantrel
