#include "companion/ActiveFlightMapping.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A record whose every member differs from its default and from the others, built from the record's own
// document so that a member added to the file is covered here too.
TActiveFlightRecord DistinctRecord()
{
    TJson doc = BuildActiveFlightRecordDocument(TActiveFlightRecord{});
    int n = 0;
    for (auto& [name, value] : doc.items()) {
        ++n;
        if (name == "takeoff_local")
            value = "2024-05-17T14:03:09.250+02:00";
        else if (value.is_boolean())
            value = !value.get<bool>();
        else if (value.is_number_integer())
            value = 100 + n;
        else if (value.is_number())
            value = 0.5 + n;
        else if (value.is_string())
            value = "text " + std::to_string(n);
    }
    TActiveFlightRecord r;
    ReadActiveFlightRecordDocument(doc, r);
    r.FFlightMetricKey = "KEY";
    return r;
}

TEST(ActiveFlightMapping, EveryMeasureGoesToTheStateAndBack)
{
    const TActiveFlightRecord original = DistinctRecord();
    TFlightState state;
    ApplyActiveFlightRecord(state, original);
    TRouteCacheState route;
    route.FLastEfbRouteJson = original.FLastEfbRouteJson;
    route.FLastFlightPlanPath = original.FLastFlightPlanPath;
    route.FCurrentEfbDeparture = original.FCurrentEfbDeparture;
    route.FCurrentEfbDestination = original.FCurrentEfbDestination;
    TActiveFlightRecord back;
    FillActiveFlightRecord(back, state, original.FRemoteFlightId, route, "KEY");
    EXPECT_EQ(WriteCompactJson(BuildActiveFlightRecordDocument(back)),
              WriteCompactJson(BuildActiveFlightRecordDocument(original)));
}

} // namespace
} // namespace vantrel
