// Every flight recorded once and whole: restarts of the program near the touchdown or after it, bounced
// landings, takeoffs aborted before or after liftoff, a touchdown the simulator reports at 0 ft/min.

#include "Continuation.h"

#include <gtest/gtest.h>

namespace {

using namespace vantrel::scenariotest;

// The demo with `segments` flown just before its profile segment `before`.
json DemoWithInsertedSegments(std::size_t before, const json& segments)
{
    json s = LoadScenario("demo");
    json profile = json::array();
    for (std::size_t i = 0; i < s["profile"].size(); ++i) {
        if (i == before)
            for (const json& seg : segments)
                profile.push_back(seg);
        profile.push_back(s["profile"][i]);
    }
    s["profile"] = profile;
    return s;
}

constexpr std::size_t kDemoTakeoff = 4;

json TaxiBackToTheRunwayStart()
{
    return {{"type", "taxi"},
            {"speedKt", 16},
            {"points", json::array({json::array({43.429434, 5.229366}), json::array({43.427299, 5.22846})})}};
}

// ---------------------------------------------------------------------------------------------

TEST(FlightContinuity, RestartOnFinalOrInTheFlareKeepsTheWholeFlight)
{
    TScenarioFolder folder;
    const fs::path demo = folder.WriteScenario("demo", LoadScenario("demo"));
    const TReference ref = FlyReference(folder, demo);
    ASSERT_GT(ref.TouchdownSecond, 0);
    for (int beforeTouchdown : {45, 20, 6}) {
        const TRun run = KillAndContinue(folder, demo, ref.TouchdownSecond - beforeTouchdown);
        ASSERT_EQ(run.Exit, 0);
        EXPECT_EQ(run.Num("flights_finished"), 1) << beforeTouchdown;
        ExpectSameFlight(ref, run, "killed " + std::to_string(beforeTouchdown) + " s before the touchdown");
        ClearData(run);
    }
}

TEST(FlightContinuity, RestartOnlyAfterTheLandingFinishesTheFlightFromItsRecord)
{
    TScenarioFolder folder;
    const fs::path demo = folder.WriteScenario("demo", LoadScenario("demo"));
    const TReference ref = FlyReference(folder, demo);
    ASSERT_GT(ref.TouchdownSecond, 0);
    // Killed on short final, back only once the aircraft has vacated the runway.
    const TRun run = KillAndContinue(folder, demo, ref.TouchdownSecond - 30, 75);
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    const TRow& r = rows[0];
    EXPECT_EQ(r.at("takeoff_local"), ref.Row.at("takeoff_local"));
    EXPECT_EQ(r.at("approach_score_1000"), ref.Row.at("approach_score_1000"));
    EXPECT_EQ(r.at("approach_score_500"), ref.Row.at("approach_score_500"));
    // The touchdown was not seen: nothing of it is invented.
    EXPECT_EQ(D(r, "landing_fpm"), 0);
    EXPECT_EQ(r.at("runway"), "");
    EXPECT_EQ(OnlySummary(run, kKey)["touchdown_count"], 0);
    // Ended when the program found it on the ground, not at the touchdown.
    EXPECT_GT(D(r, "flight_seconds"), D(ref.Row, "flight_seconds"));
    EXPECT_LT(D(r, "flight_seconds"), D(ref.Row, "flight_seconds") + 120);
    EXPECT_GT(D(r, "distance_nm"), 0.95 * D(ref.Row, "distance_nm"));
    ExpectNoLiveOrRecoveryFiles(run);
}

TEST(FlightContinuity, ConnectionDroppedInCruiseWhileTheAircraftFliesOnKeepsTheFlight)
{
    TScenarioFolder folder;
    const TReference ref = FlyReference(folder, folder.WriteScenario("demo", LoadScenario("demo")));
    json s = LoadScenario("demo");
    s["events"] = json::array({{{"at", 900}, {"type", "refuseOpen"}, {"attempts", 10}, {"keepFlying", true}}});
    const TRun run = folder.Fly(folder.WriteScenario("dropped", s), "--retry-for 60");
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    for (const char* k : {"flight_seconds", "distance_nm", "fuel_used_lbs"})
        EXPECT_NEAR(D(rows[0], k), D(ref.Row, k), 0.01 * D(ref.Row, k)) << k;
    EXPECT_EQ(rows[0].at("landing_fpm"), ref.Row.at("landing_fpm"));
    ExpectNoLiveOrRecoveryFiles(run);
}

TEST(FlightContinuity, StaleRecordFoundOnTheGroundIsGivenUp)
{
    TScenarioFolder folder;
    const fs::path demo = folder.WriteScenario("demo", LoadScenario("demo"));
    const TRun killed = folder.Fly(demo, "--kill-at 900");
    ASSERT_EQ(killed.Exit, 137);
    // The next start comes two hours later, parked: the record is too old to be this flight's end.
    const TRun later = folder.Fly(folder.WriteScenario("parked", LoadScenario("demo")), "--max-sim-seconds 60",
                                  ClockStartPlus(2 * 3600).c_str());
    EXPECT_TRUE(Logbook(later).empty());
    ExpectNoLiveOrRecoveryFiles(later);
}

TEST(FlightContinuity, SeveralBouncesMakeOneFlightWithTheFirstTouchdownsRate)
{
    json s = LoadScenario("bounce");
    s["profile"][2]["bounce"]["count"] = 3;
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("bounces", s));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("flights_started"), 1);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    const double firstRate = s["profile"][2]["touchdownFpm"].get<double>();
    EXPECT_NEAR(D(rows[0], "landing_fpm"), -firstRate, 0.02 * firstRate);
    // The first contact and the three that followed it.
    const json summary = OnlySummary(run, kKey);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["touchdown_count"], 4);
    // Nothing stays active after parking and shutdown.
    ExpectNoLiveOrRecoveryFiles(run);
}

TEST(FlightContinuity, TakeoffAbortedAfterLiftoffLeavesOnlyTheRealDeparture)
{
    TScenarioFolder folder;
    const TReference ref = FlyReference(folder, folder.WriteScenario("demo", LoadScenario("demo")));
    // Lifts off, puts the aircraft back on the runway at once, stops, taxis back and departs again.
    const json demo = LoadScenario("demo");
    json takeoff = demo["profile"][kDemoTakeoff];
    const json s = DemoWithInsertedSegments(kDemoTakeoff, json::array({takeoff,
                                                                       {{"type", "landing"}, {"touchdownFpm", 400}},
                                                                       {{"type", "rollout"}, {"exitSpeedKt", 10}},
                                                                       TaxiBackToTheRunwayStart()}));
    const TRun run = folder.Fly(folder.WriteScenario("aborted", s));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    const TRow& r = rows[0];
    EXPECT_GT(DaySeconds(r.at("takeoff_local")), DaySeconds(ref.Row.at("takeoff_local")) + 60);
    EXPECT_NEAR(D(r, "flight_seconds"), D(ref.Row, "flight_seconds"), 0.01 * D(ref.Row, "flight_seconds"));
    EXPECT_NEAR(D(r, "fuel_used_lbs"), D(ref.Row, "fuel_used_lbs"), 0.02 * D(ref.Row, "fuel_used_lbs"));
    ExpectNoLiveOrRecoveryFiles(run);
}

TEST(FlightContinuity, RejectedTakeoffRollIsNotTheDeparturesRoll)
{
    TScenarioFolder folder;
    const TReference ref = FlyReference(folder, folder.WriteScenario("demo", LoadScenario("demo")));
    // Accelerates to 80 kt along the runway, stops, taxis back to its start and departs.
    const json rejected = {{"type", "taxi"},
                           {"speedKt", 80},
                           {"points", json::array({json::array({43.427299, 5.22846}), json::array({43.433, 5.2204})})}};
    const json back = {{"type", "taxi"}, {"speedKt", 16}, {"points", json::array({json::array({43.427299, 5.22846})})}};
    const json s = DemoWithInsertedSegments(kDemoTakeoff, json::array({rejected, back}));
    const TRun run = folder.Fly(folder.WriteScenario("rejected", s));
    ASSERT_EQ(run.Exit, 0);
    ASSERT_EQ(Logbook(run).size(), 1u);
    const json summary = OnlySummary(run, kKey);
    ASSERT_TRUE(summary.is_object());
    EXPECT_NEAR(summary["takeoff_roll_duration_sec"].get<double>(),
                ref.Summary["takeoff_roll_duration_sec"].get<double>(), 1);
    EXPECT_NEAR(summary["takeoff_roll_distance_nm"].get<double>(),
                ref.Summary["takeoff_roll_distance_nm"].get<double>(), 0.03);
}

TEST(FlightContinuity, TouchdownReportedAtZeroUsesTheLastSinkRate)
{
    json s = LoadScenario("demo");
    for (json& seg : s["profile"])
        if (seg["type"] == "landing")
            seg["touchdownFpm"] = 0;
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("zero", s));
    ASSERT_EQ(run.Exit, 0);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    // The flare ends at 30 ft/min: that sink rate is the touchdown's.
    EXPECT_LT(D(rows[0], "landing_fpm"), -20);
    EXPECT_GT(D(rows[0], "landing_fpm"), -45);
    ExpectNoLiveOrRecoveryFiles(run);
}

} // namespace
