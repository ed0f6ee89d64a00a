/*
 * Tests of the readiness gate. IsPlausibleAircraftSample rejects samples with a blank or AIGAIM_
 * title, an out-of-range position, G-force, speed or vertical speed, or a NaN. CheckAircraftReady
 * returns true only once plausible samples under one title have lasted 8000 ms. It keeps its
 * progress in TFlightActivityState, which it both reads and resets, so each scenario uses a fresh
 * state.
 */
#include "FlightActivityTestHost.h"

#include "flight/Readiness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace vantrel::test {
namespace {

TEST(ReadinessTest, PlausibilityLimits)
{
    // Each change is applied to a plausible sample. Latitude 90, G-force -4 and vertical speed
    // 14999 pass; latitude 90.01, longitude -180.5, G-force 0.19 or 4.01, vertical speed -15000
    // and a NaN latitude fail.
    const std::pair<std::function<void(TAircraftSample&)>, bool> cases[] = {
        {[](TAircraftSample&) {}, true},
        {[](TAircraftSample& d) { d.SetTitle("  "); }, false},
        {[](TAircraftSample& d) { d.SetTitle("AIGAIM_"); }, false},
        {[](TAircraftSample& d) { d.Latitude = 90; }, true},
        {[](TAircraftSample& d) { d.Latitude = 90.01; }, false},
        {[](TAircraftSample& d) { d.Longitude = -180.5; }, false},
        {[](TAircraftSample& d) { d.GForce = 0.19; }, false},
        {[](TAircraftSample& d) { d.GForce = -4; }, true},
        {[](TAircraftSample& d) { d.GForce = 4.01; }, false},
        {[](TAircraftSample& d) { d.GroundSpeed = 900; }, false},
        {[](TAircraftSample& d) { d.Airspeed = -1; }, false},
        {[](TAircraftSample& d) { d.VerticalSpeed = -15000; }, false},
        {[](TAircraftSample& d) { d.VerticalSpeed = 14999; }, true},
        {[](TAircraftSample& d) { d.Latitude = std::nan(""); }, false},
    };
    int i = 0;
    for (const auto& [change, plausible] : cases) {
        TAircraftSample d = MakeSample(true);
        change(d);
        EXPECT_EQ(IsPlausibleAircraftSample(d), plausible) << "case " << i;
        ++i;
    }
}

TEST(ReadinessTest, EightSecondsUnderOneTitle)
{
    TFlightActivityState s;
    TAircraftSample d = MakeSample(true);
    EXPECT_FALSE(CheckAircraftReady(s, d, 1000)); // title stored, wait starts
    EXPECT_FALSE(CheckAircraftReady(s, d, 8999)); // 7999 ms: not more than 7999
    // These fields are set to other values before the ready call, to show that becoming ready sets
    // the activity to Unclassified and marks the aircraft as on the ground.
    s.FWasOnGround = false;
    s.FActivity = EFlightActivity::Idle;
    // 9000 − 1000 = 8000 ms is the first tick that counts as long enough.
    EXPECT_TRUE(CheckAircraftReady(s, d, 9000));
    EXPECT_TRUE(s.FAircraftReady);
    EXPECT_EQ(s.FActivity, EFlightActivity::Unclassified);
    EXPECT_TRUE(s.FWasOnGround);
    // Once ready, nothing is tested any more.
    d.GForce = 0;
    // False here means no new transition, not lost readiness: FAircraftReady stays true even with
    // an implausible G-force.
    EXPECT_FALSE(CheckAircraftReady(s, d, 20000));
    EXPECT_TRUE(s.FAircraftReady);
}

TEST(ReadinessTest, TitleChangeOrImplausibleSampleRestartsTheWait)
{
    TFlightActivityState s;
    TAircraftSample d = MakeSample(true);
    CheckAircraftReady(s, d, 1000);
    d.SetTitle("AIRBUS A320NEO"); // same title without regard to case
    EXPECT_FALSE(CheckAircraftReady(s, d, 5000));
    d.SetTitle("Boeing 737");
    // A different title restarts the wait from the tick of that sample, 6000. So 13000 is still
    // short and 14001 passes.
    EXPECT_FALSE(CheckAircraftReady(s, d, 6000));
    EXPECT_EQ(s.FAircraftReadySinceTick, 6000u);
    EXPECT_FALSE(CheckAircraftReady(s, d, 13000));
    EXPECT_TRUE(CheckAircraftReady(s, d, 14001));

    TFlightActivityState t;
    TAircraftSample e = MakeSample(true);
    CheckAircraftReady(t, e, 1000);
    e.GForce = 0;
    // An implausible sample clears both the start tick and the stored title rather than pausing
    // the wait.
    CheckAircraftReady(t, e, 5000);
    EXPECT_EQ(t.FAircraftReadySinceTick, 0u);
    EXPECT_TRUE(t.FAircraftReadyTitle.empty());
    e.GForce = 1;
    CheckAircraftReady(t, e, 6000); // the title again: the wait starts here
    EXPECT_FALSE(CheckAircraftReady(t, e, 13999));
    EXPECT_TRUE(CheckAircraftReady(t, e, 14000));
}

} // namespace
} // namespace vantrel::test
