/*
 * Tests ClassifyTransport and UpdateNoFreightWarning. ClassifyTransport splits a sample's payload
 * stations, or failing those its total, empty and fuel weights, into passengers, freight, crew,
 * payload and unclassified kilograms held in a TTransportState, together with the last plausible
 * weights. UpdateNoFreightWarning decides whether the map page should warn that engines run on the
 * ground with no freight aboard. The helpers here pass each decision to a recording map page
 * through TMapPageCalls, so each test checks the exact script calls sent. Station weights are in
 * pounds and the figures in kilograms.
 */
#include "flight/TransportClassification.h"
#include "sim/SimRecords.h"

#include "FlightHistoryTestSupport.h"
#include "map/MapPageCalls.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// As the flight tracking does: the warning decided is sent to the page.
void UpdateWarningOnMap(IMapPage& map, const TAircraftSample& d, const TTransportState& s,
                        const TNoFreightWarningInputs& in, bool& occurred)
{
    // An empty optional sends nothing. The table below shows this when the map is not ready, in
    // which case the takeoff flag is also left as it was.
    if (const std::optional<bool> shown = UpdateNoFreightWarning(map.Ready(), d, s, in, occurred))
        TMapPageCalls(map).SetNoFreightPreflightWarning(*shown);
}

void UpdateWarningOnMap(IMapPage& map, const TAircraftSample& d, const TTransportState& s,
                        const TNoFreightWarningInputs& in, bool& occurred, std::optional<bool>& sent)
{
    // The sent value remembers the last state sent to the page, so a repeated state comes back
    // empty and is not sent again.
    if (const std::optional<bool> shown = UpdateNoFreightWarning(map.Ready(), d, s, in, occurred, sent))
        TMapPageCalls(map).SetNoFreightPreflightWarning(*shown);
}

struct TStation {
    const char* Name;
    double WeightLbs;
    double Objects;
};

// Stations fill slots from index 0 in the order given; weights are in pounds.
TAircraftSample Aircraft(const char* title, std::initializer_list<TStation> stations, double total = 0,
                         double empty = 0, double fuel = -1)
{
    TAircraftSample d{};
    d.SetTitle(title);
    int i = 0;
    for (const auto& s : stations) {
        d.SetPayloadStationName(i, s.Name);
        d.PayloadStationWeights[i] = s.WeightLbs;
        d.PayloadStationObjects[i] = s.Objects;
        ++i;
    }
    d.TotalWeightLbs = total;
    d.EmptyWeightLbs = empty;
    d.FuelWeightLbs = fuel;
    return d;
}

// Pounds to kilograms.
constexpr double kLb = 0.45359237;

// One expected classification; every weight field is in kilograms.
struct TTransportCase {
    const char* Label;
    TAircraftSample Sample;
    int Passengers;
    bool Estimated;
    double FreightKg, PayloadKg, PassengerKg, CrewKg, UnclassifiedKg;
};

TEST(TransportClassification, StationAndWeightTable)
{
    // Worked numbers. In the second A320 case the passenger station has no objects, so its count
    // is estimated: 17636 lb × 0.45359237 = 7999.6 kg, and 7999.6 / 85 = 94.1, which gives 94.
    // With empty stations the payload is total − empty − fuel = 30000 lb = 13607.8 kg, and 13607.8
    // / 85 = 160.09, which gives 160. In the Giant case, 400000 − 101 lb is about 181391 kg, which
    // is over 100000 kg, so every figure stays 0. The two tie cases (84.5 → 84, 77.5 → 78) show
    // rounding to even.
    const TTransportCase cases[] = {
        {"named stations with a passenger count",
         Aircraft("Airbus A320",
                  {{"PILOT", 180, 1}, {"COPILOT", 180, 1}, {"PASSENGERS", 17636, 100}, {"FORWARD CARGO", 4409, 0}}),
         100, false, 4409 * kLb, (360 + 17636 + 4409) * kLb, 17636 * kLb, 360 * kLb, 0},
        {"passenger station without objects is estimated at 85 kg",
         Aircraft("Airbus A320",
                  {{"PILOT", 180, 1}, {"COPILOT", 180, 1}, {"PASSENGERS", 17636, 0}, {"FORWARD CARGO", 4409, 0}}),
         94, true, 4409 * kLb, (360 + 17636 + 4409) * kLb, 17636 * kLb, 360 * kLb, 0},
        {"freight wins over passenger, crew over freight; lower case and blanks; the rest becomes passengers",
         Aircraft("Cessna", {{" cabin baggage ", 100, 3}, {"CREW BAGGAGE", 50, 0}, {"Station 7", 20, 0}}), 0, false,
         100 * kLb, 170 * kLb, 20 * kLb, 50 * kLb, 0},
        {"an unnamed station stays unclassified when named passengers are aboard",
         Aircraft("Cessna", {{"PAX", 200, 1}, {"Station 7", 20, 0}}), 1, false, 0, 220 * kLb, 200 * kLb, 0, 20 * kLb},
        {"empty stations: payload from the weights, all passengers", Aircraft("Boeing 787", {}, 150000, 90000, 30000),
         160, true, 0, 30000 * kLb, 30000 * kLb, 0, 0},
        {"freighter title: freight from zero-fuel minus empty weight",
         Aircraft("Boeing 747-8 Freighter", {}, 150000, 90000, 30000), 0, false, 30000 * kLb, 30000 * kLb, 0, 0, 0},
        {"Fenix: OA station counts 80 kg passengers whatever its objects",
         Aircraft("FenixA320 AFR", {{"OA PAX", 1600 / kLb, 7}}), 20, false, 0, 1600, 1600, 0, 0},
        {"Fenix special names: F/O crew, CP1 freight, galley crew, OB passengers",
         Aircraft("Fenix A319", {{"F/O", 100, 0}, {"CP1 FWD", 200, 0}, {"GALLEY WATER", 30, 0}, {"OB ROWS", 400, 0}}),
         2, false, 200 * kLb, 600 * kLb, 400 * kLb, 130 * kLb, 0},
        {"special names mean nothing without Fenix",
         Aircraft("Airbus A319", {{"F/O", 100, 0}, {"CP1", 200, 0}, {"GALLEY", 30, 0}}), 2, true, 0, 330 * kLb,
         330 * kLb, 0, 0},
        {"negative weights and object counts count as 0",
         Aircraft("Airbus A320", {{"PAX", -500, -4}, {"PAX 2", 300, -2}}), 2, true, 0, 300 * kLb, 300 * kLb, 0, 0},
        {"weight payload of 100000 kg or more is rejected", Aircraft("Giant", {}, 400000, 101, 0), 0, false, 0, 0, 0, 0,
         0},
        {"passenger estimate rounds ties to even (84.5 -> 84)", Aircraft("Airbus A320", {{"PAX", 84.5 * 85 / kLb, 0}}),
         84, true, 0, 84.5 * 85, 84.5 * 85, 0, 0},
        {"passenger estimate rounds ties to even (77.5 -> 78)", Aircraft("Airbus A320", {{"PAX", 77.5 * 85 / kLb, 0}}),
         78, true, 0, 77.5 * 85, 77.5 * 85, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTransportState s;
        // Each case starts from a fresh state, so no weights from a previous sample carry over.
        ClassifyTransport(s, c.Sample);
        EXPECT_EQ(s.FFigures.FTransportPassengers, c.Passengers);
        EXPECT_EQ(s.FFigures.FTransportPaxEstimated, c.Estimated);
        EXPECT_NEAR(s.FFigures.FTransportFreightKg, c.FreightKg, 1e-6);
        EXPECT_NEAR(s.FFigures.FTransportPayloadKg, c.PayloadKg, 1e-6);
        EXPECT_NEAR(s.FFigures.FTransportPassengerWeightKg, c.PassengerKg, 1e-6);
        EXPECT_NEAR(s.FFigures.FTransportCrewWeightKg, c.CrewKg, 1e-6);
        EXPECT_NEAR(s.FFigures.FTransportUnclassifiedKg, c.UnclassifiedKg, 1e-6);
    }
}

TEST(TransportClassification, FiguresForTheNamedStations)
{
    TTransportState s;
    ClassifyTransport(
        s, Aircraft("Airbus A320",
                    {{"PILOT", 180, 1}, {"COPILOT", 180, 1}, {"PASSENGERS", 17636, 100}, {"FORWARD CARGO", 4409, 0}}));
    // Crew is 360 lb × 0.45359237 = 163.29 kg. Passengers are 17636 lb = 7999.55 kg. Freight is
    // 4409 lb = 1999.89 kg. Payload is the sum, 22405 lb = 10162.74 kg.
    EXPECT_NEAR(s.FFigures.FTransportCrewWeightKg, 163.3, 0.05);
    EXPECT_NEAR(s.FFigures.FTransportPassengerWeightKg, 7999.6, 0.05);
    EXPECT_NEAR(s.FFigures.FTransportFreightKg, 1999.9, 0.05);
    EXPECT_NEAR(s.FFigures.FTransportPayloadKg, 10162.7, 0.05);
}

TEST(TransportClassification, LastValidWeightsIgnoreImplausibleValues)
{
    // The first sample's weights are plausible and are stored as the last valid ones.
    TTransportState s;
    ClassifyTransport(s, Aircraft("A", {}, 150000, 90000, 30000));
    TAircraftSample bad = Aircraft("A", {}, 50, 0, 200000);
    bad.MaxZeroFuelWeightLbs = 100;
    ClassifyTransport(s, bad);
    // The second sample's total of 50, its fuel of 200000 (above that total) and its max zero-fuel
    // weight of 100 replace nothing. So the first sample's values stay, the zero-fuel weight is
    // 150000 − 30000 = 120000, and the max zero-fuel weight remains 0.
    EXPECT_EQ(s.FLastValidTotalWeightLbs, 150000);
    EXPECT_EQ(s.FLastValidEmptyWeightLbs, 90000);
    EXPECT_EQ(s.FLastValidFuelWeightLbs, 30000); // not below the total weight
    EXPECT_EQ(s.FLastValidZeroFuelWeightLbs, 120000);
    EXPECT_EQ(s.FLastValidMaxZeroFuelWeightLbs, 0);
}

TEST(TransportClassification, PayloadSurvivesSamplesWithEmptyStations)
{
    TTransportState s;
    // 22046.2262 lb is 10000 kg of freight, and the 400 lb pilot station adds 181.4 kg of crew to
    // the payload.
    ClassifyTransport(s, Aircraft("Boeing 737-800BCF Freighter", {{"CARGO", 22046.2262, 0}, {"PILOT", 400, 0}}));
    EXPECT_NEAR(s.FFigures.FTransportFreightKg, 10000, 1e-3);
    // The simulator reports empty stations for a while: the payload found before stays, minus the crew.
    ClassifyTransport(s, Aircraft("Boeing 737-800BCF Freighter", {}));
    // With no stations in this sample, the previous payload of 10181.4 kg is kept. Freight is that
    // payload minus this sample's crew, which is zero.
    EXPECT_NEAR(s.FFigures.FTransportPayloadKg, 10000 + 400 * kLb, 1e-3);
    EXPECT_NEAR(s.FFigures.FTransportFreightKg, 10000 + 400 * kLb, 1e-3); // crew of this sample is 0
    EXPECT_EQ(s.FFigures.FTransportPassengers, 0);
}

struct TWarningCase {
    const char* Label;
    // MapReady is the page's readiness. Ready and FlightActive go into TNoFreightWarningInputs.
    // TakeoffOccurred is the flag before the call, and TakeoffOccurredAfter is what it must be
    // after.
    bool MapReady, Ready, OnGround, FlightActive, TakeoffOccurred;
    double Engine1, Engine4, FreightKg;
    const char* ExpectedCall; // nullptr = none
    bool TakeoffOccurredAfter;
};

TEST(TransportClassification, NoFreightWarningTable)
{
    // Rules the rows pin down: the warning shows only when the page and aircraft are ready, the
    // aircraft is on the ground, no flight is active, no liftoff has happened, some engine burns
    // (1, not 0.5) and freight is under 1 kg. The liftoff flag is cleared only when the engines
    // are off on the ground with no flight active. When the page is not ready, nothing is sent and
    // the flag is left unchanged.
    const TWarningCase cases[] = {
        {"engines on the ground without freight", true, true, true, false, false, 1, 0, 0.5,
         "setNoFreightPreflightWarning(true);", false},
        {"a fourth engine alone counts", true, true, true, false, false, 0, 1, 0, "setNoFreightPreflightWarning(true);",
         false},
        {"1 kg of freight is enough", true, true, true, false, false, 1, 0, 1, "setNoFreightPreflightWarning(false);",
         false},
        {"engines off", true, true, true, false, false, 0.5, 0, 0, "setNoFreightPreflightWarning(false);", false},
        {"aircraft not ready", true, false, true, false, false, 1, 0, 0, "setNoFreightPreflightWarning(false);", false},
        {"airborne", true, true, false, false, false, 1, 0, 0, "setNoFreightPreflightWarning(false);", false},
        {"flight active", true, true, true, true, false, 1, 0, 0, "setNoFreightPreflightWarning(false);", false},
        {"after a liftoff, engines still running", true, true, true, false, true, 1, 0, 0,
         "setNoFreightPreflightWarning(false);", true},
        {"after a liftoff, engines shut down on the ground: cleared", true, true, true, false, true, 0, 0, 0,
         "setNoFreightPreflightWarning(false);", false},
        {"after a liftoff, shut down while a flight is active: kept", true, true, true, true, true, 0, 0, 0,
         "setNoFreightPreflightWarning(false);", true},
        {"map not ready: nothing sent, nothing cleared", false, true, true, false, true, 0, 0, 0, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        test::TRecordingMapPage map;
        map.FReady = c.MapReady;
        TAircraftSample d{};
        d.OnGround = c.OnGround;
        d.EngineCombustion[0] = SimBool(c.Engine1); // the simulator's figures, read as the session reads them
        d.EngineCombustion[3] = SimBool(c.Engine4);
        TTransportState s;
        s.FFigures.FTransportFreightKg = c.FreightKg;
        // Passed by reference, so the call can clear the liftoff flag and each case checks its
        // value afterwards.
        bool occurred = c.TakeoffOccurred;
        UpdateWarningOnMap(map, d, s, TNoFreightWarningInputs{c.Ready, c.FlightActive}, occurred);
        if (c.ExpectedCall) {
            ASSERT_EQ(map.FCalls.size(), 1u);
            EXPECT_EQ(map.FCalls[0], c.ExpectedCall);
        } else {
            EXPECT_TRUE(map.FCalls.empty());
        }
        EXPECT_EQ(occurred, c.TakeoffOccurredAfter);
    }
}

// The page keeps the warning: a state already sent is not sent again until the caller forgets it.
TEST(TransportClassification, NoFreightWarningSentOnlyWhenItChanges)
{
    test::TRecordingMapPage map;
    map.FReady = true;
    TAircraftSample d{};
    d.OnGround = true;
    d.EngineCombustion[0] = SimBool(1);
    TTransportState s;
    const TNoFreightWarningInputs ready{true, false};
    bool occurred = false;
    std::optional<bool> sent;
    // Three calls in the same state send true once. Loading freight sends false once. After the
    // reset, the unchanged false state is sent once more, which makes three calls in all.
    for (int i = 0; i < 3; ++i)
        UpdateWarningOnMap(map, d, s, ready, occurred, sent);
    s.FFigures.FTransportFreightKg = 500; // freight loaded: the warning goes
    for (int i = 0; i < 3; ++i)
        UpdateWarningOnMap(map, d, s, ready, occurred, sent);
    sent.reset(); // the page was reloaded
    UpdateWarningOnMap(map, d, s, ready, occurred, sent);
    UpdateWarningOnMap(map, d, s, ready, occurred, sent);
    EXPECT_EQ(map.FCalls,
              (std::vector<std::string>{"setNoFreightPreflightWarning(true);", "setNoFreightPreflightWarning(false);",
                                        "setNoFreightPreflightWarning(false);"}));
}

} // namespace
} // namespace vantrel
