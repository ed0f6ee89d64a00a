#include "companion/ActiveFlightMapping.h"

namespace vantrel {

namespace {

// The one list of the measures a recovery record carries, each flight-state field beside its record
// member: filling and applying walk the same list in opposite directions, so a measure is added once.
template <class State, class Record, class Copy>
void ForEachMeasure(State& st, Record& r, Copy copy)
{
    copy(st.Activity.FTakeoffTime, r.FTakeoffTime);
    copy(st.Activity.FTakeoffEstimated, r.FTakeoffEstimated);
    copy(st.Activity.FFlightDistanceNm, r.FFlightDistanceNm);
    copy(st.Activity.FFlightLastLat, r.FFlightLastLat);
    copy(st.Activity.FFlightLastLon, r.FFlightLastLon);
    copy(st.Activity.FHasFlightDistancePoint, r.FHasFlightDistancePoint);
    copy(st.Touchdown.FLastLandingFpm, r.FLastLandingFpm);
    copy(st.Touchdown.FLastLandingScore, r.FLastLandingScore);
    copy(st.Activity.FTakeoffFuelLbs, r.FTakeoffFuelLbs);
    copy(st.Takeoff.FTaxiDistanceNm, r.FTaxiDistanceNm);
    copy(st.Takeoff.FTaxiMaxSpeedKt, r.FTaxiMaxSpeedKt);
    copy(st.Takeoff.FTaxiDurationSec, r.FTaxiDurationSec);
    copy(st.Takeoff.FTakeoffRollDistanceNm, r.FTakeoffRollDistanceNm);
    copy(st.Takeoff.FTakeoffRollDurationSec, r.FTakeoffRollDurationSec);
    copy(st.Takeoff.FRotationIasKt, r.FRotationIasKt);
    copy(st.Takeoff.FRotationGsKt, r.FRotationGsKt);
    copy(st.Takeoff.FRotationPitchDeg, r.FRotationPitchDeg);
    copy(st.Takeoff.FRotationBankDeg, r.FRotationBankDeg);
    copy(st.Takeoff.FRotationFlaps, r.FRotationFlaps);
    copy(st.Takeoff.FTakeoffCrosswindKt, r.FTakeoffCrosswindKt);
    copy(st.Takeoff.FInitialClimbMaxVs, r.FInitialClimbMaxVs);
    copy(st.Takeoff.FInitialClimbMaxPitch, r.FInitialClimbMaxPitch);
    copy(st.Takeoff.FInitialClimbMaxBank, r.FInitialClimbMaxBank);
    copy(st.Takeoff.FTakeoffAnalysisShown, r.FTakeoffAnalysisShown);
    copy(st.Transport.FTransportPassengers, r.FTransportPassengers);
    copy(st.Transport.FTransportFreightKg, r.FTransportFreightKg);
    copy(st.Transport.FTransportPayloadKg, r.FTransportPayloadKg);
    copy(st.Transport.FTransportPassengerWeightKg, r.FTransportPassengerWeightKg);
    copy(st.Transport.FTransportCrewWeightKg, r.FTransportCrewWeightKg);
    copy(st.Transport.FTransportUnclassifiedKg, r.FTransportUnclassifiedKg);
    copy(st.Transport.FTransportPaxEstimated, r.FTransportPaxEstimated);
    copy(st.Remote.FRemoteFlightId, r.FRemoteFlightId);
    copy(st.Activity.FTakeoffWeightLbs, r.FTakeoffWeightLbs);
    copy(st.Approach.FApproachStable1000, r.FApproachStable1000);
    copy(st.Approach.FApproachStable500, r.FApproachStable500);
    copy(st.Approach.FApproachChecked1000, r.FApproachChecked1000);
    copy(st.Approach.FApproachChecked500, r.FApproachChecked500);
    copy(st.Approach.FApproachScore1000, r.FApproachScore1000);
    copy(st.Approach.FApproachScore500, r.FApproachScore500);
    copy(st.Approach.FApproachFinalScore, r.FApproachFinalScore);
    copy(st.Approach.FApproachVS1000, r.FApproachVS1000);
    copy(st.Approach.FApproachIAS1000, r.FApproachIAS1000);
    copy(st.Approach.FApproachBank1000, r.FApproachBank1000);
    copy(st.Approach.FApproachGear1000, r.FApproachGear1000);
    copy(st.Approach.FApproachFlaps1000, r.FApproachFlaps1000);
    copy(st.Approach.FApproachVS500, r.FApproachVS500);
    copy(st.Approach.FApproachIAS500, r.FApproachIAS500);
    copy(st.Approach.FApproachBank500, r.FApproachBank500);
    copy(st.Approach.FApproachGear500, r.FApproachGear500);
    copy(st.Approach.FApproachFlaps500, r.FApproachFlaps500);
    copy(st.Touchdown.FMaxGForce, r.FMaxGForce);
    copy(st.Touchdown.FMinGForce, r.FMinGForce);
    copy(st.Approach.FApproachArmed, r.FApproachArmed);
}

} // namespace

void FillActiveFlightRecord(TActiveFlightRecord& r, const TFlightState& st, const TRouteCacheState& route,
                            const std::string& flightMetricKey)
{
    r.FFlightMetricKey = flightMetricKey;
    r.FFlightActive = IsFlightActive(st.Activity);
    ForEachMeasure(st, r, [](const auto& state, auto& record) { record = state; });
    r.FLastEfbRouteJson = route.FLastEfbRouteJson;
    r.FLastFlightPlanPath = route.FLastFlightPlanPath;
    r.FCurrentEfbDeparture = route.FCurrentEfbDeparture;
    r.FCurrentEfbDestination = route.FCurrentEfbDestination;
}

void ApplyActiveFlightRecord(TFlightState& st, const TActiveFlightRecord& r)
{
    // Applied to a state just reset: an active record brings its flight back.
    if (r.FFlightActive)
        MoveFlightActivity(st.Activity, EActivityEvent::RecordRestored);
    ForEachMeasure(st, r, [](auto& state, const auto& record) { state = record; });
    st.Activity.FRestoredSaveTime = r.FSavedTime;
}

} // namespace vantrel
