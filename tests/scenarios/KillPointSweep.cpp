// The demo killed at many points of its flight, each continued by a second run on the same data folder:
// exactly one logbook line every time, agreeing with the flight flown in one go.

#include "Continuation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vantrel::scenariotest;

void SweepKillPoints(const std::vector<int>& killPoints, const TScenarioFolder& folder, const fs::path& demo,
                     const TReference& ref)
{
    for (int killAt : killPoints) {
        const TRun run = KillAndContinue(folder, demo, killAt);
        EXPECT_EQ(run.Exit, 0) << killAt;
        ExpectSameFlight(ref, run, "killed at " + std::to_string(killAt) + " s");
        ClearData(run);
    }
}

TEST(KillPointSweep, EveryMinuteOfTheFlight)
{
    TScenarioFolder folder;
    const fs::path demo = folder.WriteScenario("demo", LoadScenario("demo"));
    const TReference ref = FlyReference(folder, demo);
    ASSERT_GT(ref.TouchdownSecond, 0);
    const int takeoff = DaySeconds(ref.Row.at("takeoff_local")) - 10 * 3600;
    std::vector<int> points;
    for (int t = takeoff + 60; t < ref.TouchdownSecond; t += 60)
        points.push_back(t);
    SweepKillPoints(points, folder, demo, ref);
}

TEST(KillPointSweep, EveryFiveSecondsOfTheLastTwoMinutes)
{
    TScenarioFolder folder;
    const fs::path demo = folder.WriteScenario("demo", LoadScenario("demo"));
    const TReference ref = FlyReference(folder, demo);
    ASSERT_GT(ref.TouchdownSecond, 0);
    std::vector<int> points;
    for (int before = 120; before >= 5; before -= 5)
        points.push_back(ref.TouchdownSecond - before);
    SweepKillPoints(points, folder, demo, ref);
}

} // namespace
