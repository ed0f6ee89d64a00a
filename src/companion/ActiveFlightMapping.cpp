#include "companion/ActiveFlightMapping.h"

namespace vantrel {

namespace {

// The one list of the measures a recovery record carries, each flight-state field or figure group beside
// its record member: filling and applying walk the same list in opposite directions, so a measure is added
// once (a figure of a group, not at all: the group goes whole).
template <class State, class Record, class Copy>
void ForEachMeasure(State& st, Record& r, Copy copy)
{
    copy(st.Activity.FTakeoffTime, r.FTakeoffTime);
    copy(st.Activity.FTakeoffEstimated, r.FTakeoffEstimated);
    copy(st.Activity.FFlightDistanceNm, r.FFlightDistanceNm);
    copy(st.Activity.FFlightLastLat, r.FFlightLastLat);
    copy(st.Activity.FFlightLastLon, r.FFlightLastLon);
    copy(st.Activity.FHasFlightDistancePoint, r.FHasFlightDistancePoint);
    copy(st.Touchdown.FFigures, r.FLanding);
    copy(st.Activity.FTakeoffFuelLbs, r.FTakeoffFuelLbs);
    copy(st.Takeoff.FFigures, r.FTakeoff);
    copy(st.Takeoff.FTakeoffAnalysisShown, r.FTakeoffAnalysisShown);
    copy(st.Transport.FFigures, r.FTransport);
    copy(st.Activity.FTakeoffWeightLbs, r.FTakeoffWeightLbs);
    copy(st.Approach.FFigures, r.FApproach);
    copy(st.Approach.FApproachChecked1000, r.FApproachChecked1000);
    copy(st.Approach.FApproachChecked500, r.FApproachChecked500);
    copy(st.Touchdown.FMaxGForce, r.FMaxGForce);
    copy(st.Touchdown.FMinGForce, r.FMinGForce);
    copy(st.Approach.FApproachArmed, r.FApproachArmed);
}

} // namespace

void FillActiveFlightRecord(TActiveFlightRecord& r, const TFlightState& st, int64_t remoteFlightId,
                            const TRouteCacheState& route, const std::string& flightMetricKey)
{
    r.FFlightMetricKey = flightMetricKey;
    r.FRemoteFlightId = remoteFlightId;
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
