#pragma once
// A flight killed and continued on the same data folder, held to the same flight flown in one go.

#include "ScenarioRun.h"

#include <gtest/gtest.h>

namespace vantrel::scenariotest {

// Empties the data folder for the next run.
inline void ClearData(const TRun& run)
{
    fs::remove_all(run.Data);
    fs::create_directories(run.Data);
}

using TRow = std::map<std::string, std::string>;

inline constexpr const char* kKey = "AF7664_LFML_LFMN";

// The demo flown without a stop: the reference the other runs are held to.
struct TReference {
    TRow Row;
    json Summary;
    int TouchdownSecond = 0; // program seconds of the run
};

inline TReference FlyReference(const TScenarioFolder& folder, const fs::path& scenario)
{
    TReference ref;
    const TRun run = folder.Fly(scenario);
    EXPECT_EQ(run.Exit, 0);
    const auto rows = Logbook(run);
    if (rows.size() != 1) {
        ADD_FAILURE() << "reference flight: " << rows.size() << " logbook lines";
        return ref;
    }
    ref.Row = rows[0];
    ref.Summary = OnlySummary(run, kKey);
    ref.TouchdownSecond = DaySeconds(ref.Row.at("landing_local")) - 10 * 3600;
    ClearData(run);
    return ref;
}

// Killed at program second `killAt`, then continued by a second run on the same data folder where the
// simulator stood `gapSeconds` later (the session opens 2 s into a run).
inline TRun KillAndContinue(const TScenarioFolder& folder, const fs::path& scenario, int killAt, int gapSeconds = 0)
{
    const TRun killed = folder.Fly(scenario, "--kill-at " + std::to_string(killAt));
    EXPECT_EQ(killed.Exit, 137);
    const int simAt = killAt - 2 + gapSeconds;
    return folder.Fly(scenario, "--sim-start-at " + std::to_string(simAt), ClockStartPlus(simAt).c_str());
}

// A continued flight agrees with the flight flown in one go.
inline void ExpectSameFlight(const TReference& ref, const TRun& run, const std::string& where)
{
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u) << where;
    const TRow& r = rows[0];
    for (const char* k : {"flight_seconds", "distance_nm", "fuel_used_lbs"})
        EXPECT_NEAR(D(r, k), D(ref.Row, k), 0.01 * D(ref.Row, k)) << where << " " << k;
    for (const char* k : {"takeoff_local", "landing_fpm", "runway", "approach_score_1000", "approach_score_500",
                          "approach_ias_1000", "approach_ias_500"})
        EXPECT_EQ(r.at(k), ref.Row.at(k)) << where << " " << k;
    const json summary = OnlySummary(run, kKey);
    ASSERT_TRUE(summary.is_object()) << where;
    for (const char* k : {"takeoff_roll_distance_nm", "takeoff_roll_duration_sec", "taxi_duration_sec"})
        EXPECT_EQ(summary[k], ref.Summary[k]) << where << " " << k;
    ExpectNoLiveOrRecoveryFiles(run);
}

} // namespace vantrel::scenariotest
